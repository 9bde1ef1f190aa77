// The order screen: categories by star level, buying with coins, energy or an advertisement, the
// order list with cancel, and sending the box off.
#include <spdlog/spdlog.h>

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UITweens.h"
#include "game/ordering/SiparisKontrol.h"
#include "game/player/Etkilesim.h"
#include "game/player/KameraKontrol.h"
#include "game/services/GameManager.h"
#include "game/services/SDKManager.h"
#include "game/state/AllEsyaKontrol.h"
#include "game/state/DataController.h"
#include "game/ui/TutorialKontrol.h"
#include "game/ui/UIKontrol.h"
#include "game/ui/Widgets.h"

namespace {

void PanelAcik(bool acik) {
    // Without a KameraKontrol in the scene the call has no effect.
    if (KameraKontrol* k = eng::FindObjectOfType<KameraKontrol>()) k->IsPNLAcik(acik);
}

UIKontrol* UI() {
    return eng::FindObjectOfType<UIKontrol>(true);
}

}  // namespace

// ---- Categories ---------------------------------------------------------------------------------

std::vector<int32_t> SiparisKontrol::SiraliUrunler(const MenuUrunleri& menu, const AllEsyaKontrol& katalog) {
    // One pass per star level keeps the category's order inside a level: ids 4 (2 stars), 9 (1
    // star) and 6 (2 stars) come out as 9, 4, 6. Only ids found in the catalogue get in, which
    // SolMenuBTN relies on when it dereferences FindItem's result.
    std::vector<int32_t> out;
    for (int32_t seviye = 1; seviye <= 5; ++seviye)
        for (int32_t id : menu.allMenuUrunID)
            if (const ESYA* e = katalog.FindItem(id); e && e->gerekliOtelYildizSayisi == seviye) out.push_back(id);
    return out;
}

void SiparisKontrol::PaneliGoster() {
    GameManager::isPanelAcik = true;
    // Fills the first category before the panel opens, so it does not appear with the list left
    // from the last visit.
    SolMenuBTN(0);
    if (eng::GameObject* p = panel.get()) UIKontrol::PanelAc(p);
}

// Highlights one category button, shows that category's list and fills its product buttons. A
// number outside the lists highlights no list of its own: every list is hidden and the method
// stops before any filling.
void SiparisKontrol::SolMenuBTN(int32_t menuNo) {
    for (size_t i = 0; i < allSolMenuBTN.size(); ++i)
        if (eng::Image* b = allSolMenuBTN[i].get())
            b->color = static_cast<int32_t>(i) == menuNo ? eng::Color{1.0f, 0.78f, 0.2f, 1.0f}
                                                          : eng::Color{0.16f, 0.22f, 0.3f, 1.0f};
    for (size_t i = 0; i < allUrunListesi.size(); ++i)
        if (eng::GameObject* l = allUrunListesi[i].get()) l->SetActive(static_cast<int32_t>(i) == menuNo);
    // Guards the indexing of allUrunListesi only; allMenuUrun may have another length and gets its
    // own test below.
    if (menuNo < 0 || static_cast<size_t>(menuNo) >= allUrunListesi.size() || !allUrunListesi[menuNo]) return;
    eng::GameObject* liste = allUrunListesi[menuNo].get();
    auto* listeRect = liste->GetComponent<eng::RectTransform>();
    // The lists share one scroll view, so it must be pointed at the list now visible or dragging
    // would move a hidden one.
    if (eng::ScrollView* sv = scroolObj.get(); sv && listeRect) sv->content = listeRect;
    const AllEsyaKontrol* k = AllEsyaKontrol::instance.get();
    // Without a catalogue or a matching category the ids stay empty. A non-empty result therefore
    // proves that k is not null, and the loop below can dereference it.
    const std::vector<int32_t> ids = k && static_cast<size_t>(menuNo) < allMenuUrun.size()
                                         ? SiraliUrunler(allMenuUrun[menuNo], *k)
                                         : std::vector<int32_t>{};
    size_t i = 0;
    for (UrunBTN* b : liste->GetComponentsInChildren<UrunBTN>(true)) {
        // Buttons and ids are paired by position. With 3 ids and 5 buttons the last two keep their
        // former contents and log an error; with more ids than buttons the extra ids are not
        // shown.
        if (i < ids.size())
            b->DegerAta(*k->FindItem(ids[i]));
        else
            spdlog::error("hata urune ulasilamadi");
        ++i;
    }
    // Drops the scroll offset left from the last time this list was open.
    if (listeRect) listeRect->anchoredPosition.y = 0.0f;
}

// ---- Product buttons ----------------------------------------------------------------------------

