/*
 * Shows one random delivery box, fills the bag's slots from the player's data and turns a tapped
 * slot into an item to place. Canta holds a pointer to the player record and reloads the slots
 * from it in an endless routine; each slot looks its picture up in AllEsyaKontrol by id. A tap
 * goes from the slot to UIKontrol, which decides whether placing is allowed, and then either
 * creates the item's prefab and closes the bag or shows the warning of the enclosing Canta.
 */
#include "game/ordering/Canta.h"

#include <spdlog/spdlog.h>

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/player/Etkilesim.h"
#include "game/rooms/esya.h"
#include "game/state/AllEsyaKontrol.h"
#include "game/state/DataController.h"
#include "game/ui/TutorialKontrol.h"
#include "game/ui/UIKontrol.h"

// ---- Boxes --------------------------------------------------------------------------------------

void EsyaKutulari::YeniKutuOlustur() {
    if (allEsyaKutu.empty()) return;
    const int r = eng::Random::Range(0, static_cast<int>(allEsyaKutu.size()));
    // One pass shows the chosen box and hides the others, so a box left from an earlier call goes
    // too. If the chosen entry no longer has an object, no box is shown.
    for (size_t i = 0; i < allEsyaKutu.size(); ++i)
        if (eng::GameObject* k = allEsyaKutu[i].get()) k->SetActive(static_cast<int>(i) == r);
    if (eng::GameObject* k = allEsyaKutu[r].get()) spdlog::info("Delivery box {} is waiting", k->name);
}

void EsyaKutulari::AcikEsyaKutusunuKapat() {
    for (const auto& k : allEsyaKutu)
        if (k && k->activeSelf()) k->SetActive(false);
}

// ---- Slots --------------------------------------------------------------------------------------

void cantaBTN::ResimBul() {
    // The lookup and the hiding happen only until the picture is found, so later calls do not hide
    // an item that DegerAta has shown. Calling this from each entry point makes the slot usable
    // whether or not Awake has run.
    if (resimYeri) return;
    eng::Transform& t = transform();
    if (t.childCount() > 0) {
        resimYeri = t.GetChild(0)->gameObject();
        resimYeri->SetActive(false);
    }
}

void cantaBTN::Awake() {
    ResimBul();
    if (eng::Button* b = gameObject()->GetComponent<eng::Button>()) {
        // The listener holds a Ref and checks it, so a click that arrives after the slot is gone
        // does nothing.
        eng::Ref<cantaBTN> self(this);
        b->onClick.AddListener([self] {
            if (cantaBTN* c = self.get()) c->ButonTiklamaOlayi();
        });
    }
}

namespace {
eng::Text* ResimYazisi(eng::GameObject* resim) {
    return resim ? resim->GetComponentInChildren<eng::Text>(true) : nullptr;
}
}  // namespace

void cantaBTN::TumDegerleriResetle() {
    ResimBul();
    if (eng::Text* t = ResimYazisi(resimYeri.get())) t->text.clear();
    if (resimYeri) resimYeri->SetActive(false);
    miktar = 0;
    // -1 marks the slot as free; LoadCanta searches for it and ButonTiklamaOlayi ignores taps on
    // it.
    esyaID = -1;
}

void cantaBTN::DegerAta(int32_t id) {
    ResimBul();
    if (resimYeri) resimYeri->SetActive(true);
    if (eng::Text* t = ResimYazisi(resimYeri.get())) t->text.clear();
    esyaID = id;
    const AllEsyaKontrol* k = AllEsyaKontrol::instance.get();
    const ESYA* e = k ? k->FindItem(id) : nullptr;
    if (e && resimYeri)
        if (eng::Image* im = resimYeri->GetComponent<eng::Image>()) im->sprite = e->grafik;
}

