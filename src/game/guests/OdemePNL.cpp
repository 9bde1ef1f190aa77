/*
 * Runs the payment screen from the choice of card or cash to sending the guest to the room.
 * OdemeAsamasinaGec stores the amount, picks the method and slides the panel in. For a card the
 * player types the rent; for cash odenecekDeger is replaced by the change to hand back. Both OK
 * buttons compare the player's entry with odenecekDeger as text, and a match goes through
 * OdemeKabul, which hides the panel and resets the state for the next guest. A mismatch only shows
 * a timed notice.
 */
#include "game/guests/OdemePNL.h"

#include <cmath>
#include <cstdio>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/random/Random.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/guests/MusteriKontrol.h"
#include "game/guests/PC_Kontrol.h"
#include "game/ui/TutorialKontrol.h"
#include "game/ui/Widgets.h"

namespace {

constexpr const char* kPanelTag = "odemePNL";
// These two keys record that the first card and the first cash payment have taken place.
constexpr const char* kKrediAnahtari = "krediKart";
constexpr const char* kNakitAnahtari = "nakit";

// Whitespace alone gives an empty string.
std::string Kirp(std::string s) {
    const auto bas = s.find_first_not_of(" \t\r\n\v\f");
    if (bas == std::string::npos) return {};
    const auto son = s.find_last_not_of(" \t\r\n\v\f");
    return s.substr(bas, son - bas + 1);
}

// The screen's texts of a method come in with a short scale-up; rewinding puts them back out of view.
void YaziAnimBaslat(eng::GameObject* go, const std::string& tag) {
    if (!go) return;
    // Finishes an earlier run under the same tag, so two tweens never scale the text at once.
    eng::Tweens::Complete(tag);
    go->SetActive(true);
    go->transform().SetLocalScale(glm::vec3(0.8f));
    eng::DOScale(go, 1.0f, 0.3f).SetEase(eng::Ease::OutBack).SetId(tag);
}

void YaziAnimGeriSar(eng::GameObject* go, const std::string& tag) {
    if (!go) return;
    // Killed, not completed: the scale and visibility are set by hand right after.
    eng::Tweens::Kill(tag);
    go->transform().SetLocalScale(glm::vec3(1.0f));
    go->SetActive(false);
}

}  // namespace

// Rounds to whole cents, in double to keep the scaling by 100 accurate: 12.346 becomes 12.35.
float OdemePNL::KurusaYuvarla(float v) {
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * 100.0) / 100.0);
}

