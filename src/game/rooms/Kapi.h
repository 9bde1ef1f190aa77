#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

// A room door (or a door of no room). Sits on the door leaf, whose origin is the hinge, so the
// opening and closing angles are the leaf's local rotation.
class Kapi : public eng::Component {
public:
    static constexpr float kSleepSeconds = 10.0f;  // seconds the sleeping bar takes to fill

    int32_t odaID = -1;  // negative: a door that belongs to no room
    glm::vec3 kapiAcilmaAcisi{0.0f};   // local Euler angles (degrees) when open
    glm::vec3 kapiKapanmaAcisi{0.0f};  // ... and when closed
    eng::Ref<eng::GameObject> sleepingBar;     // the bar's fill; its x scale runs from 0 to 1
    eng::Ref<eng::GameObject> canvasSleeping;  // the whole bar, shown only while a guest sleeps
    bool isMusteriVar = false;  // a guest is sleeping behind the door

    // The guest at the door starts the countdown; a second call while it runs is ignored.
    void MusteriyiCikartmaGeriSayimi();

    bool wantsUpdate() const override { return false; }
    void Awake() override;

    // False when no door's collider lies within `reach` of `origin` along the unit `dir`, so a ray
    // looking for a door there would find none and can be skipped; true when one may be (the ray
    // decides). People look for doors every frame, and most of the time none is near.
    static bool MayBeAhead(const glm::vec3& origin, const glm::vec3& dir, float reach);

private:
    eng::Routine GeriSayim();
};
