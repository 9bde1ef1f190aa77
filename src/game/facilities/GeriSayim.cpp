/*
 * Decides which sign a facility shows and handles its purchase. The preferences key is the lasting
 * record of ownership: Start reads it to restore an opened facility, and BuyBTN writes it after
 * taking the coins. For an unbought facility GorevKontrol turns task progress into the choice of
 * sign. SatinAlindi then carries the news to the task list, the analytics, the gates and
 * Performans.
 */
#include "game/facilities/GeriSayim.h"

#include <iterator>
#include <string>

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "game/rooms/Performans.h"
#include "game/services/Analitik.h"
#include "game/state/DataController.h"
#include "game/ui/TutorialKontrol.h"
#include "game/ui/UIKontrol.h"

namespace {

// Leaves an object alone when it is already in the wanted state, so repeated checks cause no
// needless activation.
void Goster(const eng::Ref<eng::GameObject>& ref, bool deger) {
    if (eng::GameObject* go = ref.get(); go && go->activeSelf() != deger) go->SetActive(deger);
}

bool OdaGorevleriTamam() {
    for (const char* anahtar : GeriSayim::kOdaGorevAnahtarlari)
        if (!eng::Prefs::HasKey(anahtar)) return false;
    return true;
}

}  // namespace

const GeriSayim::Kural& GeriSayim::KuralOf(Yer y) {
    // Indexed by Yer; the facilities come up in the task list as pool, arcade, gym and the two courts.
    static constexpr Kural kKurallar[] = {
        {"pool", 0, 1, 5},
        {"basketball", 3, 4, 8},
        {"volleyball", 4, 5, 9},
        {"arcade", 1, 2, 6},
        {"gym", 2, 3, 7},
    };
    // A negative value becomes a huge size_t, so the one bound check catches both ends and falls
    // back to the pool.
    const auto i = static_cast<size_t>(y);
    return i < std::size(kKurallar) ? kKurallar[i] : kKurallar[0];
}

bool GeriSayim::SatinAlindiMi() const {
    return eng::Prefs::HasKey(KuralOf(yer).anahtar);
}

void GeriSayim::Start() {
    if (eng::Text* t = buyFiyat_txt.get()) t->text = std::to_string(fiyat);
    if (SatinAlindiMi()) {
        Goster(BuyInfo, false);
        Goster(KilitInfo, false);
        KapiyiAc();
    } else if (eng::Prefs::HasKey(kTaskNoAnahtari)) {
        GorevKontrol();
    }
}

void GeriSayim::GorevKontrol() {
    const int32_t t = eng::Prefs::GetInt(kTaskNoAnahtari, 0);
    // Both conditions must hold: the four room keys exist and the task number is past the
    // threshold. The gym, with threshold 2, opens for sale from task 3.
    SatinAlinabilirMi(OdaGorevleriTamam() && t > KuralOf(yer).esik);
}

void GeriSayim::SatinAlinabilirMi(bool deger) {
    // Ownership wins over the argument, so a later task check cannot bring a sign back.
    if (SatinAlindiMi()) {
        Goster(BuyInfo, false);
        Goster(KilitInfo, false);
        return;
    }
    Goster(BuyInfo, deger);
    Goster(KilitInfo, !deger);
}

void GeriSayim::BuyBTN() {
    DataController* dc = DataController::instance.get();
    // A second tap in the frame of the purchase must not pay again.
    if (!dc || SatinAlindiMi()) return;
    // Having exactly the price is enough.
    if (dc->playerVeri.coin < fiyat) {
        if (UIKontrol* ui = eng::FindObjectOfType<UIKontrol>(/*includeInactive=*/true))
            ui->YetersizBakiyePNLGoster(nullptr, fiyat);
        return;
    }
    dc->ParaDegisimi(-fiyat, false);
    // The key goes in before SatinAlindi, because moving the task list on re-checks the
    // facilities, and this one must already count as bought.
    eng::Prefs::SetString(KuralOf(yer).anahtar, "true");
    SatinAlindi();
}

void GeriSayim::SatinAlindi() {
    const Kural& k = KuralOf(yer);
    if (TutorialKontrol* t = TutorialKontrol::Bul()) t->SiradakiTaskShow(k.gorevNo);
    if (Analitik* a = Analitik::instance.get()) {
        const DataController* dc = DataController::instance.get();
        a->TaskTamamlandi(dc ? dc->playerVeri.nextDayGun : 0, k.analitikGorev);
    }
    Goster(BuyInfo, false);
    Goster(KilitInfo, false);
    KapiyiAc();
    if (Performans* p = Performans::instance.get()) p->TumCevrekiBinadakiAiKapat(true);
}

void GeriSayim::KapiyiAc() {
    // Stops at the shorter list, so a door without an angle is left as it is.
    for (size_t i = 0; i < allKapi.size() && i < allKapiAci.size(); ++i)
        if (eng::GameObject* kapi = allKapi[i].get())
            eng::DOLocalRotate(kapi->transform(), allKapiAci[i], kKapiAcilmaSuresi);
}

void GeriSayim::HepsiniKontrolEt() {
    for (GeriSayim* g : eng::FindObjectsOfType<GeriSayim>(/*includeInactive=*/true)) g->GorevKontrol();
}

REGISTER_ENUM(GeriSayim::Yer, {{"pool", 0}, {"basketball", 1}, {"volleyball", 2}, {"arcade", 3}, {"gym", 4}});
REGISTER_COMPONENT(GeriSayim, [](auto& f) {
    f.Field("yer", &GeriSayim::yer);
    f.Field("fiyat", &GeriSayim::fiyat);
    f.Field("BuyInfo", &GeriSayim::BuyInfo);
    f.Field("KilitInfo", &GeriSayim::KilitInfo);
    f.Field("buyFiyat_txt", &GeriSayim::buyFiyat_txt);
    f.Field("allKapi", &GeriSayim::allKapi);
    f.Field("allKapiAci", &GeriSayim::allKapiAci);
    f.Method("BuyBTN", &GeriSayim::BuyBTN);
    // A door without its open angle would stay shut after the purchase.
    f.Check([](const GeriSayim& g, content::ReadContext& c) {
        if (g.allKapi.size() == g.allKapiAci.size()) return true;
        c.Fail("allKapi and allKapiAci must have the same length");
        return false;
    });
});
