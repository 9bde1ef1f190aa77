#pragma once
// A room door. This file holds the guest's side (the sleeping countdown); the player's door routine
// joins it from the rooms feature.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class Kapi : public eng::Component {
public:
    // The bar's fill: a world-space strip whose x scale runs from 0 to 1. May be empty.
    eng::Ref<eng::GameObject> sleepingBar;
    eng::Ref<eng::GameObject> canvasSleeping;  // shown only while a guest sleeps
    glm::vec3 kapiAcilmaAcisi{0.0f};           // local Euler angles, degrees
    glm::vec3 kapiKapanmaAcisi{0.0f};
    int32_t odaID = -1;  // negative: a door of no room

    static constexpr float kUykuSuresi = 10.0f;

    void Awake() override;
    bool wantsUpdate() const override { return false; }

    // Starts the sleeping countdown once; a call while it runs (the guest calls twice) is ignored.
    void MusteriyiCikartmaGeriSayimi();
    bool isMusteriVar() const { return isMusteriVar_; }

private:
    eng::Routine GeriSayim();
    bool isMusteriVar_ = false;
};
