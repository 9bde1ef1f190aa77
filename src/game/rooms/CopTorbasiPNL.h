#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/state/Records.h"

// The cleaning checklist: three ticks (rubbish, curtains, bed) on a panel that slides in from the
// top while the player stands in a dirty room.
class CopTorbasiPNL : public eng::Component {
public:
    eng::Ref<eng::Image> yatakOk;
    eng::Ref<eng::Image> perdeOk;
    eng::Ref<eng::Image> copOk;
    eng::Ref<eng::RectTransform> pnl;       // anchored y 0 on screen, 300 off it
    eng::Ref<eng::RectTransform> ortaKisim;

    static constexpr float kGizliY = 300.0f;
    static constexpr float kKayisSuresi = 0.2f;
    static constexpr float kTikSuresi = 0.5f;

    void CopTorbalariniGoster(int32_t odaid);
    // Empties the ticks; with a room, first shows the room information panel for it.
    void ResetYap(const ODA* oda);
    void CopSilindi();
    void PerdeAcildi();
    void YatakTemizlendi();
    void TumOdaTemizlendi(const ODA* oda);
    void OdadanCikildi();
    // Moves the panel off screen at once.
    void Gizle();

    bool wantsUpdate() const override { return false; }
};
