/*
 * Routes enable changes through the scene and routines through the running engine, which files
 * them under the component's instance id.
 */
#include "engine/core/Component.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"

namespace eng {

void Component::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    // Only the flag changes here; GameObject::PropagateActive reads it when the object becomes
    // active and delivers OnEnable then.
    if (!gameObject_->activeInHierarchy() || !awoken_) return;
    Scene* s = gameObject_->scene();
    if (e && !enabledCalled_) {
        s->EnableComponent(this);
    } else if (!e && enabledCalled_) {
        s->DisableComponent(this);
    }
}

RoutineHandle Component::StartRoutine(Routine r) {
    if (!gameObject_->activeInHierarchy() || gameObject_->destroyPending()) {
        spdlog::warn("routine not started: object '{}' is inactive", gameObject_->name);
        return {};
    }
    return Engine::Get().routines().Start(std::move(r), instanceId());
}

void Component::StopAllRoutines() {
    if (Engine* e = Engine::TryGet()) e->routines().StopOwnedBy(instanceId());
}

}  // namespace eng
