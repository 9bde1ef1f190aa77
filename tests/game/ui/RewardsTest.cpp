// The reward panels and gifts over the game-state scene, with their panels built in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBuilder.h"
#include "game/rewards/RewardItemCards.h"
#include "game/rewards/odul.h"
#include "game/services/Analitik.h"
#include "game/services/SDKManager.h"
#include "game/state/StateFixture.h"

using namespace statetest;

namespace {

// Catalog entry i has id 1000 + i, so a reward that used positions as ids would show.
class RewardsTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        SDKManager::ResetForTests();
        // Set before the scene is built, so reports made during the start also land in the fake.
        Analitik::SetServiceForTests(&analitik);
    }
    void TearDown() override {
        StateFixture::TearDown();
        // The static service points at a member of this fixture, so it is cleared before that
        // member is gone, but after the scene that may still report to it.
        Analitik::SetServiceForTests(nullptr);
        SDKManager::ResetForTests();
    }

    // Builds the panels inside the callback given to Baslat, then fills the catalog and runs one
    // frame. Each fixture test calls it first, because `ui`, `dc` and `katalog` are used right
    // after it.
    void Kur() {
        Baslat(4, [this](UIKontrol& u) {
            eng::Scene& s = engine->scene();
            s.CreateGameObject("Analitik")->AddComponent<Analitik>();
            eng::GameObject* canvas = eng::UI::CreateCanvas("Rewards");
            auto* T = &canvas->transform();
            // Makes a 400 by 300 panel in the centre of the canvas. `acik` sets the active flag,
            // which is how the three item panels are hidden and shown.
            auto panel = [&](const char* ad, bool acik) {
                eng::GameObject* p =
                    eng::UI::CreatePanel(T, ad, eng::Anchors::Center({0, 0}, {400, 300}), eng::Colors::white)
                        ->gameObject();
                p->SetActive(acik);
                return p;
            };
            u.odulEsyaPNL = panel("odulEsyaPNL", false);
            u.odulEsyaPNL2 = panel("odulEsyaPNL2", false);
            u.odulEsyaPNL_reklam = panel("odulEsyaPNL_reklam", false);
            // The gift button and the money panels stay active and are hidden by a scale of 0, so
            // they need a different starting state from the item panels.
            auto olcekli = [&](const char* ad) {
                eng::GameObject* p = panel(ad, true);
                p->transform().SetLocalScale(glm::vec3(0.0f));
                return p;
            };
            u.hediyeReklamBTN = olcekli("hediyeReklamBTN");
            u.hediyeReklamBTN_saniye_txt = eng::UI::CreateText(&u.hediyeReklamBTN->transform(),
                                                               "hediyeReklamBTN_saniye_txt", "", 30,
                                                               eng::Anchors::Stretch());
            u.odulPanelReklamli = olcekli("odulPanelReklamli");
            u.odulPanelBedava = olcekli("odulPanelBedava");
            u.reklamParaPNL_txt = eng::UI::CreateText(T, "reklamParaPNL_txt", "", 30, eng::Anchors::Stretch());
            u.reklamParaPNLGelecekteki_txt =
                eng::UI::CreateText(T, "reklamParaPNLGelecekteki_txt", "", 30, eng::Anchors::Stretch());
        });
        // The highest place used by a reward here is 78, so 80 entries cover them all.
        katalog->allEsya.resize(80);
        for (size_t i = 0; i < katalog->allEsya.size(); ++i) {
            katalog->allEsya[i].esyaID = 1000 + static_cast<int32_t>(i);
            katalog->allEsya[i].adi = "Item " + std::to_string(i);
            // Each entry gets a sprite of its own, so comparing pointers tells which entry a card
            // shows.
            katalog->allEsya[i].grafik = std::make_shared<eng::Sprite>();
        }
        engine->Step(1.0f / 60.0f);
        analitik.events.clear();  // the start-up's own
    }

    // Turns catalog places into the ids given in Kur: {26, 41} becomes {1026, 1041}.
    std::vector<int32_t> Ids(std::initializer_list<int32_t> sira) const {
        std::vector<int32_t> v;
        for (int32_t k : sira) v.push_back(1000 + k);
        return v;
    }

    // Puts a reward object with the tag and the kind into the scene. The scene owns it, so the
    // returned pointer is good only until the object is destroyed.
    odul* OdulNesnesi(odul::Tur tur) {
        eng::Scene& s = engine->scene();
        s.BeginBuild();
        eng::GameObject* go = s.CreateGameObject(tur == odul::Tur::car ? "MoneyTruck" : "MoneySafe");
        go->tag = "odul";
        odul* o = go->AddComponent<odul>();
        o->odulTuru = tur;
        s.EndBuild();
        return o;
    }

    // Names only, in the order they were reported; the parameters are left out, so a comparison
    // checks the order and the number of reports.
    std::vector<std::string> Olaylar() const {
        std::vector<std::string> v;
        for (const auto& e : analitik.events) v.push_back(e.name);
        return v;
    }

    // Looks at the scale alone, so it suits the gift button and the money panels. The item panels
    // are checked with activeSelf instead.
    static bool Gorunur(const eng::Ref<eng::GameObject>& go) { return go->transform().localScale().x > 0.0f; }

    FakeAnalyticsService analitik;
};

