/*
 * Removes the wall once enough rooms are open and otherwise updates its label. DuvarKontrol takes
 * the count from DataController, or 0 without one, so the wall then stays. The 5 in the label is
 * plain text and must be changed together with kGerekenOda.
 */
#include "game/rooms/MerdivenKontrol.h"

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "game/state/DataController.h"

std::string MerdivenKontrol::BilgiYazisi(int32_t acikOda) {
    return "Room Opened \n <size=0.1>5/<color=green>" + std::to_string(acikOda) + "</color>";
}

void MerdivenKontrol::DuvarKontrol() {
    const DataController* dc = DataController::instance.get();
    const int32_t n = dc ? dc->GetToplamAcikOda() : 0;
    if (n > kGerekenOda - 1) eng::Destroy(gameObject());
    if (eng::WorldText* t = bilgi_txt.get()) t->text = BilgiYazisi(n);
}

REGISTER_COMPONENT(MerdivenKontrol, [](auto& f) { f.Field("bilgi_txt", &MerdivenKontrol::bilgi_txt); });
