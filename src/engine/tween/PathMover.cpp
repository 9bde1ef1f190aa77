/*
 * Resolves the configured points into a way and plays it as a DOPath tween. The first MakeTween
 * records the start pose; from then on relative ways, Length and BackToStart work from that pose
 * and not from where the object is now.
 */
#include "engine/tween/PathMover.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

glm::vec3 PathMover::CurrentPosition() const {
    return local ? transform().localPosition() : transform().position();
}

std::vector<glm::vec3> PathMover::Way() const {
    std::vector<glm::vec3> way;
    if (GameObject* p = pathObject.get()) {
        for (Transform* ch : p->transform().children()) {
            glm::vec3 w = ch->position();
            // A child's position is in world space, so a local move needs it converted to the
            // parent's space.
            if (local && transform().parent()) w = transform().parent()->InverseTransformPoint(w);
            way.push_back(w);
        }
    } else {
        way = points;
    }
    if (relative) {
        // Using the recorded start keeps a replay on the same way: offset 2 from start 5 gives 7
        // again, even when the object already stands at 7.
        const glm::vec3 origin = haveStart_ ? startPosition_ : CurrentPosition();
        for (glm::vec3& w : way) w += origin;
    }
    return way;
}

float PathMover::Length() const {
    return PathLength(haveStart_ ? startPosition_ : CurrentPosition(), Way());
}

float PathMover::Duration() const {
    if (speed > 0.0f) return Length() / speed;
    return std::max(0.0f, duration);
}

TweenHandle PathMover::MakeTween() {
    if (!haveStart_) {
        haveStart_ = true;
        startPosition_ = CurrentPosition();
        startRotation_ = transform().localRotation();
    }
    if (!enabled()) SetEnabled(true);
    PathOptions options;
    options.local = local;
    // DOPath orients only for a look-ahead above 0, so an orienting move gets a small minimum.
    options.lookAhead = orientToPath ? std::max(lookAhead, 1e-4f) : 0.0f;
    return DOPath(transform(), Way(), Duration(), options).OnComplete([self = Ref<PathMover>(this)] {
        // The component may be gone by the time the tween completes.
        PathMover* m = self.get();
        if (!m) return;
        m->SetEnabled(false);
        if (m->destroyAtEnd) Destroy(m->gameObject());
    });
}

void PathMover::BackToStart() {
    if (!haveStart_) return;
    if (local)
        transform().SetLocalPosition(startPosition_);
    else
        transform().SetPosition(startPosition_);
    transform().SetLocalRotation(startRotation_);
}

}  // namespace eng
