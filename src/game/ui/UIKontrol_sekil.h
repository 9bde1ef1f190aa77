#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

// Gives the Image on its object a drawn white shape ("yildiz": a five-pointed star, "simsek": a
// lightning bolt, "disli": a gear), tinted by the Image's colour like any sprite. Lets HUD data use icons without
// picture files.
class UIKontrolSekli final : public eng::Component {
public:
    std::string sekil = "yildiz";
    int boyut = 96;  // pixels of the square picture

    void Awake() override;
    bool wantsUpdate() const override { return false; }

    // nullptr for an unknown shape name.
    static eng::SpriteRef Ciz(const std::string& sekil, int boyut);
};
