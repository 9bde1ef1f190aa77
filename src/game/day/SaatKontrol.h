#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace eng {
class Text;
class GameObject;
}  // namespace eng

// The in-game clock: one game minute per `saniyeBirimi` real seconds; passing midnight ends the day.
class SaatKontrol final : public eng::Component {
public:
    eng::Ref<eng::Text> saat_txt;
    eng::Ref<eng::Text> gun_txt;
    int32_t saat = 1;
    int32_t dakika = 0;
    eng::RoutineHandle saatFunc;
    std::array<std::string, 7> allGunAdi{"Monday", "Tuesday", "Wednesday", "Thursday",
                                         "Friday", "Saturday", "Sunday"};
    int32_t gunNo = 0;  // not saved; every scene start begins at 0
    float saniyeBirimi = 0.6f;
    eng::Ref<eng::GameObject> gunSonuOdulPNL;

    void Start() override;
    bool wantsUpdate() const override { return false; }

    // Restarts the clock from 01:01 and advances the weekday name; nothing when the clock is not running.
    void SaatiResetle();

    // "07:05 AM": two digits each; the suffix is always " AM".
    static std::string SaatYazisi(int32_t saat, int32_t dakika);

private:
    eng::Routine Saat();
    // One game minute; true when it crossed midnight.
    bool DakikaIlerlet();
    void NextDay();
    void GunAdiDegisimi();
};