TEST_F(RewardsTest, FreeItemRewardsGoIntoTheBagInOrderWithoutAnOrderAndOnlyOnce) {
    Kur();
    struct Case {
        int32_t odulNo;
        bool ikinciPanel;
        std::vector<int32_t> sira;
    };
    // Catalog places, not ids. Reward 1 is not in ascending order, so a bag that sorted its items
    // would fail.
    const Case cases[] = {{1, false, {26, 43, 41, 61, 57, 71, 78}}, {2, true, {0, 41}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.odulNo);
        dc->playerVeri.allCantaEsyaID.clear();
        dc->playerVeri.allCantaEsyaOrderID.clear();
        eng::GameObject* panel = c.ikinciPanel ? ui->odulEsyaPNL2.get() : ui->odulEsyaPNL.get();
        c.ikinciPanel ? ui->OdulEsyaPNL2Goster() : ui->OdulEsyaPNLGoster();
        ASSERT_TRUE(panel->activeSelf());
        engine->Advance(0.5f);
        EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
        for (int tap = 0; tap < 2; ++tap)  // a second tap before the panel goes gives nothing more
            c.ikinciPanel ? ui->OdulEsyaPNL2ClaimBTN(c.odulNo) : ui->OdulEsyaPNLClaimBTN(c.odulNo);
        std::vector<int32_t> beklenen;
        for (int32_t k : c.sira) beklenen.push_back(1000 + k);
        EXPECT_EQ(dc->playerVeri.allCantaEsyaID, beklenen);
        // Each item gets an entry in this parallel list, and -1 marks that no order brought it.
        // The two lists must stay the same length.
        EXPECT_EQ(dc->playerVeri.allCantaEsyaOrderID, std::vector<int32_t>(c.sira.size(), -1));
        // The waits of 0.9 s and 0.2 s fall on either side of the one second for which the panel
        // stays.
        engine->Advance(0.9f);
        EXPECT_TRUE(panel->activeSelf()) << "the panel stays for a second";
        engine->Advance(0.2f);
        EXPECT_FALSE(panel->activeSelf());
    }
    // The bag was emptied before the second case, so the saved file holds only reward 2: places 0
    // and 41 give 1000 and 1041. This also shows that a claim reaches the disk without a separate
    // save.
    const std::string kayit = ReadText(PlayerYolu());
    EXPECT_NE(kayit.find("\"allCantaEsyaID\":[1000,1041]"), std::string::npos) << kayit;
}

TEST_F(RewardsTest, UnknownRewardsAndMissingCatalogEntriesGiveNothing) {
    Kur();
    for (int32_t no : {0, 4, -1, 99}) dc->OdulEsyaPNLEsyalariAl(no);
    EXPECT_TRUE(dc->playerVeri.allCantaEsyaID.empty());
    // With 42 entries the last valid place is 41, so reward 1 keeps 26 and 41 and skips 43, 61,
    // 57, 71 and 78. One missing entry must not stop the ones after it.
    katalog->allEsya.resize(42);  // positions 43 and up are gone
    dc->OdulEsyaPNLEsyalariAl(1);
    EXPECT_EQ(dc->playerVeri.allCantaEsyaID, Ids({26, 41}));
}

