/*
 * Keeps the cabinet's slots and drains them over time. Whether a slot is full is read from its
 * child count and not stored, so parenting a bottle is what fills it. The drain routine begins in
 * Start, is stopped by each DolabaSiseEkle and begins a fresh wait when the visit ends.
 */
#include "game/bar/BarKontrol.h"

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/tween/TransformTweens.h"
#include "game/player/Etkilesim.h"

namespace {

bool Dolu(const eng::GameObject* yer) {
    return yer && yer->transform().childCount() > 0;
}

}  // namespace

void BarKontrol::Start() {
    SiseyiZamanlaAzalt();
}

bool BarKontrol::GetBarBosMu(const std::string& siseID) const {
    for (const auto& yer : allSiseYeri)
        if (yer && yer->name == siseID && !Dolu(yer.get())) return true;
    return false;
}

int BarKontrol::DoluYerSayisi() const {
    int n = 0;
    for (const auto& yer : allSiseYeri) n += Dolu(yer.get()) ? 1 : 0;
    return n;
}

void BarKontrol::SiseyiZamanlaAzalt() {
    // Several callers ask for the drain, and a second routine beside the first would empty the
    // cabinet twice as fast.
    if (SiseAzaltFunc.IsRunning()) return;
    SiseAzaltFunc = StartRoutine(SiseAzalt());
}

void BarKontrol::SiseyiAzaltmayiDurdur() {
    SiseAzaltFunc.Stop();
    SiseAzaltFunc.Reset();
}

eng::Routine BarKontrol::SiseAzalt() {
    for (;;) {
        co_await eng::Wait(kAzalmaSuresi);
        for (const auto& yer : allSiseYeri) {
            if (!Dolu(yer.get())) continue;
            // Out of the slot at once, so the slot reads free before the object goes at the frame's end.
            eng::GameObject* sise = yer->transform().GetChild(0)->gameObject();
            sise->transform().SetParent(nullptr);
            sise->SetActive(false);
            eng::Destroy(sise);
            // One bottle per wait: the first full slot in list order.
            break;
        }
    }
}

void BarKontrol::DolabaSiseEkle(eng::GameObject* gelenSise, const std::string& siseID) {
    SiseyiAzaltmayiDurdur();
    eng::GameObject* bosYer = nullptr;
    for (const auto& yer : allSiseYeri) {
        if (yer && yer->name == siseID && !Dolu(yer.get())) {
            bosYer = yer.get();
            break;
        }
    }
    if (!bosYer || !gelenSise) {
        DolabiKapat();
        return;
    }
    eng::Transform& t = gelenSise->transform();
    // Keeping the world position lets the jump start from where the bottle was handed over.
    t.SetParent(&bosYer->transform(), /*worldPositionStays=*/true);
    t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    eng::DOJump(t, bosYer->transform().position(), kZiplamaYuksekligi, 1, kZiplamaSuresi);
    // Filling the last slot in the list ends the visit even if earlier slots are still free.
    if (!allSiseYeri.empty() && allSiseYeri.back().get() == bosYer) DolabiKapat();
}

void BarKontrol::DolabiKapat() {
    SiseyiZamanlaAzalt();
    if (Etkilesim* e = Etkilesim::instance.get()) e->DolabaBakma();
}

REGISTER_COMPONENT(BarKontrol, [](auto& f) { f.Field("allSiseYeri", &BarKontrol::allSiseYeri); });
