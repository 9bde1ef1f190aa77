// The insufficient-balance panels, unloading the truck and its box, the box effect and the bag panel.
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/random/Random.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ordering/Canta.h"
#include "game/ordering/SiparisKontrol.h"
#include "game/player/KameraKontrol.h"
#include "game/services/GameManager.h"
#include "game/state/DataController.h"
#include "game/ui/TutorialKontrol.h"
#include "game/ui/UIKontrol.h"
#include "game/services/SDKManager.h"

namespace {

// Scale 0 hides an object while leaving it active, and scale 1 brings it back. The unload buttons
// and the bag panel are hidden this way.
void ScaleTo(const eng::Ref<eng::GameObject>& o, float s) {
    if (eng::GameObject* go = o.get()) go->transform().SetLocalScale(glm::vec3(s));
}

// Tells the camera whether a panel is open. CantaBTN and CantayiKapat must stay paired, or the
// camera keeps the open state after the bag closes.
void PanelAcikIsareti(bool acik) {
    if (KameraKontrol* k = eng::FindObjectOfType<KameraKontrol>()) k->IsPNLAcik(acik);
}

void YetersizPanel(eng::GameObject* panel, eng::Text* miktar_txt, int32_t miktar) {
    // An amount of zero or less leaves the label's text as it was; the panel opens either way.
    if (miktar > 0 && miktar_txt) miktar_txt->text = std::to_string(miktar);
    UIKontrol::PanelAc(panel);
}

}  // namespace

void UIKontrol::YetersizBakiyePNLGoster(UrunBTN* urunBTN, int32_t miktar) {
    if (urunBTN) islemdekiUrunBTN = urunBTN;
    YetersizPanel(yetersizBakiyePNL.get(), yetersizBakiyeMiktar_txt.get(), miktar);
}

void UIKontrol::YetersizEnergyPNLGoster(UrunBTN* urunBTN, int32_t miktar) {
    if (urunBTN) islemdekiUrunBTN = urunBTN;
    YetersizPanel(yetersizEnergyPNL.get(), yetersizEnergyMiktar_txt.get(), miktar);
}

void UIKontrol::YetersizBakiyeReklamBTN() {
    // The panel closes before the product is checked, so the button works as a close button even
    // when no advertisement can be shown.
    if (yetersizBakiyePNL) yetersizBakiyePNL->SetActive(false);
    // Every buying path opens the panel without a product, so this mostly just closes it.
    if (UrunBTN* urun = islemdekiUrunBTN.get(); urun && SDKManager::OdulluReklamHazirMi(-1, ""))
        SDKManager::OdulluReklamGoster(urun);
}

void UIKontrol::YetersizPanelleriKapat() {
    for (const auto& p : {yetersizBakiyePNL, yetersizEnergyPNL})
        if (p) p->SetActive(false);
}

// ---- Unloading ----------------------------------------------------------------------------------

void UIKontrol::KamyonuBosaltBTN() {
    // Only an arrived truck unloads: a tap on one still on its way does nothing.
    Kamyonet* k = eng::FindObjectOfType<Kamyonet>();
    if (!k || !k->hazir) return;
    for (eng::GameObject* bar : eng::FindGameObjectsWithTag("kamyonBar")) eng::Destroy(bar);
    if (DataController* dc = DataController::instance.get()) dc->GeriDonusKamyonunuOlustur();
    // The search includes inactive objects, so the box holder is found even while it is hidden.
    if (EsyaKutulari* e = eng::FindObjectOfType<EsyaKutulari>(true)) e->YeniKutuOlustur();
    if (TutorialKontrol* t = TutorialKontrol::instance.get()) t->TutorialShow(4, false);
}

void UIKontrol::KutuyuBosaltBTNDown() {
    KamyondakiEsyalariVer();
}

// The second of the two unloading taps. KamyonuBosaltBTN handles the truck and shows tutorial step
// 4; this one closes the open box, has the controller take the goods and shows step 5.
void UIKontrol::KamyondakiEsyalariVer() {
    if (EsyaKutulari* e = eng::FindObjectOfType<EsyaKutulari>(true)) e->AcikEsyaKutusunuKapat();
    if (DataController* dc = DataController::instance.get()) dc->KamyondakiEsyalariAl();
    if (TutorialKontrol* t = TutorialKontrol::instance.get()) t->TutorialShow(5, false);
}

void UIKontrol::KamyonuBosaltBTNGoster() { ScaleTo(kamyonuBosaltBTN, 1.0f); }
void UIKontrol::KamyonuBosaltBTNGizle() { ScaleTo(kamyonuBosaltBTN, 0.0f); }
void UIKontrol::KutuyBosaltBTNGoster() { ScaleTo(kutuyuBosaltBTN, 1.0f); }
void UIKontrol::KutuyBosaltBTNGizle() { ScaleTo(kutuyuBosaltBTN, 0.0f); }