TEST_F(RewardsTest, ItemCardsShowTheRewardsPicturesAndNames) {
    Kur();
    eng::Scene& s = engine->scene();
    s.BeginBuild();
    eng::GameObject* panel = s.CreateGameObject("Panel");
    // Kept inactive while it is built, because the cards are filled when the panel becomes active
    // and need `rewardNo` and the three lists by then.
    panel->SetActive(false);
    auto* kartlar = panel->AddComponent<RewardItemCards>();
    kartlar->rewardNo = 2;
    // One card more than reward 2 has items, to see that a spare card is hidden instead of keeping
    // old content.
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* kart = s.CreateGameObject("Card_" + std::to_string(i), &panel->transform());
        kartlar->cards.emplace_back(kart);
        kartlar->pictures.emplace_back(kart->AddComponent<eng::Image>());
        eng::GameObject* ad = s.CreateGameObject("Name", &kart->transform());
        kartlar->names.emplace_back(ad->AddComponent<eng::Text>());
    }
    s.EndBuild();
    panel->SetActive(true);
    EXPECT_EQ(kartlar->pictures[0]->sprite, katalog->allEsya[0].grafik);
    EXPECT_EQ(kartlar->names[0]->text, "Item 0");
    EXPECT_EQ(kartlar->pictures[1]->sprite, katalog->allEsya[41].grafik);
    EXPECT_EQ(kartlar->names[1]->text, "Item 41");
    EXPECT_FALSE(kartlar->cards[2]->activeSelf()) << "reward 2 has two items";
}

// The gift button's label, and whether it is shown, second by second.
struct Tik {
    std::string etiket;
    bool gorunur;
};

TEST_F(RewardsTest, GiftButtonCountsDownPastTheFullMinutesAndGoesAt176Seconds) {
    Kur();
    ui->OdulEsyaPNLGosterReklamli(3);
    // The number is kept because the claim button passes none; the claim uses it to name its
    // report.
    EXPECT_EQ(ui->pnlNo, 3);
    EXPECT_TRUE(ui->odulEsyaPNL_reklam->activeSelf());
    // Half a second puts each reading midway between two ticks, so small rounding in the time
    // steps cannot move a reading to the next label.
    engine->Advance(0.5f);  // between ticks from here on
    std::vector<Tik> t;     // t[i]: at i + 0.5 s
    for (int i = 0; i < 180; ++i) {
        t.push_back({ui->hediyeReklamBTN_saniye_txt->text, Gorunur(ui->hediyeReklamBTN)});
        engine->Advance(1.0f);
    }
    // The label starts at 178 seconds and skips the full minutes. After 57 ticks it is 121 s, or
    // 02:01, and the next tick goes straight to 01:59. At 117 it passes from 01:01 to 00:59. The
    // two skipped values are why 00:00 comes after 176 ticks and not 178.
    const std::pair<int, const char*> cases[] = {{0, "02:58"},   {56, "02:02"},  {57, "02:01"}, {58, "01:59"},
                                                 {116, "01:01"}, {117, "00:59"}, {175, "00:01"}, {176, "00:00"},
                                                 {179, "00:00"}};
    for (auto [i, etiket] : cases) EXPECT_EQ(t[i].etiket, etiket) << i;
    // While the button is visible it must not show a full minute, nor the zero at which it goes.
    for (int i = 0; i < 176; ++i) {
        EXPECT_TRUE(t[i].gorunur) << i;
        for (const char* asla : {"02:59", "02:00", "01:00", "00:00"}) EXPECT_NE(t[i].etiket, asla) << i;
    }
    for (int i = 176; i < 180; ++i) EXPECT_FALSE(t[i].gorunur) << i;
}

TEST_F(RewardsTest, ReopeningFromTheGiftButtonKeepsTheCountdownAndTheNextRoomRestartsIt) {
    Kur();
    ui->OdulEsyaPNLGosterReklamli(3);
    // Ten ticks have passed, and the 0.2 s keeps the next readings away from a tick.
    engine->Advance(10.2f);
    ui->OdulEsyaPNLReklamliKapat();
    EXPECT_FALSE(ui->odulEsyaPNL_reklam->activeSelf());
    EXPECT_TRUE(Gorunur(ui->hediyeReklamBTN)) << "declining keeps the gift button";
    ui->HediyeReklamBTN();
    EXPECT_TRUE(ui->odulEsyaPNL_reklam->activeSelf());
    // Reopening starts the growth again from half size, as a first opening does.
    EXPECT_FLOAT_EQ(ui->odulEsyaPNL_reklam->transform().localScale().x, 0.5f);
    engine->Advance(0.5f);
    EXPECT_FLOAT_EQ(ui->odulEsyaPNL_reklam->transform().localScale().x, 1.0f);
    // 10.7 s in all means ten ticks, so 178 - 10 = 168 s, which is 02:48. Closing and reopening
    // took nothing off and added nothing.
    EXPECT_EQ(ui->hediyeReklamBTN_saniye_txt->text, "02:48");

    ui->OdulEsyaPNLGosterReklamli(4);  // the next room
    EXPECT_EQ(ui->pnlNo, 4);
    // A new pack starts the label again at once, without waiting for a tick.
    EXPECT_EQ(ui->hediyeReklamBTN_saniye_txt->text, "02:58");
    engine->Advance(170.5f);
    // After 170 ticks the label has passed both skipped minutes: 178 - 170 - 2 = 6. If the first
    // pack's countdown were still running too, it would be lower.
    EXPECT_EQ(ui->hediyeReklamBTN_saniye_txt->text, "00:06") << "one countdown, not two";
    EXPECT_TRUE(Gorunur(ui->hediyeReklamBTN));
}

