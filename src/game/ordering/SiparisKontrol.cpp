/*
 * Sends a truck for a packed box and runs the countdown until it is ready. SiradakiKamyonuGonder
 * creates a bar and a hidden truck, computes the delivery time from a stored cycle index and
 * starts the bar's routine. The end of the countdown and a paid skip both lead to SiparisHazir,
 * which acts once: it reveals the truck and starts a delayed spawn of a further prefab. The cycle
 * index lives in Prefs, so the sequence goes on after a restart.
 */
#include "game/ordering/SiparisKontrol.h"

#include <algorithm>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/WorldText.h"
#include "engine/random/Random.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/TweenComponent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/state/DataController.h"
#include "game/ui/UIKontrol.h"

// ---- Delivery times -----------------------------------------------------------------------------

int32_t SiparisKontrol::TeslimSuresi(int32_t index, size_t adet) {
    // The index comes from storage and may lie outside the table, so it is pulled to the nearest
    // entry.
    index = std::clamp<int32_t>(index, 0, static_cast<int32_t>(allSiparisTime.size()) - 1);
    // Multiplied in 64 bits so that a large count cannot overflow before the cap. Index 2 with 3
    // entries gives 38 * 3 = 114; index 7 with 2 entries gives 240, capped to 180.
    const int64_t sure = static_cast<int64_t>(allSiparisTime[index]) * static_cast<int64_t>(adet);
    return static_cast<int32_t>(std::min<int64_t>(sure, kMaxSure));
}

int32_t SiparisKontrol::SonrakiIndex(int32_t index) {
    const int32_t n = index + 1;
    // The 14 is the table's length, so both bounds need another look when the table changes.
    // Entries 0 to 3 are used only on the first pass, since every restart begins at 4 or later.
    if (n >= static_cast<int32_t>(allSiparisTime.size()) || n < 0) return eng::Random::Range(4, 14);
    return n;
}

void SiparisKontrol::SiradakiKamyonuGonder(const KUTU& kutu) {
    siradakiTimeIndex = eng::Prefs::GetInt(kTimeKey, 0);
    eng::Transform* barYeri = kamyonBarYeri ? &kamyonBarYeri->transform() : nullptr;
    KamyonBar* bar = nullptr;
    if (KamyonGelmeInfoPrefab) {
        if (eng::GameObject* go = eng::Instantiate(KamyonGelmeInfoPrefab, barYeri)) {
            go->tag = "kamyonBar";
            bar = go->GetComponent<KamyonBar>();
            if (!bar) bar = go->AddComponent<KamyonBar>();
            // A bar that brings its own prefab keeps it.
            if (!bar->paraKamyonuPrefab) bar->paraKamyonuPrefab = paraKamyonuPrefab;
        }
    }
    Kamyonet* kamyon = nullptr;
    if (kamyonetPrefab) {
        const glm::vec3 p = kamyonetSpawnPoint ? kamyonetSpawnPoint->transform().position() : glm::vec3(0.0f);
        const glm::quat yaw = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));
        if (eng::GameObject* go = eng::Instantiate(kamyonetPrefab, p, yaw)) {
            kamyon = go->GetComponent<Kamyonet>();
            if (!kamyon) kamyon = go->AddComponent<Kamyonet>();
        }
    }
    // Uses the index as loaded; it moves on only after this box has its time.
    const int32_t sure = TeslimSuresi(siradakiTimeIndex, kutu.item.size());
    // The order screen's object runs the countdown, so the bar is only its display.
    if (bar) StartRoutine(bar->SiparisiHazirlamayaBasla(sure, kamyon));
    siradakiTimeIndex = SonrakiIndex(siradakiTimeIndex);
    // Saved at once, so the next box continues the cycle even if the game is closed during this
    // delivery.
    eng::Prefs::SetInt(kTimeKey, siradakiTimeIndex);
}

// ---- Countdown bar ------------------------------------------------------------------------------

std::string KamyonBar::SureYazisi(int32_t dakika, int32_t saniye) {
    char buf[32];
    // Pads to two digits: 2 and 5 give "02:05".
    std::snprintf(buf, sizeof buf, "%02d:%02d", dakika, saniye);
    return buf;
}

eng::Routine KamyonBar::SiparisiHazirlamayaBasla(int32_t sure, Kamyonet* kmyn) {
    // The order screen runs this routine, so the bar can be destroyed during a wait. The loop
    // tests this Ref before it touches a member again.
    eng::Ref<KamyonBar> self(this);
    skipEnergyDegeri = kSkipEnergy;
    if (skip_txt) skip_txt->text = std::to_string(skipEnergyDegeri);
    kamyon = kmyn;
    // 114 seconds become 1 minute 54; exactly 60 stays 0 minutes 60 and is first shown as "00:60".
    if (sure <= 60) {
        dakika = 0;
        saniye = sure;
    } else {
        dakika = sure / 60;
        saniye = sure % 60;
    }
    while (self && !(self->dakika <= 0 && self->saniye <= 0)) {
        if (sure_txt) sure_txt->text = SureYazisi(dakika, saniye);
        --saniye;
        // Tests for zero or less because a full minute starts with saniye at 0: 120 seconds show
        // "02:00", then saniye drops to -1 and becomes 59 with dakika at 1.
        if (saniye <= 0) {
            saniye = 0;
            if (dakika >= 1) {
                saniye = 59;
                --dakika;
            } else {
                SiparisHazir();
            }
        }
        co_await eng::Wait(1.0f);
    }
}

