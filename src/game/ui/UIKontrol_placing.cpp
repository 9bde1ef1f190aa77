// Placement controls, the take-back button and the placement hints.
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Slider.h"
#include "game/player/Etkilesim.h"
#include "game/rooms/esya.h"
#include "game/services/Ses.h"
#include "game/state/DataController.h"
#include "game/ui/TutorialKontrol.h"
#include "game/ui/UIKontrol.h"
#include "game/ui/Widgets.h"

namespace {

// Looks the candidate up by object name on each call instead of keeping a pointer, so callers have
// to handle null: there may be no object of that name, or one without an esya.
esya* Aday() {
    eng::GameObject* go = eng::Find(esya::kAdayAdi);
    return go ? go->GetComponent<esya>() : nullptr;
}

void YerlestirmeBitti() {
    if (Etkilesim* e = Etkilesim::instance.get()) e->isEsyaYerlestiriliyor = false;
}

// Takes y in degrees and replaces the whole local rotation, so a tilt about x or z does not
// survive the call.
void YAcisi(esya& e, float y) {
    e.transform().SetLocalRotation(glm::quat(glm::radians(glm::vec3(0.0f, y, 0.0f))));
}

}  // namespace

void UIKontrol::YerlestirBTNGoster(bool isAciSliderGozuksunMu) {
    for (const auto& c : yerlestir_and_slider) widgets::SetScale(c, 1.0f);
    for (const auto& c : placingHides) widgets::SetScale(c, 0.0f);
    // False leaves the angle button as this method found it; YerlestirBTNGizle is what scales it
    // to 0.
    if (isAciSliderGozuksunMu) widgets::SetScale(esyaAciBTN, 1.0f);
    cantadakiButonTiklanirligi = false;
}

// Undoes YerlestirBTNGoster for both a confirmed and a cancelled placement. It closes the two
// hints as well, so neither outlives the placement it belongs to.
void UIKontrol::YerlestirBTNGizle() {
    for (const auto& c : yerlestir_and_slider) widgets::SetScale(c, 0.0f);
    for (const auto& c : placingHides) widgets::SetScale(c, 1.0f);
    widgets::SetScale(esyaAciBTN, 0.0f);
    cantadakiButonTiklanirligi = true;
    TuvaleteYerlestirInfokapat();
    EsyaUstuneYerlestirInfokapat();
}

void UIKontrol::YerlestirBTN() {
    esya* e = Aday();
    DataController* dc = DataController::instance.get();
    // Every check comes before the first change, so a refused tap leaves the candidate and its
    // controls in place and the player can try again.
    if (!e || !e->YerlestirilebilirMi() || !dc || !dc->islemdekiOda) return;
    Ses::YerlestirmeSesi();
    YerlestirmeBitti();
    e->EsyayiYerlestir();
    YerlestirBTNGizle();
    // Asked after EsyayiYerlestir has run, and of the first entry in allOda only, whichever room
    // is being furnished.
    if (!dc->allOda.empty() && dc->allOda[0].OdadaTumZorunluEsyalarVarMi())
        if (TutorialKontrol* t = TutorialKontrol::instance.get()) t->TutorialShow(9, false);
}

void UIKontrol::YerlestirIPTALBTN() {
    esya* e = Aday();
    if (!e) return;
    YerlestirmeBitti();
    // Renamed at once so a new candidate is never confused with this one before it is gone.
    e->gameObject()->name = "esyaIptal";
    eng::Destroy(e->gameObject());
    YerlestirBTNGizle();
}

void UIKontrol::EsyaAciBTN() {
    esya* e = Aday();
    if (!e) return;
    // Euler angles fold y into -90..90; the forward axis gives the full turn.
    const glm::vec3 f = e->transform().localRotation() * glm::vec3(0, 0, 1);
    // With the piece at 135 degrees the forward axis is about (0.71, 0, -0.71), atan2 gives 135
    // back and the next step is 180. Past 180 the result turns negative, which is the same
    // direction.
    const float simdiki = glm::degrees(std::atan2(f.x, f.z));
    YAcisi(*e, simdiki + 45.0f);
}

void UIKontrol::EsyaAciSlider() {
    esya* e = Aday();
    if (!e || !aciSlider) return;
    // The slider value is an absolute angle, so it replaces turns made with EsyaAciBTN rather than
    // adding to them.
    YAcisi(*e, aciSlider->value());
}

void UIKontrol::EsyayiGeriAlBTN_Goster() { widgets::SetScale(esyayiGeriAlBTN, 1.0f); }
void UIKontrol::EsyayiGeriAlBTN_Gizle() { widgets::SetScale(esyayiGeriAlBTN, 0.0f); }

void UIKontrol::EsyayiGeriAlBTN() {
    Etkilesim* et = Etkilesim::instance.get();
    eng::GameObject* go = et ? et->raycastEsya.get() : nullptr;
    if (!go) return;
    esya* e = go->GetComponent<esya>();
    // The id, the room and the position are read before Destroy. The -1 fallbacks never reach
    // DataController, because a piece without esya returns before GeriAlBTNOlaylari.
    const int32_t id = e ? e->GetEsyaID() : -1;
    // The tapped piece is taken back from the room it belongs to, not the one the player stands in.
    const int32_t odaID = e ? e->odaID() : -1;
    const glm::vec3 konum = go->transform().position();
    eng::Destroy(go);
    EsyayiGeriAlBTN_Gizle();
    // With the reference cleared, another tap stops at the null check above and cannot take the
    // same piece back twice.
    et->raycastEsya.reset();
    DataController* dc = DataController::instance.get();
    if (!dc || !e) return;
    dc->GeriAlBTNOlaylari(odaID, id, konum);
    dc->YildizGuncelDegeriKaydet();
}

void UIKontrol::TuvaleteYerlestirInfoGoster() {
    // Counts showings across sessions. The first three calls store 1, 2 and 3 and show the hint;
    // the fourth computes 4 and returns before writing, so the stored value stays at 3.
    const int32_t n = eng::Prefs::HasKey(kWcHintKey) ? eng::Prefs::GetInt(kWcHintKey) + 1 : 1;
    if (n > 3) return;
    eng::Prefs::SetInt(kWcHintKey, n);
    widgets::SetScale(tuvaleteYerlestirInfo, 1.0f);
}

void UIKontrol::TuvaleteYerlestirInfokapat() { widgets::SetScale(tuvaleteYerlestirInfo, 0.0f); }
void UIKontrol::EsyaUstuneYerlestirInfoGoster() { widgets::SetScale(esyaUstuYerlestirInfo, 1.0f); }
void UIKontrol::EsyaUstuneYerlestirInfokapat() { widgets::SetScale(esyaUstuYerlestirInfo, 0.0f); }
