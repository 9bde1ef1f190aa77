#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {

class Scene;

// A template that builds a fresh object tree. The content loader makes these from data;
// tests can write them as lambdas.
struct Prefab {
    std::string name;
    std::function<GameObject*(Scene&, Transform* parent)> build;
};
using PrefabRef = std::shared_ptr<const Prefab>;

// Holds every live object. Objects live in creation order, which is also Update order.
class Scene {
public:
    Scene();
    ~Scene();

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const PrefabRef& prefab, const glm::vec3& position = {},
                            const glm::quat& rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);
    GameObject* Instantiate(const PrefabRef& prefab, Transform* parent);

    // Takes effect at the end of the frame, or once `delay` game seconds have passed.
    void Destroy(GameObject* go, float delay = 0.0f);
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* go);
    void DontDestroyOnLoad(GameObject* go);

    // Between Begin and End, new components wait to be woken so the loader can set fields first.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    GameObject* Find(const std::string& name) const;  // active objects only, like the editor
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    GameObject* FindIncludingInactive(const std::string& name) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& go : objects_) {
            if (go->destroyPending_ || (!includeInactive && !go->activeInHierarchy())) continue;
            for (auto& c : go->components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& go : objects_) {
            if (go->destroyPending_ || (!includeInactive && !go->activeInHierarchy())) continue;
            for (auto& c : go->components_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t objectCount() const { return objects_.size(); }

    // Frame steps, called by the engine in its fixed order.
    void RunStarts();
    void RunUpdate();
    void RunLateUpdate();
    void ProcessDestroyQueue();
    // Destroys everything that was not marked DontDestroyOnLoad.
    void UnloadAll(bool includePersistent = false);

private:
    friend class GameObject;
    friend class Component;
    void Wake(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void OnComponentAdded(Component* c);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
    void DestroyNow(std::vector<GameObject*>& doomed);
    void RefreshUpdateList();
    struct UpdatePass;
    void RunPass(void (Component::*call)(), uint8_t noCallBit, UpdatePass& pass);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Ref<Component>> pendingWake_;
    std::vector<Ref<Component>> pendingStart_;
    struct Pending {
        Ref<GameObject> go;
        Ref<Component> component;
        double at;
    };
    std::vector<Pending> destroyQueue_;
    int buildDepth_ = 0;
    // Objects (in creation order) with a component that wants Update/LateUpdate, so the frame passes
    // skip the rest. Rebuilt when components come or go; wantsUpdate() is read at that time.
    // One list for Update and one for LateUpdate: a component whose call turns out to be the do-nothing
    // default leaves the list at the next rebuild.
    struct UpdatePass {
        std::vector<ObjectId> objects;
        enum : uint8_t { kUnknown, kActive, kInactive };
        std::vector<uint8_t> active;  // per object, valid for activeEpoch
        uint64_t activeEpoch = UINT64_MAX;
    };
    UpdatePass updatePass_, latePass_;
    bool dirtyObjects_ = false;
};

}  // namespace eng