void cantaBTN::ButonTiklamaOlayi() {
    if (esyaID < 0) return;
    UIKontrol* ui = eng::FindObjectOfType<UIKontrol>(true);
    if (!ui || !ui->cantadakiButonTiklanirligi) {
        if (Canta* c = gameObject()->GetComponentInParent<Canta>()) c->UyariyiGoster();
        return;
    }
    const AllEsyaKontrol* k = AllEsyaKontrol::instance.get();
    const ESYA* e = k ? k->FindItem(esyaID) : nullptr;
    if (!e || !e->esyaPrefab) return;
    if (Etkilesim* et = Etkilesim::instance.get()) et->isEsyaYerlestiriliyor = true;
    eng::GameObject* go = eng::Instantiate(e->esyaPrefab);
    if (!go) return;
    esya* es = go->GetComponent<esya>();
    if (!es) es = go->AddComponent<esya>();
    // A negative id becomes a huge size_t and fails this test too, so the table is read only
    // within its bounds.
    if (static_cast<size_t>(e->esyaID) < k->allYerlesim.size()) {
        es->esyaYeri = k->allYerlesim[e->esyaID].esyaYeri;
        es->esyaUstuYeriMi = k->allYerlesim[e->esyaID].esyaUstuYeriMi;
    }
    es->SetID(e->esyaID);
    es->SetYildizDegeri(e->yildizDegeri);
    es->SetTransparency();
    ui->CantayiKapat();
    if (TutorialKontrol* t = TutorialKontrol::instance.get()) t->TutorialShow(8, false);
}

// ---- Panel --------------------------------------------------------------------------------------

void Canta::Start() {
    // Points into the controller's own record rather than a copy, so each reload sees the current
    // bag. While it is null, LoadCanta leaves the slots alone.
    if (DataController* dc = DataController::instance.get()) veri = &dc->playerVeri;
    StartRoutine(Yenile());
}

eng::Routine Canta::Yenile() {
    for (;;) {
        LoadCanta();
        co_await eng::Wait(1.0f);
    }
}

void Canta::LoadCanta() {
    if (!veri) return;
    for (const auto& b : allCantaBTN)
        if (b) b->TumDegerleriResetle();
    // Ids beyond the number of slots are not shown: 30 ids with 20 slots give 20.
    const size_t n = std::min(veri->allCantaEsyaID.size(), allCantaBTN.size());
    // Each id takes the first free slot, so bag order becomes slot order. Null slots are passed
    // over: if the first is null, the first id lands in the second.
    for (size_t i = 0; i < n; ++i)
        for (const auto& b : allCantaBTN)
            if (b && b->esyaID == -1) {
                b->DegerAta(veri->allCantaEsyaID[i]);
                break;
            }
}

void Canta::UyariyiGoster() {
    eng::CanvasGroup* g = uyari.get();
    if (!g) return;
    // Ends the fades of an earlier warning, which would otherwise work on the same alpha as the
    // new ones.
    eng::Tweens::Kill("uyari", true);
    eng::Tweens::Kill("uyari2", true);
    eng::DOFade(*g, 1.0f, 0.5f).SetId("uyari");
    // The delay runs from the call, not from the end of the fade-in: full at 0.5 s, held until 2
    // s, gone at 2.5 s.
    eng::DOFade(*g, 0.0f, 0.5f).SetDelay(2.0f).SetId("uyari2");
}

void Canta::PanelAcilmaAyarlari() {
    if (icPNL) icPNL->anchoredPosition = glm::vec2(0.0f);
}

REGISTER_COMPONENT(EsyaKutulari, [](auto& f) { f.Field("allEsyaKutu", &EsyaKutulari::allEsyaKutu); });
REGISTER_COMPONENT(cantaBTN, [](auto& f) { f.Method("ButonTiklamaOlayi", &cantaBTN::ButonTiklamaOlayi); });
REGISTER_COMPONENT(Canta, [](auto& f) {
    f.Field("allCantaBTN", &Canta::allCantaBTN);
    f.Field("icPNL", &Canta::icPNL);
    f.Field("uyari", &Canta::uyari);
    f.Method("LoadCanta", &Canta::LoadCanta);
});