void UrunBTN::DegerAta(const ESYA& esyaVeri) {
    // Keeps a copy of the record: the purchase methods take their prices from it, so a later
    // change in the catalogue reaches this button only through another DegerAta.
    esya = esyaVeri;
    esyaID = esyaVeri.esyaID;
    widgets::SetText(baslik_txt, esyaVeri.adi);
    widgets::SetText(fiyat_txt, std::to_string(esyaVeri.fiyati));
    widgets::SetText(energiFiyat_txt, std::to_string(esyaVeri.energiFiyati));
    widgets::SetText(puan_txt, std::to_string(esyaVeri.yildizDegeri));
    if (eng::Image* im = urunGrafikYeri.get()) im->sprite = esyaVeri.grafik;
    const DataController* dc = DataController::instance.get();
    const UIKontrol* ui = UI();
    // When the controller or the UI is missing the player counts as having 1 star, so items that
    // need more are shown locked.
    const int32_t s = dc && ui ? ui->GetYildizDegeri(dc->playerVeri.otelPuanYildiz) : 1;
    // A rating equal to the requirement is enough. With 2 stars an item that needs 3 is locked and
    // labelled "3"; with 3 stars it is open and the label is blank.
    const bool kilitli = s < esyaVeri.gerekliOtelYildizSayisi;
    if (eng::GameObject* l = kilit.get()) l->SetActive(kilitli);
    widgets::SetText(yildiz_txt, kilitli ? std::to_string(esyaVeri.gerekliOtelYildizSayisi) : std::string());
}

bool UrunBTN::AlinabilirMi() {
    // During that tutorial step only item 0 can be bought.
    if (TutorialKontrol* t = TutorialKontrol::instance.get(); t && esyaID != 0 && t->currentTutorialNo == 1)
        return false;
    // The lock picture's active state doubles as the lock flag. DegerAta sets it, so a new star
    // opens the item only after the button is filled again. Unlike the tutorial refusal, this one
    // tells the player why.
    if (kilit && kilit->activeSelf()) {
        if (UIKontrol* ui = UI()) ui->YetersizYildizInfoGoster();
        return false;
    }
    return true;
}

void UrunBTN::CoinBTN() {
    DataController* dc = DataController::instance.get();
    if (!dc || esyaID < 0 || !AlinabilirMi()) return;
    // A balance equal to the price is enough: 50 coins buy an item that costs 50.
    if (dc->playerVeri.coin < esya.fiyati) {
        if (UIKontrol* ui = UI()) ui->YetersizBakiyePNLGoster(nullptr, esya.fiyati);
        return;
    }
    OkGrafikGoster();
    // The balance is not touched here; the price goes to the controller with the item. Among the
    // three purchase methods the fourth argument is true only for an advertisement and the fifth
    // only for energy.
    dc->KamyonaEsyaEkle(esyaID, 1, esya.fiyati, false, false, 0);
    ListeyeEkle(NeyleAlindi::coin);
}

void UrunBTN::EnergiBTN() {
    DataController* dc = DataController::instance.get();
    if (!dc || esyaID < 0 || !AlinabilirMi()) return;
    if (dc->playerVeri.energi < esya.energiFiyati) {
        if (UIKontrol* ui = UI()) ui->YetersizEnergyPNLGoster(nullptr, esya.energiFiyati);
        return;
    }
    OkGrafikGoster();
    // The coin price goes along even though energy pays; the last argument carries the energy
    // price.
    dc->KamyonaEsyaEkle(esyaID, 1, esya.fiyati, false, true, esya.energiFiyati);
    ListeyeEkle(NeyleAlindi::energy);
}

void UrunBTN::ReklamBTN() {
    // Nothing is added to the order here. The button passes itself on, and ReklamlaUrunuVer is the
    // step that adds the item.
    if (SDKManager::OdulluReklamHazirMi(-1, "")) SDKManager::OdulluReklamGoster(this);
}

void UrunBTN::ReklamlaUrunuVer() {
    DataController* dc = DataController::instance.get();
    if (!dc || esyaID < 0) return;
    OkGrafikGoster();
    // Both prices are 0, as the advertisement was the payment.
    dc->KamyonaEsyaEkle(esyaID, 1, 0, true, false, 0);
    ListeyeEkle(NeyleAlindi::reklam);
}

void UrunBTN::ListeyeEkle(NeyleAlindi deger) {
    // Prefers the order screen this button sits in and searches the whole scene only when it has
    // no such parent.
    if (SiparisKontrol* sk = gameObject()->GetComponentInParent<SiparisKontrol>())
        sk->SiparisListesineUrunEkle(esya, deger);
    else if (SiparisKontrol* any = eng::FindObjectOfType<SiparisKontrol>(true))
        any->SiparisListesineUrunEkle(esya, deger);
}

void UrunBTN::OkGrafikGoster() {
    eng::Image* ok = okGrafik.get();
    if (!ok) return;
    if (!ok->gameObject()->activeSelf()) ok->gameObject()->SetActive(true);
    ok->fillAmount = 0.0f;
    // Every product button uses this tween id, so a sweep still running on another button is
    // finished before the new one starts.
    eng::Tweens::Complete("urunOk");
    // The picture may be destroyed during the 0.3 seconds of the sweep, so the callback holds a
    // Ref and checks it.
    eng::Ref<eng::Image> ref(ok);
    eng::DOFillAmount(*ok, 1.0f, 0.3f).SetId("urunOk").OnComplete([ref] {
        if (eng::Image* i = ref.get()) i->fillAmount = 0.0f;
    });
}

// ---- Order list ---------------------------------------------------------------------------------

