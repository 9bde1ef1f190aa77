/*
 * Waits for the path mover to switch itself off, then lets one guest out, pauses a second and puts
 * a departing taxi in its own place.
 */
#include "game/guests/Taxi.h"

#include "content/Registry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/guests/MusteriKontrol.h"
#include "engine/tween/PathMover.h"
#include "game/services/Ses.h"

void Taxi::Awake() {
    if (!pt) pt = GetComponent<eng::PathMover>();
    if (eng::AudioSource* s = aracSesi.get()) s->SetEnabled(Ses::sesAcikMi());
}

void Taxi::Update() {
    if (isMusteriIndi) return;
    // A taxi without a mover counts as arrived and unloads on its first update.
    if (eng::PathMover* y = pt.get(); y && y->enabled()) return;
    isMusteriIndi = true;
    StartRoutine(Musteri_Indir());
    SetEnabled(false);  // no more per-frame work; the routine keeps running
}

eng::Routine Taxi::Musteri_Indir() {
    if (MusteriKontrol* mk = eng::FindObjectOfType<MusteriKontrol>()) mk->TaksidenIndir();
    co_await eng::Wait(1.0f);
    GeriDonusTaksiOlustur();
}

void Taxi::GeriDonusTaksiOlustur() {
    const eng::Transform& t = transform();
    if (eng::GameObject* giden = eng::Instantiate(geriDonusTaxiPrefab, t.position(), t.rotation()))
        if (!Ses::sesAcikMi())
            if (auto* s = giden->GetComponentInChildren<eng::AudioSource>(/*includeInactive=*/true))
                s->SetEnabled(false);
    // Comes last because the new taxi takes its position and rotation from this one. It runs even
    // if no departing taxi was created.
    eng::Destroy(gameObject());
}

REGISTER_COMPONENT(Taxi, [](auto& f) {
    f.Field("geriDonusTaxiPrefab", &Taxi::geriDonusTaxiPrefab);
    f.Field("pt", &Taxi::pt);
    f.Field("aracSesi", &Taxi::aracSesi);
});
