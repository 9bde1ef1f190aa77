#pragma once
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace eng {

// Enabled components of one kind, so the UI need not scan the whole scene each frame. Holds Refs, so an
// object destroyed without OnDisable (a dropped scene) simply reads as gone.
template <class T>
class EnabledList {
public:
    void Add(T* c) {
        Remove(c);
        items_.push_back(c);
    }
    void Remove(T* c) {
        std::erase_if(items_, [c](const Ref<T>& r) { return !r || r.get() == c; });
    }
    bool empty() const { return items_.empty(); }
    std::vector<T*> Live() {
        std::erase_if(items_, [](const Ref<T>& r) { return !r; });
        std::vector<T*> out;
        out.reserve(items_.size());
        for (auto& r : items_) out.push_back(r.get());
        return out;
    }

private:
    std::vector<Ref<T>> items_;
};

// Per-object parts (the components a walk needs), found once with casts and reused while the object's
// components stay the same: walks that run every frame would otherwise spend their time casting.
// `Parts` is default-constructible; `fill(parts, component)` sorts one component into it.
template <class Parts>
class ObjectPartsCache {
public:
    template <class Fill>
    const Parts& Of(const GameObject& go, Fill&& fill) {
        const ObjectId id = go.instanceId();
        Entry& e = byObject_[(uint64_t(id.index) << 32) | id.gen];
        e.seen = pass_;
        const auto& comps = go.components();
        bool same = e.valid && e.ids.size() == comps.size();
        for (size_t i = 0; same && i < comps.size(); ++i) same = e.ids[i] == comps[i]->instanceId();
        if (same) return e.parts;
        e.parts = Parts{};
        e.ids.clear();
        e.valid = true;
        for (auto& c : comps) {
            e.ids.push_back(c->instanceId());
            fill(e.parts, c.get());
        }
        return e.parts;
    }
    // Forgets objects the walks no longer reach (destroyed or long hidden), now and then.
    void EndPass() {
        if (++pass_ % 600 == 0)
            std::erase_if(byObject_, [&](const auto& kv) { return kv.second.seen + 600 < pass_; });
    }

private:
    struct Entry {
        Parts parts;
        std::vector<ObjectId> ids;
        uint64_t seen = 0;
        bool valid = false;
    };
    std::unordered_map<uint64_t, Entry> byObject_;
    uint64_t pass_ = 0;
};

}  // namespace eng