void AlinacakUrun::UrunDegeriAta(const ESYA& urun, NeyleAlindi deger) {
    // The row keeps the payment kind and its own copy of the record because CancelBTN has to hand
    // both back to the controller.
    neyleAlindi = deger;
    esyaBilgileri = urun;
    widgets::SetText(baslik_txt, urun.adi);
    widgets::SetText(yildiz_txt, std::to_string(urun.yildizDegeri));
    if (eng::Image* im = resimYeri.get()) im->sprite = urun.grafik;
}

void AlinacakUrun::CancelBTN() {
    if (DataController* dc = DataController::instance.get()) dc->KamyondanEsyayiIptalEt(esyaBilgileri, neyleAlindi);
    eng::Destroy(gameObject());
}

void SiparisKontrol::SiparisListesineUrunEkle(const ESYA& urun, NeyleAlindi deger) {
    eng::RectTransform* liste = siparisListesi.get();
    if (!alinacakUrunPrefab || !liste) return;
    eng::GameObject* satir = eng::Instantiate(alinacakUrunPrefab, &liste->transform());
    if (!satir) return;
    if (AlinacakUrun* a = satir->GetComponent<AlinacakUrun>()) a->UrunDegeriAta(urun, deger);
    // The new row is already among the children, hence the minus one: the first row ends in _0,
    // the third in _2.
    satir->name = "AlinacakUrun_" + std::to_string(liste->transform().childCount() - 1);
    satir->transform().SetLocalScale(glm::vec3(0.9f));
    // The content height follows the row count: 3 rows of 300 make 900.
    siparisListesiBoyutu = static_cast<float>(liste->transform().childCount()) * kSatirYuksekligi;
    liste->sizeDelta.y = siparisListesiBoyutu;
    if (TutorialKontrol* t = TutorialKontrol::instance.get()) t->TutorialShow(2, false);
}

void SiparisKontrol::SiparisListesiniTemizle() {
    // Goes from the last child to the first, so detaching one does not shift those still to be
    // visited. The test before the decrement also ends the loop correctly for an empty list, where
    // an unsigned index must not go below zero.
    if (eng::RectTransform* liste = siparisListesi.get())
        for (size_t i = liste->transform().childCount(); i-- > 0;) {
            eng::GameObject* c = liste->transform().GetChild(i)->gameObject();
            // Detached first so that childCount stops including the row at once, whenever Destroy
            // really removes it; the next row's name and the list height are taken from that
            // count.
            c->transform().SetParent(nullptr);
            eng::Destroy(c);
        }
}

void SiparisKontrol::SiparisiVerBTN() {
    DataController* dc = DataController::instance.get();
    // Packing is conditional, but the clearing and closing below are not: with nothing to pack the
    // screen still closes.
    if (dc && dc->EsyaPaketlenebilirMi()) dc->KutuyuPaketle();
    SiparisListesiniTemizle();
    if (TutorialKontrol* t = TutorialKontrol::instance.get()) t->TutorialShow(3, false);
    PanelAcik(false);
    PaneliKapat();
}

void SiparisKontrol::CikisBTN() {
    DataController* dc = DataController::instance.get();
    // Leaving with something packable counts as sending the order. SiparisiVerBTN also clears and
    // closes, hence the early return.
    if (dc && dc->EsyaPaketlenebilirMi()) {
        SiparisiVerBTN();
        return;
    }
    SiparisListesiniTemizle();
    PanelAcik(false);
    PaneliKapat();
}

void SiparisKontrol::PaneliKapat() {
    // Undoes PaneliGoster: the static flag it set has to be cleared on each way out, so both
    // closing buttons end up here.
    GameManager::isPanelAcik = false;
    if (eng::GameObject* p = panel.get()) p->SetActive(false);
    if (Etkilesim* e = Etkilesim::instance.get()) e->SiparisEkraninaBakma();
}

REGISTER_COMPONENT(UrunBTN, [](auto& f) {
    f.Field("kilit", &UrunBTN::kilit);
    f.Field("urunGrafikYeri", &UrunBTN::urunGrafikYeri);
    f.Field("okGrafik", &UrunBTN::okGrafik);
    f.Field("baslik_txt", &UrunBTN::baslik_txt);
    f.Field("fiyat_txt", &UrunBTN::fiyat_txt);
    f.Field("energiFiyat_txt", &UrunBTN::energiFiyat_txt);
    f.Field("puan_txt", &UrunBTN::puan_txt);
    f.Field("yildiz_txt", &UrunBTN::yildiz_txt);
    f.Method("CoinBTN", &UrunBTN::CoinBTN);
    f.Method("EnergiBTN", &UrunBTN::EnergiBTN);
    f.Method("ReklamBTN", &UrunBTN::ReklamBTN);
});
REGISTER_COMPONENT(AlinacakUrun, [](auto& f) {
    f.Field("yildiz_txt", &AlinacakUrun::yildiz_txt);
    f.Field("baslik_txt", &AlinacakUrun::baslik_txt);
    f.Field("resimYeri", &AlinacakUrun::resimYeri);
    f.Method("CancelBTN", &AlinacakUrun::CancelBTN);
});
