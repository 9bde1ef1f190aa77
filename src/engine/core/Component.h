#pragma once
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace eng {

class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    const std::string& name() const { return gameObject_->name; }
    const std::string& tag() const { return gameObject_->tag; }
    bool CompareTag(const std::string& t) const { return gameObject_->tag == t; }

    // Behaviours can be switched off; a disabled component gets no Update but keeps its routines.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

    template <class T>
    T* GetComponent() const { return gameObject_->GetComponent<T>(); }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return gameObject_->GetComponentInChildren<T>(includeInactive);
    }

    // Runs the routine up to its first wait now; it then belongs to this component and stops when
    // the object is destroyed or deactivated.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(RoutineHandle& h) { h.Stop(); }
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // As with the trigger callbacks, the defaults note that there is nothing to call.
    virtual void Update() { noPass_ |= kNoUpdate; }
    virtual void LateUpdate() { noPass_ |= kNoLateUpdate; }
    static constexpr uint8_t kNoUpdate = 1, kNoLateUpdate = 2;
    static constexpr uint8_t kUpdatesUnwanted = 4;  // wantsUpdate() was false when the lists were made
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The defaults note that this component has no handler, so the physics step stops calling it
    // (a contact is reported every frame it lasts, to every component of both objects).
    virtual void OnTriggerEnter(Collider&) { noTriggerHandler_ |= kNoEnter; }
    virtual void OnTriggerStay(Collider&) { noTriggerHandler_ |= kNoStay; }
    virtual void OnTriggerExit(Collider&) { noTriggerHandler_ |= kNoExit; }
    static constexpr uint8_t kNoEnter = 1, kNoStay = 2, kNoExit = 4;
    // Which trigger callbacks turned out to be the do-nothing defaults.
    uint8_t noTriggerHandler() const { return noTriggerHandler_; }

    // True for components that want Update/LateUpdate calls (skips the virtual call for the rest).
    virtual bool wantsUpdate() const { return true; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyed_ = false;
    uint8_t noTriggerHandler_ = 0;
    uint8_t noPass_ = 0;  // which of Update and LateUpdate turned out to be the defaults
};

}  // namespace eng
