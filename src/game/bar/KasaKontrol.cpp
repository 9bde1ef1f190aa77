/*
 * Alternates the safe between present and absent in one endless routine. The safe is found by its
 * Kasami component and not through a kept reference; with the default times a cycle lasts 180 + 60
 * = 240 seconds.
 */
#include "game/bar/KasaKontrol.h"

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "game/bar/Kasami.h"

void KasaKontrol::Start() {
    StartRoutine(KasaDongusu());
}

void KasaKontrol::KasayiKoy() {
    const eng::GameObject* yer = spawnYeri.get();
    if (!paraKasasi || !yer) return;
    eng::Instantiate(paraKasasi, yer->transform().position(), glm::quat(1, 0, 0, 0));
}

eng::Routine KasaKontrol::KasaDongusu() {
    KasayiKoy();
    for (;;) {
        co_await eng::Wait(saniye1);
        if (Kasami* k = eng::FindObjectOfType<Kasami>()) eng::Destroy(k->gameObject());
        co_await eng::Wait(saniye2);
        // A Kasami still in the scene holds back the spawn, so the loop adds no second safe.
        if (!eng::FindObjectOfType<Kasami>()) KasayiKoy();
    }
}

REGISTER_COMPONENT(KasaKontrol, [](auto& f) {
    f.Field("paraKasasi", &KasaKontrol::paraKasasi);
    f.Field("spawnYeri", &KasaKontrol::spawnYeri);
    f.Field("saniye1", &KasaKontrol::saniye1);
    f.Field("saniye2", &KasaKontrol::saniye2);
});
REGISTER_COMPONENT(Kasami, [](auto&) {});
