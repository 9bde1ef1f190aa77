#include "game/services/ServiceCallbacks.h"

#include <algorithm>

std::mutex ServiceCallbacks::mutex_;
std::vector<ServiceCallbacks::Item> ServiceCallbacks::items_;
uint64_t ServiceCallbacks::nextOrder_ = 0;

ServiceCallbacks::~ServiceCallbacks() {
    // Callbacks belong to the engine that pumped them; a new engine starts with none.
    std::lock_guard lock(mutex_);
    items_.clear();
}

void ServiceCallbacks::Post(std::function<void()> fn, double afterSeconds) {
    if (!fn) return;
    std::lock_guard lock(mutex_);
    items_.push_back({std::max(0.0, afterSeconds), -1.0, nextOrder_++, std::move(fn)});
}

void ServiceCallbacks::Attach() {
    if (eng::Engine* e = eng::Engine::TryGet()) e->GetSystem<ServiceCallbacks>();
}

size_t ServiceCallbacks::Pending() {
    std::lock_guard lock(mutex_);
    return items_.size();
}

void ServiceCallbacks::Step(float) {
    const double now = eng::Time::unscaledTime();
    std::vector<Item> due;
    {
        std::lock_guard lock(mutex_);
        // An item first seen now was posted during the frame before: its wait counts from that frame.
        for (Item& it : items_)
            if (it.due < 0) it.due = now - eng::Time::unscaledDeltaTime() + it.delay;
        auto split = std::stable_partition(items_.begin(), items_.end(),
                                           [now](const Item& it) { return it.due > now + 1e-9; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(items_.end()));
        items_.erase(split, items_.end());
    }
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Run outside the lock: a callback may post more (they run on a later frame).
    for (Item& it : due) it.fn();
}
