/*
 * Gives each Object a table slot for its lifetime: the constructor registers it, and the
 * destructor frees the slot for reuse under a new generation.
 */
#include "engine/core/Object.h"

namespace eng {

std::vector<uint32_t>& ObjectRegistry::freeList() {
    static std::vector<uint32_t> f;
    return f;
}

ObjectId ObjectRegistry::Register(Object* o) {
    auto& s = slots();
    auto& f = freeList();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    s[index].ptr = o;
    // push_back may have moved the table, so Lookup's copies of its start and length are refreshed
    // here.
    slotData_ = s.data();
    slotCount_ = s.size();
    return {index, s[index].gen};
}

void ObjectRegistry::Unregister(ObjectId id) {
    auto& s = slots();
    if (id.index == 0 || id.index >= s.size() || s[id.index].gen != id.gen) return;
    s[id.index].ptr = nullptr;
    // Skips 0 when the counter wraps, since Lookup takes generation 0 as no object.
    if (++s[id.index].gen == 0) s[id.index].gen = 1;
    freeList().push_back(id.index);
}

size_t ObjectRegistry::LiveCount() { return slots().size() - 1 - freeList().size(); }

Object::Object() : id_(ObjectRegistry::Register(this)) {}
Object::~Object() { ObjectRegistry::Unregister(id_); }

}  // namespace eng