void KamyonBar::SkipIt() {
    DataController* dc = DataController::instance.get();
    if (!dc) return;
    if (dc->playerVeri.energi < skipEnergyDegeri) {
        if (UIKontrol* ui = eng::FindObjectOfType<UIKontrol>(true)) ui->YetersizEnergyPNLGoster(nullptr, skipEnergyDegeri);
        return;
    }
    dc->EnergiDegisimi(-skipEnergyDegeri);
    // With both at zero the countdown routine leaves its loop at its next check.
    dakika = saniye = 0;
    SiparisHazir();
}

void KamyonBar::SiparisHazir() {
    // The countdown and SkipIt can both get here; the flag keeps the truck and the spawn from
    // being started twice.
    if (siparisHAzirMi) return;
    siparisHAzirMi = true;
    if (skipBTN) skipBTN->SetActive(false);
    if (sure_txt) sure_txt->text.clear();
    for (auto* t : gameObject()->GetComponentsInChildren<eng::TweenComponent>(true)) t->Play();
    if (Kamyonet* k = kamyon.get()) k->TekerleriDondur();
    StartRoutine(ParaKamyonuSpawn());
}

eng::Routine KamyonBar::ParaKamyonuSpawn() {
    eng::GameObject* nokta = eng::Find("KamyonSpawnPoint");
    const glm::vec3 p = nokta ? nokta->transform().position() : glm::vec3(0.0f);
    if (eng::GameObject* eski = eng::FindWithTag("odul")) eng::Destroy(eski);
    // Copied before the wait, as are the position and the spawn point test: after it only locals
    // are used, so the rest does not depend on the bar's members.
    const eng::PrefabRef prefab = paraKamyonuPrefab;
    co_await eng::Wait(2.0f);
    if (nokta && prefab) eng::Instantiate(prefab, p, glm::quat(1, 0, 0, 0));
}

// ---- Truck --------------------------------------------------------------------------------------

void Kamyonet::Awake() {
    // Not tappable on its way: the tap would unload a truck that has not arrived.
    gameObject()->tag = "Untagged";
    // Keeps the tweens still until TekerleriDondur plays them.
    for (auto* t : gameObject()->GetComponentsInChildren<eng::TweenComponent>(true)) t->autoPlay = false;
    Gorunurluk(false);
}

void Kamyonet::Gorunurluk(bool deger) {
    // Switches the renderers and texts, not the object itself, so the hidden truck stays active
    // and its bar can still reach it.
    for (auto* mr : gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true)) mr->SetEnabled(deger);
    for (auto* t : gameObject()->GetComponentsInChildren<eng::WorldText>(true)) t->SetEnabled(deger);
}

void Kamyonet::TekerleriDondur() {
    hazir = true;
    gameObject()->tag = kHazirTag;
    for (auto* t : gameObject()->GetComponentsInChildren<eng::TweenComponent>(true)) t->Play();
    Gorunurluk(true);
}

void Kamyonet::GeriDonusKamyonunuUret() {
    eng::Transform& tr = gameObject()->transform();
    // The replacement takes over the place and rotation, so they are read before this truck is
    // destroyed. Without a prefab the truck just disappears.
    if (ikinciKamyonPrefab) eng::Instantiate(ikinciKamyonPrefab, tr.position(), tr.rotation());
    eng::Destroy(gameObject());
}

REGISTER_COMPONENT(KamyonBar, [](auto& f) {
    f.Field("paraKamyonuPrefab", &KamyonBar::paraKamyonuPrefab);
    f.Field("sure_txt", &KamyonBar::sure_txt);
    f.Field("skip_txt", &KamyonBar::skip_txt);
    f.Field("skipBTN", &KamyonBar::skipBTN);
    f.Method("SkipIt", &KamyonBar::SkipIt);
});
REGISTER_COMPONENT(Kamyonet, [](auto& f) { f.Field("ikinciKamyonPrefab", &Kamyonet::ikinciKamyonPrefab); });
REGISTER_COMPONENT(SiparisKontrol, [](auto& f) {
    f.Field("kamyonetPrefab", &SiparisKontrol::kamyonetPrefab);
    f.Field("KamyonGelmeInfoPrefab", &SiparisKontrol::KamyonGelmeInfoPrefab);
    f.Field("paraKamyonuPrefab", &SiparisKontrol::paraKamyonuPrefab);
    f.Field("kamyonetSpawnPoint", &SiparisKontrol::kamyonetSpawnPoint);
    f.Field("kamyonBarYeri", &SiparisKontrol::kamyonBarYeri);
    f.Field("alinacakUrunPrefab", &SiparisKontrol::alinacakUrunPrefab);
    f.Field("siparisListesi", &SiparisKontrol::siparisListesi);
    f.Field("allMenuUrun", &SiparisKontrol::allMenuUrun);
    f.Field("allSolMenuBTN", &SiparisKontrol::allSolMenuBTN);
    f.Field("allUrunListesi", &SiparisKontrol::allUrunListesi);
    f.Field("scroolObj", &SiparisKontrol::scroolObj);
    f.Field("panel", &SiparisKontrol::panel);
    f.Method("SolMenuBTN", &SiparisKontrol::SolMenuBTN);
    f.Method("SiparisiVerBTN", &SiparisKontrol::SiparisiVerBTN);
    f.Method("CikisBTN", &SiparisKontrol::CikisBTN);
});