TEST_F(RewardsTest, AdGiftClaimGivesItsItemsEvenWhenTheAdIsClosedEarly) {
    Kur();
    struct Case {
        int32_t pnlNo;
        bool erkenKapatildi;
        const char* olay;
    };
    for (const Case& c : {Case{3, true, "room3_gift_pack"}, Case{4, false, "room4_gift_pack"}}) {
        SCOPED_TRACE(c.olay);
        dc->playerVeri.allCantaEsyaID.clear();
        dc->playerVeri.allCantaEsyaOrderID.clear();
        analitik.events.clear();
        // Makes the next show end before its reward; the zero in the second case lets the
        // advertisement play to its end.
        SDKManager::closeNextShowsEarly = c.erkenKapatildi ? 1 : 0;
        const int32_t coin = dc->playerVeri.coin;
        ui->OdulEsyaPNLGosterReklamli(c.pnlNo);
        engine->Advance(0.5f);
        ui->OdulEsyaPNLReklamliClaimBTN();
        ui->OdulEsyaPNLReklamliClaimBTN();  // not twice
        // The counter runs on across the cases, so one show for each gives 1 and then 2. A second
        // tap that opened another advertisement would raise it further.
        EXPECT_EQ(SDKManager::shownCount, c.erkenKapatildi ? 1 : 2);
        // Packs 3 and 4 hold the same items; only the name of the report differs.
        EXPECT_EQ(dc->playerVeri.allCantaEsyaID, Ids({0, 41}));
        EXPECT_EQ(dc->playerVeri.allCantaEsyaOrderID, std::vector<int32_t>(2, -1));
        EXPECT_EQ(dc->playerVeri.coin, coin) << "no coins";
        EXPECT_FALSE(Gorunur(ui->hediyeReklamBTN));
        std::vector<std::string> beklenen;
        // The advertisement's own report is made only when it was watched to the end, and it comes
        // before the pack's. The pack's report is made in both cases.
        if (!c.erkenKapatildi) beklenen.push_back("odullu_reklam");
        beklenen.push_back(c.olay);
        EXPECT_EQ(Olaylar(), beklenen);
        engine->Advance(1.1f);
        EXPECT_FALSE(ui->odulEsyaPNL_reklam->activeSelf()) << "a claimed pack closes";
    }
}

TEST_F(RewardsTest, AdClaimsWithoutAReadyAdDoNothing) {
    Kur();
    SDKManager::adReady = false;
    OdulNesnesi(odul::Tur::safe);
    // With the free reward marked as taken, the money panel shown is the one that needs an
    // advertisement.
    eng::Prefs::SetString(UIKontrol::kBedavaAnahtari, "true");
    ui->OdulEsyaPNLGosterReklamli(3);
    ui->OdulPaneliniGoster(eng::FindWithTag("odul")->GetComponent<odul>());
    const int32_t coin = dc->playerVeri.coin;
    ui->OdulEsyaPNLReklamliClaimBTN();
    ui->OdulPNLReklamliClaimBTN();
    // Longer than the one second after which a claimed panel closes, so a claim wrongly accepted
    // would show by now.
    engine->Advance(2.0f);
    EXPECT_TRUE(dc->playerVeri.allCantaEsyaID.empty());
    EXPECT_EQ(dc->playerVeri.coin, coin);
    EXPECT_TRUE(ui->odulEsyaPNL_reklam->activeSelf());
    EXPECT_TRUE(Gorunur(ui->hediyeReklamBTN));
    EXPECT_TRUE(Gorunur(ui->odulPanelReklamli));
    EXPECT_NE(eng::FindWithTag("odul"), nullptr);
    // The key is still absent, so the failed claim did not raise the amount either.
    EXPECT_FALSE(eng::Prefs::HasKey(UIKontrol::kKamyonOdulAnahtari));
    EXPECT_EQ(SDKManager::shownCount, 0);
    EXPECT_TRUE(analitik.events.empty());
    // The offer can be tried again once an advertisement is ready.
    SDKManager::adReady = true;
    // The panel is still open from before, so the claim works without showing it again.
    ui->OdulEsyaPNLReklamliClaimBTN();
    EXPECT_EQ(dc->playerVeri.allCantaEsyaID, Ids({0, 41}));
}