std::string OdemePNL::IkiOndalik(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

// Gives the shortest text that reads back as the same float: 0.5 stays "0.5", where IkiOndalik
// writes "0.50".
std::string OdemePNL::Sade(float v) {
    return fmt::format("{}", v);
}

void OdemePNL::Awake() {
    Resetle();
}

void OdemePNL::Kaydir(float y) {
    // A slide still running jumps to its end first, so opening and closing do not pull the panel
    // both ways.
    eng::Tweens::Complete(kPanelTag);
    if (auto* rt = GetComponent<eng::RectTransform>()) eng::DOAnchorPosY(*rt, y, 0.5f).SetId(kPanelTag);
}

void OdemePNL::OdemeAsamasinaGec(int32_t kiralamaBedeli) {
    odenecekDeger = KurusaYuvarla(static_cast<float>(kiralamaBedeli));
    const int r = eng::Random::Range(0, 2);
    bool nakit;
    // The first payment is by card and the next by cash, so the player meets both; after that r
    // decides. The keys are stored in preferences, so this order is not repeated in a later
    // session.
    if (!eng::Prefs::HasKey(kKrediAnahtari)) {
        eng::Prefs::SetString(kKrediAnahtari, "true");
        nakit = false;
    } else if (!eng::Prefs::HasKey(kNakitAnahtari)) {
        eng::Prefs::SetString(kNakitAnahtari, "true");
        nakit = true;
    } else {
        nakit = r == 1;
    }
    spdlog::info("Payment of {} by {}", Sade(odenecekDeger), nakit ? "cash" : "card");
    if (nakit)
        NakitOdemeAyarlari();
    else
        KrediKartiylaOdemeAyarlari();
    OdemePNLGoster();
    if (MusteriKontrol* mk = eng::FindObjectOfType<MusteriKontrol>(/*includeInactive=*/true))
        mk->SiradakiMusteriniOdemeAnimCalistir(nakit ? 1 : 0);
}

void OdemePNL::OdemePNLGoster() {
    Kaydir(0.0f);
}

// Method 0 is card and 1 is cash; isReset hides them all whatever the number.
void OdemePNL::OdemeYontemiGorunurYap(int no, bool isReset) {
    for (size_t i = 0; i < allOdemeYontemi.size(); ++i)
        if (eng::GameObject* go = allOdemeYontemi[i].get()) go->SetActive(!isReset && static_cast<int>(i) == no);
}

void OdemePNL::KrediKartiylaOdemeAyarlari() {
    OdemeYontemiGorunurYap(0, false);
    YaziAnimBaslat(krediPCYaziAnim.get(), "krediPCYaziAnim");
    if (eng::GameObject* l = pcOyunLogo.get()) l->SetActive(false);
    StartRoutine(KrediPCEkrandaGecikmeliBorcGoster());
}

eng::Routine OdemePNL::KrediPCEkrandaGecikmeliBorcGoster() {
    // Lets the 0.3 s scale-up of the texts finish before the amount appears.
    co_await eng::Wait(0.3f);
    widgets::SetText(PC_krediTotal_txt, "$" + Sade(odenecekDeger));
}

void OdemePNL::NakitOdemeAyarlari() {
    OdemeYontemiGorunurYap(1, false);
    YaziAnimBaslat(nakitPCYaziAnim.get(), "nakitPCYaziAnim");
    if (eng::GameObject* l = pcOyunLogo.get()) l->SetActive(false);
    StartRoutine(NakitPCEkrandaGecikmeliBorcGoster());
}

eng::Routine OdemePNL::NakitPCEkrandaGecikmeliBorcGoster() {
    ++toplamNakitOdeme;
    // Keeps the rent for the screen, since odenecekDeger is overwritten below.
    const float kira = odenecekDeger;
    // Whole notes above the rent, so at least 1 is due back. For a rent of 120, a draw of 143.7
    // gives 143; if it is the fifth cash payment and 0.25 is added, 143.25 is received and 23.25
    // is the change.
    float alinan = std::floor(eng::Random::Range(kira + 1.0f, kira + 50.0f));
    if (toplamNakitOdeme % 5 == 0) alinan += eng::Random::Range(0, 2) == 1 ? 0.5f : 0.25f;
    // From here on the amount to match is the change, not the rent. It is set before the first
    // wait, so buttons pressed during the reveal already compare with it.
    odenecekDeger = alinan - kira;
    spdlog::info("Cash received {}, change due {}", IkiOndalik(alinan), IkiOndalik(odenecekDeger));
    co_await eng::Wait(0.3f);
    widgets::SetText(nakitReceived_txt, IkiOndalik(alinan));
    co_await eng::Wait(0.2f);
    widgets::SetText(PC_nakitTotal_txt, "$" + IkiOndalik(kira));
    co_await eng::Wait(0.2f);
    widgets::SetText(nakitChange_txt, IkiOndalik(odenecekDeger));
    co_await eng::Wait(0.2f);
    // Only the text: change pressed before this moment stays counted.
    widgets::SetText(nakitGiving_txt, "<color=red>0.00</color>");
}

void OdemePNL::OdemeButonDegeri(std::string deger) {
    // Keys are appended as text, so the digits build up from left to right.
    posEkranDegeri += Kirp(std::move(deger));
    widgets::SetText(POS_total_txt, posEkranDegeri);
}

void OdemePNL::ClearBTN() {
    posEkranDegeri.clear();
    widgets::SetText(POS_total_txt, "");
}

void OdemePNL::POS_OKBTN() {
    // An exact text match, not a numeric one: for a rent of 120, typing "0120" is refused.
    if (posEkranDegeri != Sade(odenecekDeger)) {
        YanlisTutar();
        return;
    }
    OdemeKabul();
    if (TutorialKontrol* t = TutorialKontrol::Bul()) t->OdaninBosalmasiniBekleTutorial(true);
}

void OdemePNL::OdemeNakitButonDegeri(float deger) {
    // Rounded after each press so that float errors do not build up over many coins.
    tiklananNakitDegeri = KurusaYuvarla(tiklananNakitDegeri + deger);
    // Comparing two-decimal texts avoids testing floats for equality. Too much is as wrong as too
    // little: for 23.25, both 23.00 and 23.50 show red.
    const bool dogru = IkiOndalik(tiklananNakitDegeri) == IkiOndalik(odenecekDeger);
    widgets::SetText(nakitGiving_txt,
        std::string(dogru ? "<color=green>" : "<color=red>") + IkiOndalik(tiklananNakitDegeri) + "</color>");
}

void OdemePNL::CleanNakitBTN() {
    tiklananNakitDegeri = 0.0f;
    widgets::SetText(nakitGiving_txt, "<color=red>0.00</color>");
}

void OdemePNL::Nakit_OKBTN() {
    if (IkiOndalik(tiklananNakitDegeri) != IkiOndalik(odenecekDeger)) {
        YanlisTutar();
        return;
    }
    OdemeKabul();
}

// Shared end of both methods. PC_Kontrol sends the guest off before Resetle wipes the amounts, and
// the logo hidden when the payment began comes back last.
void OdemePNL::OdemeKabul() {
    Kaydir(kGizliY);
    if (PC_Kontrol* pc = eng::FindObjectOfType<PC_Kontrol>(/*includeInactive=*/true)) pc->MusteriyiOdayaGonder();
    Resetle();
    if (eng::GameObject* l = pcOyunLogo.get()) l->SetActive(true);
}

// Clears card and cash alike, so it need not know which was used; it also sets the starting state
// in Awake.
void OdemePNL::Resetle() {
    posEkranDegeri.clear();
    tiklananNakitDegeri = 0.0f;
    odenecekDeger = 0.0f;
    for (auto* l : {&POS_total_txt, &PC_krediTotal_txt, &PC_nakitTotal_txt, &nakitReceived_txt, &nakitChange_txt,
                    &nakitGiving_txt})
        widgets::SetText(*l, "");
    YaziAnimGeriSar(krediPCYaziAnim.get(), "krediPCYaziAnim");
    YaziAnimGeriSar(nakitPCYaziAnim.get(), "nakitPCYaziAnim");
    OdemeYontemiGorunurYap(0, true);
}

void OdemePNL::YanlisTutar() {
    if (yanlisTutarFunc.IsRunning()) return;  // OK again while the notice shows does not restart it
    yanlisTutarFunc = StartRoutine(YanlisTutariGoster());
}

eng::Routine OdemePNL::YanlisTutariGoster() {
    if (eng::GameObject* n = yanlisTutarInfo.get()) {
        // The previous showing left the notice at 1.5, so it must go back to 1 to grow again.
        n->transform().SetLocalScale(glm::vec3(1.0f));
        n->SetActive(true);
        eng::DOScale(n, 1.5f, 0.3f);
    }
    co_await eng::Wait(2.0f);
    // Fetched again because the object may have gone during the two seconds.
    if (eng::GameObject* n = yanlisTutarInfo.get()) n->SetActive(false);
    // Clears the handle that YanlisTutar tests, so the next wrong amount can show the notice.
    yanlisTutarFunc.Reset();
}

void OdemePNL::TiklamaGorunumu(eng::Ref<eng::Image> img) {
    eng::Image* i = img.get();
    if (!i) return;
    // The tag comes from the object's name, so images with the same name share one flash.
    const std::string tag = "img" + i->gameObject()->name;
    // Ends a flash still running before the grey is set, or that tween would go on changing the
    // colour.
    eng::Tweens::Complete(tag);
    i->color = eng::Color(0.5f, 0.5f, 0.5f, 1.0f);
    eng::DOColor(*i, eng::Color(1.0f), 0.5f).SetId(tag);
}

REGISTER_COMPONENT(OdemePNL, [](auto& f) {
    f.Field("allOdemeYontemi", &OdemePNL::allOdemeYontemi);
    f.Field("POS_total_txt", &OdemePNL::POS_total_txt);
    f.Field("PC_krediTotal_txt", &OdemePNL::PC_krediTotal_txt);
    f.Field("PC_nakitTotal_txt", &OdemePNL::PC_nakitTotal_txt);
    f.Field("nakitReceived_txt", &OdemePNL::nakitReceived_txt);
    f.Field("nakitChange_txt", &OdemePNL::nakitChange_txt);
    f.Field("nakitGiving_txt", &OdemePNL::nakitGiving_txt);
    f.Field("pcOyunLogo", &OdemePNL::pcOyunLogo);
    f.Field("krediPCYaziAnim", &OdemePNL::krediPCYaziAnim);
    f.Field("nakitPCYaziAnim", &OdemePNL::nakitPCYaziAnim);
    f.Field("yanlisTutarInfo", &OdemePNL::yanlisTutarInfo);
    f.Method("OdemeButonDegeri", &OdemePNL::OdemeButonDegeri);
    f.Method("ClearBTN", &OdemePNL::ClearBTN);
    f.Method("POS_OKBTN", &OdemePNL::POS_OKBTN);
    f.Method("OdemeNakitButonDegeri", &OdemePNL::OdemeNakitButonDegeri);
    f.Method("CleanNakitBTN", &OdemePNL::CleanNakitBTN);
    f.Method("Nakit_OKBTN", &OdemePNL::Nakit_OKBTN);
    f.Method("TiklamaGorunumu", &OdemePNL::TiklamaGorunumu);
});
