#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// A stable handle to an engine object: slot index plus generation. A slot's generation
// changes when its object dies, so stale handles read as empty instead of dangling.
struct ObjectId {
    uint32_t index = 0;
    uint32_t gen = 0;  // 0 never names a live object
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId instanceId() const { return id_; }

private:
    ObjectId id_;
};

class ObjectRegistry {
public:
    static Object* Lookup(ObjectId id) {
        if (id.gen == 0 || id.index >= slotCount_) return nullptr;
        const Slot& s = slotData_[id.index];
        return s.gen == id.gen ? s.ptr : nullptr;
    }
    static size_t LiveCount();

private:
    friend class Object;
    struct Slot {
        Object* ptr = nullptr;
        uint32_t gen = 1;
    };
    // The table's start and length, kept beside it in plain statics: every Ref's lookup is then a few
    // loads, with no check that the table was constructed.
    static inline const Slot* slotData_ = nullptr;
    static inline size_t slotCount_ = 0;
    static std::vector<Slot>& slots() {
        static std::vector<Slot> s(1);  // slot 0 is never used
        return s;
    }
    static std::vector<uint32_t>& freeList();
    static ObjectId Register(Object* o);
    static void Unregister(ObjectId id);
};

// Non-owning reference that reads as empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->instanceId() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return static_cast<T*>(ObjectRegistry::Lookup(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

private:
    ObjectId id_;
};

}  // namespace eng