TEST(RewardTexts, NextPrizeUntilTheTop) {
    // The next prize is 25 more than the amount, and the test for the top is made on the amount
    // itself: 499 still gives 524, while 500 and above give an empty text.
    const std::pair<int32_t, const char*> cases[] = {
        {150, "Next prize $175"}, {475, "Next prize $500"}, {499, "Next prize $524"}, {500, ""}, {525, ""}};
    for (auto [a, s] : cases) EXPECT_EQ(UIKontrol::SonrakiOdulYazisi(a), s) << a;
}

TEST_F(RewardsTest, MoneyPanelShowsTheAmountAndTheNextOne) {
    Kur();
    eng::Prefs::SetString(UIKontrol::kBedavaAnahtari, "true");
    struct Case {
        int32_t kayitli;  // -1: not stored
        odul::Tur tur;
        const char *miktar, *sonraki, *adi;
    };
    const Case cases[] = {{-1, odul::Tur::car, "$150", "Next prize $175", "car"},
                          {475, odul::Tur::safe, "$475", "Next prize $500", "safe"},
                          {500, odul::Tur::car, "$500", "", "car"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.miktar);
        // For -1 nothing is written, so the first case checks the amount used when no key exists,
        // which is 150.
        if (c.kayitli >= 0) eng::Prefs::SetInt(UIKontrol::kKamyonOdulAnahtari, c.kayitli);
        odul* o = OdulNesnesi(c.tur);
        ui->OdulPaneliniGoster(o);
        EXPECT_TRUE(Gorunur(ui->odulPanelReklamli));
        EXPECT_FALSE(Gorunur(ui->odulPanelBedava));
        EXPECT_EQ(ui->reklamParaPNL_txt->text, c.miktar);
        EXPECT_EQ(ui->reklamParaPNLGelecekteki_txt->text, c.sonraki);
        // The kind shown is kept as text, because the claim builds the report name from it.
        EXPECT_EQ(ui->paraRvTuru, c.adi);
        ui->OdulPanelGizle();
        EXPECT_FALSE(Gorunur(ui->odulPanelReklamli));
        // Each case makes its own reward object, so the old one is destroyed, and the step lets
        // that take effect.
        eng::Destroy(o->gameObject());
        engine->Step(1.0f / 60.0f);
    }
}

