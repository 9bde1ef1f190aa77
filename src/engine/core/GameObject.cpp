#include "engine/core/GameObject.h"

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace eng {

namespace {
// Blocks are handed out from chunks and returned to a free list; chunks live until exit. The game and
// the engine run on one thread, so the pool needs no lock.
class ObjectPool {
public:
    void* Take(std::size_t size) {
        if (size != kBlock || kBypass) return ::operator new(size);
        if (!free_) Grow();
        Node* n = free_;
        free_ = n->next;
        return n;
    }
    void Give(void* p, std::size_t size) {
        if (size != kBlock || kBypass) {
            ::operator delete(p);
            return;
        }
        auto* n = static_cast<Node*>(p);
        n->next = free_;
        free_ = n;
    }

private:
    struct Node {
        Node* next;
    };
    static constexpr std::size_t kBlock = sizeof(GameObject);
#ifdef HOTEL_SANITIZE
    static constexpr bool kBypass = true;  // let AddressSanitizer see every object's lifetime
#else
    static constexpr bool kBypass = false;
#endif
    static constexpr std::size_t kStride = (kBlock + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                                           alignof(std::max_align_t);
    static constexpr std::size_t kPerChunk = 1024;
    void Grow() {
        chunks_.push_back(std::make_unique<std::byte[]>(kStride * kPerChunk));
        std::byte* base = chunks_.back().get();
        // Thread the new blocks so they are handed out in address order.
        for (std::size_t i = kPerChunk; i-- > 0;) {
            auto* n = reinterpret_cast<Node*>(base + i * kStride);
            n->next = free_;
            free_ = n;
        }
    }
    Node* free_ = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
};

ObjectPool& Pool() {
    static ObjectPool* pool = new ObjectPool();  // never destroyed: objects may outlive static teardown
    return *pool;
}
}  // namespace

void* GameObject::operator new(std::size_t size) { return Pool().Take(size); }
void GameObject::operator delete(void* p, std::size_t size) noexcept { Pool().Give(p, size); }

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene), transform_(this) {}

GameObject::~GameObject() {
    // Components die before the transform links, so their destructors may still read the hierarchy.
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    ++activeChanges_;
    OnHierarchyActiveChanged(was);
}

void GameObject::OnHierarchyActiveChanged(bool wasActive) {
    bool now = activeInHierarchy();
    if (now != wasActive) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
    // Copy: a callback may add components or children.
    std::vector<Component*> comps;
    comps.reserve(components_.size());
    for (auto& c : components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (nowActive) {
            if (!c->awoken_) {
                if (scene_->buildDepth_ > 0) continue;  // the build batch wakes it
                scene_->Wake(c);
            }
            if (c->enabled_ && !c->enabledCalled_) scene_->EnableComponent(c);
        } else {
            if (c->enabledCalled_) scene_->DisableComponent(c);
            if (Engine* e = Engine::TryGet()) e->routines().StopOwnedBy(c->instanceId());
        }
    }
    std::vector<Transform*> kids = transform_.children();
    for (Transform* ch : kids)
        if (ch->gameObject()->activeSelf_) ch->gameObject()->PropagateActive(nowActive);  // else unchanged
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    scene_->OnComponentAdded(raw);
    return raw;
}

}  // namespace eng
