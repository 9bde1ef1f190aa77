#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// One piece of rubbish in a dirty room.
class cop : public eng::Component {
public:
    eng::Ref<eng::GameObject> yesilDumanEfekti;  // green smoke; stays where the piece landed

    // Slides the piece to the point; the smoke is left behind there.
    void Yerlestir(eng::Transform& spawnPos);
    // Removes the piece and its smoke.
    void Sil();

    bool wantsUpdate() const override { return false; }
};

// Marks a room wall; furniture placed on it takes this rotation.
class duvar : public eng::Component {
public:
    glm::vec3 EsyaYerlesmeAcisi{0.0f};
    bool wantsUpdate() const override { return false; }
};
