/*
 * Sends taxis at a fixed interval and keeps the guests they bring in a queue. TaksidenIndir
 * creates a guest and its agent and sends it to a stop point; BirsonrakiMusteriyeGec sends the
 * front guest to its room and moves the others up. gelenTaksiSayisi links the two ends: it rises
 * when a taxi leaves and falls when a guest leaves the queue, which limits the taxis to the number
 * of stop points.
 */
#include "game/guests/MusteriKontrol.h"

#include <glm/gtc/quaternion.hpp>

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/storage/Prefs.h"
#include "game/guests/musteri.h"

namespace {

// A guest is a tutorial guest while the stored tutorial step is 0..13.
bool TutorialMusterisiMi() {
    // Without a stored step the guest is an ordinary one.
    if (!eng::Prefs::HasKey("tutorialNo")) return false;
    const int32_t no = eng::Prefs::GetInt("tutorialNo", -1);
    return no >= 0 && no <= 13;
}

}  // namespace

// Inactive children are searched too, so a hidden agent is still found.
musteri* MusteriKontrol::Ajan(const MUSTERI& m) {
    eng::GameObject* go = m.musteriPrefab.get();
    return go ? go->GetComponentInChildren<musteri>(/*includeInactive=*/true) : nullptr;
}

bool MusteriKontrol::SiradakiGeldiMi() const {
    if (allBekleyenMusteri.empty()) return false;
    const musteri* a = Ajan(allBekleyenMusteri.front());
    return a && a->MusteriDurmaNoktasinaUlastiMi();
}

void MusteriKontrol::Start() {
    StartRoutine(TaksiGonder());
}

eng::Routine MusteriKontrol::TaksiGonder() {
    for (;;) {
        // The wait comes first, so the first taxi leaves one interval after Start, and a full
        // lobby is checked again only after another interval.
        co_await eng::Wait(taksiGondermeAraligi);
        if (gelenTaksiSayisi >= static_cast<int32_t>(allMusteriDurPoint.size())) continue;
        const glm::vec3 p = taksiSpawnPoint ? taksiSpawnPoint->transform().position() : glm::vec3(0.0f);
        eng::Instantiate(taksiPrefab, p, glm::quat(1, 0, 0, 0));
        ++gelenTaksiSayisi;
    }
}

void MusteriKontrol::TaksidenIndir() {
    YeniMusteriBelirle();
}

void MusteriKontrol::YeniMusteriBelirle() {
    MUSTERI m(TutorialMusterisiMi());
    const glm::vec3 p = musteriSpawnPoint ? musteriSpawnPoint->transform().position() : glm::vec3(0.0f);
    const glm::quat donuk = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    m.musteriPrefab = eng::Instantiate(musteriPrefab, p, donuk);
    allBekleyenMusteri.push_back(std::move(m));
    // m has been moved from, so the stored guest is used from here on. The reference holds only
    // until the queue next changes.
    const MUSTERI& yeni = allBekleyenMusteri.back();
    musteri* ajan = Ajan(yeni);
    if (ajan) ajan->DisGorunusuAyarla(yeni.cinsiyet, yeni.adi);
    const size_t n = allBekleyenMusteri.size();
    if (n <= allMusteriDurPoint.size()) {
        // The nth guest takes point n - 1, so the others need not move.
        if (ajan) ajan->HedefAta(allMusteriDurPoint[n - 1].get());
    } else {
        MusterilerinPozisyonlariniGuncelle();
    }
}

void MusteriKontrol::MusterilerinPozisyonlariniGuncelle() {
    // Also keeps the modulo below from dividing by zero.
    if (allMusteriDurPoint.empty()) return;
    size_t p = 0;
    for (const MUSTERI& m : allBekleyenMusteri) {
        musteri* ajan = Ajan(m);
        if (!ajan) continue;  // its object is gone: it uses no stop point
        ajan->HedefAta(allMusteriDurPoint[p].get());
        // With more guests than points the targets wrap: with three points, the fourth guest
        // shares point 0.
        p = (p + 1) % allMusteriDurPoint.size();
    }
}

void MusteriKontrol::SiradakiMusteriniOdemeAnimCalistir(int32_t odemeYontemiNo) {
    if (allBekleyenMusteri.empty()) return;
    if (musteri* a = Ajan(allBekleyenMusteri.front())) a->OdemeAnimCalistir(odemeYontemiNo);
}

void MusteriKontrol::BirsonrakiMusteriyeGec(eng::GameObject* odaPos, int32_t atananOdaIdNo) {
    if (allBekleyenMusteri.empty()) return;
    // The agent is reached through the front entry, so it gets its room before that entry is
    // erased.
    if (musteri* a = Ajan(allBekleyenMusteri.front())) {
        a->HedefAta(odaPos);
        a->checkinOdaID = atananOdaIdNo;
    }
    allBekleyenMusteri.erase(allBekleyenMusteri.begin());
    // Frees a place for the next taxi.
    --gelenTaksiSayisi;
    MusterilerinPozisyonlariniGuncelle();
}

REGISTER_COMPONENT(MusteriKontrol, [](auto& f) {
    f.Field("musteriPrefab", &MusteriKontrol::musteriPrefab);
    f.Field("allMusteriDurPoint", &MusteriKontrol::allMusteriDurPoint);
    f.Field("musteriSpawnPoint", &MusteriKontrol::musteriSpawnPoint);
    f.Field("taksiGondermeAraligi", &MusteriKontrol::taksiGondermeAraligi);
    f.Field("taksiPrefab", &MusteriKontrol::taksiPrefab);
    f.Field("taksiSpawnPoint", &MusteriKontrol::taksiSpawnPoint);
});
