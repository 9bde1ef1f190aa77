#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/gfx/WorldText.h"

// The wall that keeps the upper floor closed until five rooms are open, with its count label.
class MerdivenKontrol : public eng::Component {
public:
    eng::Ref<eng::WorldText> bilgi_txt;

    static constexpr int32_t kGerekenOda = 5;

    void DuvarKontrol();
    static std::string BilgiYazisi(int32_t acikOda);

    bool wantsUpdate() const override { return false; }
};
