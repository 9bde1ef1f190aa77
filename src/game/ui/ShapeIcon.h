#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

// Gives the Image on its object a drawn white shape ("star": a five-pointed star, "bolt": a
// lightning bolt, "gear": a gear, "lock": a padlock, "hand": a hand pointing up, "arrow": an arrow
// pointing down, "check": a tick), tinted by the Image's colour like any sprite. Lets HUD data use icons
// without picture files.
class ShapeIcon final : public eng::Component {
public:
    std::string shape = "star";
    int size = 96;  // pixels of the square picture

    void Awake() override;
    bool wantsUpdate() const override { return false; }

    // nullptr for an unknown shape name.
    static eng::SpriteRef Draw(const std::string& shape, int size);
};