void UIKontrol::KutuEfektiOlustur(int32_t miktar) {
    // The routine uses kutuPrefab without testing it, so this check must stay in front of it.
    if (miktar > 0 && kutuPrefab && canvas) StartRoutine(KutuEfektOlustur(miktar));
}

// Spawns miktar boxes 0.02 seconds apart, lets them rest, then flies them to the bag 0.1 seconds
// apart. It is purely visual: no goods are added here.
eng::Routine UIKontrol::KutuEfektOlustur(int32_t miktar) {
    std::vector<eng::Ref<eng::GameObject>> kutular;
    for (int32_t i = 0; i < miktar; ++i) {
        // Tested on each pass, because the canvas can go away while the routine sleeps between
        // boxes.
        if (!canvas) co_return;
        eng::GameObject* k = eng::Instantiate(kutuPrefab, &canvas->transform());
        if (!k) co_return;
        k->transform().SetLocalScale(glm::vec3(0.0f));
        if (auto* rt = k->GetComponent<eng::RectTransform>())
            rt->anchoredPosition = {eng::Random::Range(-100.0f, 100.0f), eng::Random::Range(-100.0f, 100.0f)};
        eng::DOScale(k, 1.0f, 0.1f);
        kutular.emplace_back(k);
        co_await eng::Wait(0.02f);
    }
    co_await eng::Wait(0.3f);
    for (const auto& r : kutular) {
        eng::GameObject* k = r.get();
        eng::GameObject* hedef = cantaGrafik.get();
        if (!k) continue;
        // Without a bag graphic the target is the box's own position, so it shrinks in place and
        // is still removed.
        const glm::vec3 p = hedef ? hedef->transform().position() : k->transform().position();
        // A Ref is captured because the bag graphic may be gone by the time the box lands half a
        // second later.
        eng::Ref<eng::GameObject> canta = cantaGrafik;
        eng::DOMove(k, p, 0.5f).SetEase(eng::Ease::InBack).OnComplete([canta] {
            if (eng::GameObject* c = canta.get()) {
                // Boxes land about 0.1 seconds apart and one bounce lasts 2 x 0.05 seconds, so two
                // can meet. Completing the earlier one returns the bag to its resting scale, and
                // repeated landings don't make it grow.
                eng::Tweens::Complete("cantaAnim");
                eng::DOScale(c, 1.1f, 0.05f).SetLoops(2, eng::LoopType::Yoyo).SetId("cantaAnim");
            }
        });
        eng::DOScale(k, 0.75f, 0.5f);
        // Slightly longer than the 0.5 second move, so the landing callback runs before the box is
        // removed.
        eng::Destroy(k, 0.55f);
        co_await eng::Wait(0.1f);
    }
}

// ---- Bag panel ----------------------------------------------------------------------------------

void UIKontrol::CantaBTN() {
    eng::GameObject* p = cantaPNL.get();
    if (!p) return;
    // Undoes the zero scale left by CantayiKapat. The opening effect is played on the first child,
    // so the panel root itself doesn't animate.
    p->transform().SetLocalScale(glm::vec3(1.0f));
    if (p->transform().childCount() > 0) {
        eng::GameObject* ic = p->transform().GetChild(0)->gameObject();
        ic->transform().SetLocalScale(glm::vec3(0.5f));
        eng::Ref<eng::GameObject> panel(p);
        // PanelAcilmaAyarlari waits until the content has reached full size. The panel is held by
        // a Ref because it could be destroyed during the animation.
        eng::DOScale(ic, 1.0f, 0.3f).SetEase(eng::Ease::OutBack).OnComplete([panel] {
            if (eng::GameObject* x = panel.get())
                if (Canta* c = x->GetComponentInChildren<Canta>(true)) c->PanelAcilmaAyarlari();
        });
    }
    PanelAcikIsareti(true);
}

void UIKontrol::CantayiKapat() {
    ScaleTo(cantaPNL, 0.0f);
    PanelAcikIsareti(false);
}

void UIKontrol::CantaSlotunuTemizle(int32_t esyaID) {
    eng::GameObject* p = cantaPNL.get();
    if (!p) return;
    // Inactive slots are searched too. The loop stops at the first slot with this id, so a second
    // slot holding the same id would keep its values.
    for (cantaBTN* b : p->GetComponentsInChildren<cantaBTN>(true))
        if (b->GetEsyaID() == esyaID) {
            b->TumDegerleriResetle();
            return;
        }
}

// ---- Order screen -------------------------------------------------------------------------------

void UIKontrol::SiparisBTN() {
    // PCPanelGoster sets this flag, so the order screen can't open over the computer's screen.
    if (GameManager::isPanelAcik) return;
    if (SiparisKontrol* sk = eng::FindObjectOfType<SiparisKontrol>(true)) sk->PaneliGoster();
    PanelAcikIsareti(true);
}
