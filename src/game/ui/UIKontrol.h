#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"
#include "game/state/Records.h"
#include "game/ui/YildizPNL.h"

class Income;
class UrunBTN;
class odul;
namespace eng {
class InputField;
class RectTransform;
class Slider;
}

// The one HUD and panel controller of the game scene. Its operations are split over files by the
// feature they serve (UIKontrol_hud.cpp, UIKontrol_date.cpp, ...).
class UIKontrol : public eng::Component {
public:
    // ---- HUD counters and stars (scene data) ----
    eng::Ref<eng::Text> coin_txt;                    // parent: the coin badge
    eng::Ref<eng::Text> energi_txt;                  // parent: the energy badge
    eng::Ref<eng::Text> currentHotelYildiz_txt;      // pulses itself
    std::vector<eng::Ref<eng::Image>> allYildizBar;  // 5 bars, index 0 = first star
    eng::PrefabRef paraPrefab;                       // one coin of the coin burst
    eng::Ref<eng::GameObject> canvas;                // burst coins are created under it
    eng::Ref<eng::GameObject> yetersizYildizInfoPNL;
    eng::RoutineHandle yetersizYildizInfoFunc;
    YildizPNL yildizPNL;

    // ---- Date ----
    eng::Ref<eng::Text> tarih_txt;
    eng::Ref<eng::Text> nextDay_txt;

    // ---- Day end ----
    eng::Ref<eng::GameObject> gunSonuPNL;  // the end-of-day report

    // ---- Reception computer ----
    eng::Ref<eng::RectTransform> PC_PNL;  // x 0 shown, 2000 slid away
    eng::Ref<eng::GameObject> pcBTN;      // shown by scale 1, hidden by scale 0

    // ---- Room income panel ----
    eng::Ref<eng::GameObject> incomePNL;
    eng::Ref<eng::Text> incomePNLbaslik_txt;
    eng::Ref<Income> islemdekiIncome;
    // ---- Context buttons: room buying, doors, rubbish (scene data) ----
    eng::Ref<eng::GameObject> islemdekiKapi;  // the door the buttons act on
    eng::Ref<eng::GameObject> odaSatinAlBTN;
    eng::Ref<eng::Text> odaSatinAlBTNMiktar_txt;
    eng::Ref<eng::Text> odaSatinAlBTNyildiz_txt;
    eng::Ref<eng::GameObject> openBTN;  // never shown: doors open on approach
    eng::Ref<eng::GameObject> cleanBTN;
    eng::Ref<eng::GameObject> islemdekiCop;

    // Pulse tags.
    static constexpr const char* kCoinTag = "paraArttirmaAnim";
    static constexpr const char* kEnergyTag = "energiArttirmaAnim";
    static constexpr const char* kStarTag = "yildizArttirmaAnim";

    void Awake() override;
    bool wantsUpdate() const override { return false; }

    // Developer setting: a positive "hud-demo-coins" gives that many coins, with the burst, shortly
    // after the scene starts (to see the HUD animate in a screenshot or a scripted run).
    static constexpr const char* kDemoCoinsSetting = "hud-demo-coins";

    void CoinGoster(int32_t oncekiDeger, int32_t yeniDeger, bool isAnimasyonlu);
    void EnergiGoster(int32_t oncekiDeger, int32_t yeniDeger, bool isAnimasyonlu);
    void AnimasyonluYildizDegeri(int32_t oncekiDeger, int32_t yeniDeger, bool isAnimasyon);
    void YildizGoster(int32_t deger);
    void ParaEfektiOlustur(int32_t miktar);
    void YildizPNLBTN();
    // The star panel's close control.
    void YildizPNLKapat();
    void YetersizYildizInfoGoster();
    eng::Routine YetesizYildizPNLGoster();

    // ---- Room buying, doors and rubbish (UIKontrol_odalar.cpp) ----
    void OdaSatiAlBTN_Goster(eng::Transform& kapiTR);
    void OdaSatiAlBTN_Goster_Gizle();
    void OdaSatinAlBTN();
    void OpenBTN_Goster(eng::Transform& kapiTR);
    void OpenBTNClick();
    void OpenBTN_Gizle();
    void CleanBTN(eng::GameObject* islemdekiCop);
    void CleanBTNTikla();  // the clean button: acts on islemdekiCop
    void CleanBTNGoster(eng::GameObject* copOBJ);
    void CleanBTNGizle();
    // The door routine: open over 1 s, wait 3 s, close over 1 s, solid again 1 s later.
    eng::Routine KapiAcil(eng::GameObject* kapi, glm::vec3 acilma, glm::vec3 kapanma);
    static constexpr float kKapiDonusSuresi = 1.0f;
    static constexpr float kKapiAcikBekleme = 3.0f;

