#pragma once
#include <algorithm>
#include <vector>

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

}  // namespace eng
