#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Component;
class Scene;

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";

    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    // Objects come from a pool of fixed-size blocks, so the transforms that tweens, physics and the
    // renderer walk every frame sit close together instead of between components and routine frames.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    Scene* scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    int layer() const { return layer_; }
    void SetLayer(int layer) {
        if ((layer & 31) == layer_) return;
        layer_ = layer & 31;
        ++layerChanges_;
    }
    // Counts layer changes of all objects, so a cache of query results knows when to look again.
    static uint64_t layerChanges() { return layerChanges_; }
    // Changes whenever any object's activeInHierarchy() may have changed (an object switched on or
    // off, or moved to another parent), so a cached answer knows when to ask again.
    static uint64_t activityEpoch() { return activeChanges_ + Transform::hierarchyEpoch(); }
    bool CompareTag(const std::string& t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool destroyPending() const { return destroyPending_; }

    // Awake runs at once (or when the object first becomes active); inside a scene build batch,
    // it runs when the batch ends so fields set by the loader are in place.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object and its descendants, depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (T* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* ch : transform_.children())
            ch->gameObject()->CollectInChildren(out, includeInactive);
    }
    void OnHierarchyActiveChanged(bool wasActive);
    void PropagateActive(bool nowActive);

    Scene* scene_;
    Transform transform_;
    int layer_ = 0;
    static inline uint64_t layerChanges_ = 0;
    static inline uint64_t activeChanges_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool dontDestroyOnLoad_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