    // ---- Ordering context buttons and the insufficient-coins panel (UIKontrol_orders.cpp, _placing.cpp) ----
    void EsyayiGeriAlBTN_Goster();
    void EsyayiGeriAlBTN_Gizle();
    void KamyonuBosaltBTN();
    void KamyonuBosaltBTNGizle();
    void KutuyuBosaltBTNDown();
    void KutuyBosaltBTNGizle();
    // `urunBTN` (may be none) is remembered for the panel's advertisement button.
    void YetersizBakiyePNLGoster(UrunBTN* urunBTN, int32_t miktar);
    void SiparisBTN();

    // ---- Reward panels and gifts (UIKontrol_rewards.cpp) ----
    eng::Ref<eng::GameObject> odulEsyaPNL;          // first free item panel (reward 1)
    eng::Ref<eng::GameObject> odulEsyaPNL2;         // second free item panel (reward 2)
    eng::Ref<eng::GameObject> odulEsyaPNL_reklam;   // the ad gift panel (reward 3)
    int32_t pnlNo = 0;                              // gift pack on offer (3 or 4), for analytics
    eng::Ref<eng::GameObject> hediyeReklamBTN;      // shown by scale 1, hidden by scale 0
    eng::Ref<eng::Text> hediyeReklamBTN_saniye_txt;
    eng::RoutineHandle hediyeFunc;                  // the gift countdown; empty until one started
    eng::Ref<eng::GameObject> odulPanelReklamli;    // money reward by advertisement; scale 1 / 0
    eng::Ref<eng::GameObject> odulPanelBedava;      // free money reward; scale 1 / 0
    eng::Ref<eng::Text> reklamParaPNL_txt;
    eng::Ref<eng::Text> reklamParaPNLGelecekteki_txt;
    std::string paraRvTuru;                         // "car" or "safe": the reward object looked at
    eng::Ref<eng::GameObject> bakilanOdul;          // that object: the free claim takes it, not another
    static constexpr int32_t kBedavaPara = 500;
    static constexpr const char* kBedavaAnahtari = "odulBedavaAlindi";
    static constexpr const char* kKamyonOdulAnahtari = "paraKamyonuOdulu";

    void OdulEsyaPNLGoster();
    void OdulEsyaPNL2Goster();
    void OdulEsyaPNLClaimBTN(int32_t odulNo);
    void OdulEsyaPNL2ClaimBTN(int32_t odulNo);
    void OdulEsyaPNLGosterReklamli(int32_t odulReklamPNLNo);
    void HediyeReklamBTNGoster();
    void HediyeReklamBTN();
    void HediyeReklamBTNKapat();
    void OdulEsyaPNLReklamliClaimBTN();
    // The ad gift panel's close control.
    void OdulEsyaPNLReklamliKapat();
    // Called every frame while the view centre rests on a reward object.
    void OdulPaneliniGoster(odul* OdulTuru);
    void OdulPanelGizle();
    void OdulPNLReklamliClaimBTN();
    void OdulPNLBedavaClaimBTN();
    // The money reward: 150 at first, 25 more per claim, at most 500.
    int32_t GetKamyonParaOduluDegeri() const;
    void KamyonParaOdulunuArtir();
    // "Next prize $<a + 25>" below 500, else empty.
    static std::string SonrakiOdulYazisi(int32_t miktar);

    // ---- Hotel name and the congratulation pop-up (UIKontrol_name.cpp) ----
    static constexpr const char* kOtelAdiKey = "otelAdi";
    static constexpr const char* kPopUpYaziNoKey = "popUpYaziNo";
    static constexpr int kOtelAdiUzunlugu = 24;  // code points; the input field holds no more
    eng::Ref<eng::GameObject> otelAdiPNL;
    eng::Ref<eng::InputField> otelIsmi_txt;
    eng::Ref<eng::Text> otelAdi_txt;  // its scene text is the name until one is stored
    int32_t tebrikYaziPopUpNo = 0;
    std::vector<std::string> allTebrikPopUpYazi = TebrikYazilari();
    eng::Ref<eng::GameObject> tebriklerPopUpPNL;
    eng::Ref<eng::Text> tebriklerPopUpInfo_txt;
    void Start() override;
    void OtelAdiPNLGoster();
    void OtelAdiDegisimi();
    void OtelAdiPNLOKBTN();
    void OtelinAdiniGoster();
    // Shows the next congratulation text (the last one stays once the list is used up).
    void TebriklerPOPUPGoster();
    void TebriklerPOPUPKapat();
    static std::vector<std::string> TebrikYazilari();
    // The name as it is kept: spaces trimmed, at most kOtelAdiUzunlugu code points; empty when blank.
    static std::string OtelAdiTemizle(const std::string& ad);

