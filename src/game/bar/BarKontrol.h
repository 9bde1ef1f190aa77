#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

// The bar cabinet: bottle slots in a fixed order, each named after the bottle kind it takes ("0" or
// "1") and full while it has a child. One bottle drains away every 10 s, except while the player is
// filling the cabinet. Nothing of it is saved.
class BarKontrol : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> allSiseYeri;
    eng::RoutineHandle SiseAzaltFunc;

    static constexpr float kAzalmaSuresi = 10.0f;  // seconds between two drained bottles
    static constexpr float kZiplamaYuksekligi = 0.25f;
    static constexpr float kZiplamaSuresi = 0.5f;

    void Start() override;
    bool wantsUpdate() const override { return false; }

    // True when a slot of this kind has no bottle.
    bool GetBarBosMu(const std::string& siseID) const;
    // Puts the bottle into the first free slot of its kind; ends the visit when there is none or the
    // bottle went into the last slot.
    void DolabaSiseEkle(eng::GameObject* gelenSise, const std::string& siseID);
    void SiseyiZamanlaAzalt();
    void SiseyiAzaltmayiDurdur();

    // Bottles now in the cabinet (the log line of a visit, tests).
    int DoluYerSayisi() const;

private:
    eng::Routine SiseAzalt();
    void DolabiKapat();
};