TEST_F(RewardsTest, MoneyClaimPaysThroughTheAdRemovesTheRewardObjectsAndRaisesTheAmount) {
    Kur();
    eng::Prefs::SetString(UIKontrol::kBedavaAnahtari, "true");
    struct Case {
        int32_t miktar, sonraki;
        odul::Tur tur;
        const char* adi;
    };
    // The second case builds on the first: its 175 is the amount left by the claim of 150. The
    // cases cannot be reordered or run alone.
    const Case cases[] = {{150, 175, odul::Tur::car, "car_cash_150"},
                          {175, 200, odul::Tur::safe, "safe_cash_175"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adi);
        analitik.events.clear();
        OdulNesnesi(c.tur);
        // The lookup by tag must give the object made first, since the expected name uses the kind
        // of that one.
        OdulNesnesi(odul::Tur::safe);  // every reward object goes
        const int32_t coin = dc->playerVeri.coin;
        const int32_t reklamGeliri = dc->raporGunSonu.ads;
        ui->OdulPaneliniGoster(eng::FindWithTag("odul")->GetComponent<odul>());
        ui->OdulPNLReklamliClaimBTN();
        EXPECT_EQ(dc->playerVeri.coin, coin + c.miktar);
        // The payment is also counted as advertisement income in the end-of-day report, by the
        // same amount as the coins.
        EXPECT_EQ(dc->raporGunSonu.ads, reklamGeliri + c.miktar);
        // The name joins the kind and the amount paid, not the raised one: car and 150 give
        // car_cash_150.
        EXPECT_EQ(SDKManager::odulunAdi, c.adi);
        EXPECT_EQ(Olaylar(), (std::vector<std::string>{"odullu_reklam", c.adi}));
        EXPECT_FALSE(Gorunur(ui->odulPanelReklamli));
        // The lookup no longer finds the objects right after the claim, although they are gone
        // from the scene only after the next step, which the check below it covers.
        EXPECT_EQ(eng::FindWithTag("odul"), nullptr) << "not offered again in the same frame";
        engine->Step(1.0f / 60.0f);
        EXPECT_TRUE(eng::FindObjectsOfType<odul>(true).empty());
        EXPECT_EQ(ui->GetKamyonParaOduluDegeri(), c.sonraki);
    }
    // An advertisement closed early pays nothing now; the amount still rises, and the coins stay
    // pending for the next advertisement that pays.
    SDKManager::closeNextShowsEarly = 1;
    OdulNesnesi(odul::Tur::car);
    ui->OdulPaneliniGoster(eng::FindWithTag("odul")->GetComponent<odul>());
    const int32_t coin = dc->playerVeri.coin;
    ui->OdulPNLReklamliClaimBTN();
    EXPECT_EQ(dc->playerVeri.coin, coin);
    // Two paid claims brought the amount to 200, so this one raises it to 225 while the unpaid 200
    // stays in SDKManager.
    EXPECT_EQ(ui->GetKamyonParaOduluDegeri(), 225);
    EXPECT_EQ(SDKManager::odulluReklamParaDegeri, 200);
}

TEST_F(RewardsTest, MoneyAmountRisesBy25UpTo500) {
    Kur();
    std::vector<int32_t> v;
    // Reading i is 150 + 25 * i, so reading 13 is 475 and reading 14 is 500. Reading 15 shows that
    // a further raise stays at 500.
    for (int i = 0; i < 16; ++i) {
        v.push_back(ui->GetKamyonParaOduluDegeri());
        ui->KamyonParaOdulunuArtir();
    }
    EXPECT_EQ(v.front(), 150);
    EXPECT_EQ(v[13], 475);
    EXPECT_EQ(v[14], 500);
    EXPECT_EQ(v[15], 500);
}

TEST_F(RewardsTest, FirstRewardObjectIsFreeAndPays500Once) {
    Kur();
    // No key is stored in this test, which is what makes the first reward free.
    OdulNesnesi(odul::Tur::car);
    ui->OdulPaneliniGoster(eng::FindWithTag("odul")->GetComponent<odul>());
    EXPECT_TRUE(Gorunur(ui->odulPanelBedava));
    EXPECT_FALSE(Gorunur(ui->odulPanelReklamli));
    const int32_t coin = dc->playerVeri.coin;
    ui->OdulPNLBedavaClaimBTN();
    EXPECT_EQ(dc->playerVeri.coin, coin + 500);
    EXPECT_EQ(eng::Prefs::GetString(UIKontrol::kBedavaAnahtari), "true");
    EXPECT_FALSE(Gorunur(ui->odulPanelBedava));
    EXPECT_EQ(SDKManager::shownCount, 0) << "no advertisement";
    EXPECT_EQ(ui->GetKamyonParaOduluDegeri(), 150) << "the paid amount does not move";
    engine->Step(1.0f / 60.0f);
    EXPECT_TRUE(eng::FindObjectsOfType<odul>(true).empty());
    const std::string kayit = ReadText(PlayerYolu());
    // The comma ends the number in the search text; without it 750 would also match a saved 7500.
    EXPECT_NE(kayit.find("\"coin\":" + std::to_string(coin + 500) + ","), std::string::npos) << kayit;

    // The key written by the claim above now decides the panel, whatever the kind of the object.
    OdulNesnesi(odul::Tur::safe);
    ui->OdulPaneliniGoster(eng::FindWithTag("odul")->GetComponent<odul>());
    EXPECT_FALSE(Gorunur(ui->odulPanelBedava));
    EXPECT_TRUE(Gorunur(ui->odulPanelReklamli)) << "later ones pay for an advertisement";
}

}  // namespace