    // ---- Ordering, truck, bag and placement (UIKontrol_orders.cpp, UIKontrol_placing.cpp) ----
    void YetersizEnergyPNLGoster(UrunBTN* urunBTN, int32_t miktar);
    // The insufficient-coins panel's advertisement button: closes the panel, then buys the remembered
    // product by advertisement when one is ready.
    void YetersizBakiyeReklamBTN();
    eng::Ref<UrunBTN> islemdekiUrunBTN;
    void KutuEfektiOlustur(int32_t miktar);
    // Clears the bag slot that shows `esyaID`.
    void CantaSlotunuTemizle(int32_t esyaID);
    void KutuyuBosaltBTNUp() {}
    // The close buttons of the insufficient-coins and insufficient-energy panels.
    void YetersizPanelleriKapat();
    void KamyonuBosaltBTNGoster();
    void KutuyBosaltBTNGoster();
    void CantaBTN();
    void CantayiKapat();
    void CantaButonTiklanirligi(bool deger) { cantadakiButonTiklanirligi = deger; }
    bool CantadakiButonTiklanirligi() const { return cantadakiButonTiklanirligi; }
    void YerlestirBTNGoster(bool isAciSliderGozuksunMu);
    void YerlestirBTNGizle();
    void YerlestirBTN();
    void YerlestirIPTALBTN();
    void EsyaAciBTN();
    void EsyaAciSlider();
    void EsyayiGeriAlBTN();
    void TuvaleteYerlestirInfoGoster();
    void TuvaleteYerlestirInfokapat();
    void EsyaUstuneYerlestirInfoGoster();
    void EsyaUstuneYerlestirInfokapat();
    static constexpr const char* kWcHintKey = "wcYerlestir";

    eng::Ref<eng::GameObject> yetersizBakiyePNL;
    eng::Ref<eng::Text> yetersizBakiyeMiktar_txt;
    eng::Ref<eng::GameObject> yetersizEnergyPNL;
    eng::Ref<eng::Text> yetersizEnergyMiktar_txt;
    eng::Ref<eng::GameObject> cantaPNL;
    eng::Ref<eng::GameObject> cantaGrafik;
    eng::PrefabRef kutuPrefab;
    eng::Ref<eng::GameObject> kamyonuBosaltBTN;
    eng::Ref<eng::GameObject> kutuyuBosaltBTN;
    bool cantadakiButonTiklanirligi = false;
    std::vector<eng::Ref<eng::GameObject>> yerlestir_and_slider;
    // Out of the way while a piece is being placed: the bag button takes no taps then, and the place
    // controls stand where it is.
    std::vector<eng::Ref<eng::GameObject>> placingHides;
    eng::Ref<eng::GameObject> esyaAciBTN;
    eng::Ref<eng::Slider> aciSlider;
    eng::Ref<eng::GameObject> esyayiGeriAlBTN;
    eng::Ref<eng::GameObject> tuvaleteYerlestirInfo;
    eng::Ref<eng::GameObject> esyaUstuYerlestirInfo;

    // Star level 1..5 of `deger` star points.
    int32_t GetYildizDegeri(int32_t deger) const;

    void TarihGoster(int32_t gun, int32_t ay, int32_t yil, int32_t nextDay, bool isANimasyonlu);

    // Day end: the date advances, facilities pay, the report opens.
    void NextDay();
    void SaatliNextDay();
    // Pop-up opening: scale 0.5, shown, scale to 1 over 0.3 s with the out-back easing.
    static void PanelAc(eng::GameObject* panel);

    // Reception computer screen.
    void PCBTN();
    void PCPanelGoster();
    void PCPanelKapat();
    void PCPanelGorunurlugu(bool deger);
    void LookAtPC_BTNGoster();
    void LookAtPC_BTNGizle();

    // Room income panel.
    void IncomePNLGoster(Income* inc);
    void IncomePNLGizle();
    void IncomePNLReklamBTN();
    void IslemdekiIncomeSureyibaslat(ODA& oda);

    // Pure rules, for the widgets and their tests.
    static int32_t StarLevel(int32_t deger, int32_t F);
    static std::array<float, 5> StarBarFills(int32_t deger, int32_t F);
    // Digits grouped by "," in threes ("12,345"), as the running counters show them.
    static std::string WithThousandsSeparators(int64_t deger);
    static std::string DateText(int32_t gun, int32_t ay, int32_t yil);

private:
    std::string otelAdiVarsayilan_;  // the label's scene text
    void GunSonuEylemler();
    eng::Routine ParaOlustur(int32_t miktar);
    eng::Routine KutuEfektOlustur(int32_t miktar);
    void KamyondakiEsyalariVer();
    eng::Routine DemoCoins(int32_t miktar);
    eng::Routine HediyeReklamBTNGorunurlugu();
    // Hides `panel` 1 s after its claim; the claim gives nothing more meanwhile.
    eng::Routine OdulEsyaPNLSakla(eng::GameObject* panel);
    bool OdulAlinabilirMi(eng::GameObject* panel) const;
    std::vector<eng::Ref<eng::GameObject>> kapanacakPaneller_;
    // Plain digits at once, or: wait, count with separators, end on plain digits, pulse `pulseTarget`.
    void ShowCounter(eng::Text* label, eng::GameObject* pulseTarget, const char* tag, int32_t onceki,
                     int32_t yeni, bool animasyonlu, float gecikme);
    int32_t F() const;
};
