#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace eng {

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
