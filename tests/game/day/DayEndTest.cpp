/*
 * Checks what the player sees when a day ends: the report with its sums and the gift that follows
 * a fixed rotation. Kur builds the panels, the catalog and a clock that runs a game minute per
 * frame, and GunuBitir steps it until the day number goes up. That day change fills and opens both
 * panels, which read the day's amounts from dc->raporGunSonu and the gift from the catalog.
 * Yeniden replaces the engine to show what is kept in the preferences and the save file.
 */
#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "engine/ui/UIBuilder.h"
#include "game/day/GunSonuPNL.h"
#include "game/day/SaatKontrol.h"
#include "game/state/StateFixture.h"

using namespace statetest;

namespace {

// The report panel, the gift panel and a fast clock over the state fixture; the catalog is widened so
// every index of the gift rotation names an item (entry i has id 1000 + i, to tell ids from indices).
class DayEndTest : public StateFixture {
protected:
    void Kur() {
        Baslat(2, [this](UIKontrol& u) {
            eng::GameObject* canvas = eng::UI::CreateCanvas("HUD");
            auto* T = &canvas->transform();
            eng::GameObject* rp = eng::UI::CreatePanel(T, "GunSonuPNL", eng::Anchors::Stretch(), eng::Colors::white)
                                      ->gameObject();
            // Both panels start closed, so an open one later on is the work of the day end.
            rp->SetActive(false);
            rapor = rp->AddComponent<GunSonuPNL>();
            auto* R = &rp->transform();
            // Each field gets a text of its own, so an amount written to the wrong field shows up
            // in the checks.
            for (eng::Ref<eng::Text>* t : {&rapor->room_txt, &rapor->pool_txt, &rapor->arcade_txt, &rapor->gym_txt,
                                           &rapor->basketball_txt, &rapor->volleyball_txt, &rapor->adr_txt,
                                           &rapor->gider_txt, &rapor->kar_txt})
                *t = eng::UI::CreateText(R, "t", "", 30, eng::Anchors::Stretch());
            u.gunSonuPNL = rp;
            eng::GameObject* hp = eng::UI::CreatePanel(T, "GunSonuOdulPNL", eng::Anchors::Stretch(), eng::Colors::white)
                                      ->gameObject();
            hp->SetActive(false);
            hediye = hp->AddComponent<GunSonuOdulPNL>();
            hediye->baslik_txt = eng::UI::CreateText(&hp->transform(), "baslik_txt", "", 30, eng::Anchors::Stretch());
            hediye->hediyeGrafikYeri = eng::UI::CreatePanel(&hp->transform(), "g", eng::Anchors::Stretch(),
                                                            eng::Colors::white);
        });
        // The highest index in the rotation is 78, so 80 entries cover it. Each entry gets its own
        // sprite, and comparing the sprite pointers then tells which entry was picked.
        katalog->allEsya.resize(80);
        for (size_t i = 0; i < katalog->allEsya.size(); ++i) {
            katalog->allEsya[i].esyaID = 1000 + static_cast<int32_t>(i);
            katalog->allEsya[i].grafik = std::make_shared<eng::Sprite>();
        }
        eng::Scene& s = engine->scene();
        s.BeginBuild();
        saat = s.CreateGameObject("SaatKontrol")->AddComponent<SaatKontrol>();
        saat->saniyeBirimi = 0.001f;  // a game minute per frame
        saat->gunSonuOdulPNL = hediye->gameObject();
        s.EndBuild();
        engine->Step(1.0f / 60.0f);
    }

    // Runs the clock to the next midnight.
    void GunuBitir() {
        const int32_t gun = dc->playerVeri.nextDayGun;
        // A day takes at most 1380 frames at this speed, so the bound of 2000 makes a stuck clock
        // fail the check below instead of looping for ever. The loop stops on the frame in which
        // the day changes.
        for (int i = 0; i < 2000 && dc->playerVeri.nextDayGun == gun; ++i) engine->Step(1.0f / 60.0f);
        ASSERT_EQ(dc->playerVeri.nextDayGun, gun + 1);
    }

    // The old engine is destroyed before the new one is made, so the two do not exist side by
    // side. The fixture's pointers are stale until Kur sets them again, and a test must not keep
    // its own across this call.
    void Yeniden() {
        engine.reset();
        engine = std::make_unique<eng::Engine>();
        Kur();
    }

    GunSonuPNL* rapor = nullptr;
    GunSonuOdulPNL* hediye = nullptr;
    SaatKontrol* saat = nullptr;
};

TEST(DayEndProfitText, SignOnlyWhenNotZero) {
    // The smallest int32 has no positive counterpart in 32 bits, so the text has to be made
    // without negating it in that type.
    const std::pair<int32_t, const char*> cases[] = {
        {120, "+$120"}, {-80, "-$80"}, {0, "$0"}, {INT32_MIN, "-$2147483648"}};
    for (auto [kar, s] : cases) EXPECT_EQ(GunSonuPNL::KarYazisi(kar), s);
}

TEST_F(DayEndTest, ReportShowsTheDaySinceTheLastReportAndOneDayOfFacilities) {
    Kur();
    struct Case {
        int32_t kira, harcama, reklam;
        bool havuz;
        const char *oda, *gider, *pool, *ads, *kar;
    };
    // Profit is rent plus ads plus facilities minus expenses: 300 + 40 + 50 - 25 = 365 in the
    // third row, 120 - 200 = -80 in the first.
    const Case cases[] = {
        {120, 200, 0, false, "+$120", "$200", "+$0", "+$0", "-$80"},
        {0, 0, 0, false, "+$0", "$0", "+$0", "+$0", "$0"},
        {300, 25, 40, true, "+$300", "$25", "+$50", "+$40", "+$365"},
        {0, 0, 0, true, "+$0", "$0", "+$50", "+$0", "+$50"},  // the pool still pays one day, not two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kar);
        // The preference stays set for the rows that follow, so the pool is owned in the last row
        // as well.
        if (c.havuz) eng::Prefs::SetString("pool", "true");
        // Added on top of what is there, as in play. The sums match the row because the day end
        // before it set these amounts back to 0.
        dc->raporGunSonu.odaKiralama += c.kira;
        dc->raporGunSonu.gider += c.harcama;
        dc->raporGunSonu.ads += c.reklam;
        GunuBitir();
        EXPECT_TRUE(rapor->gameObject()->activeSelf());
        EXPECT_EQ(rapor->room_txt->text, c.oda);
        EXPECT_EQ(rapor->gider_txt->text, c.gider);
        EXPECT_EQ(rapor->pool_txt->text, c.pool);
        EXPECT_EQ(rapor->adr_txt->text, c.ads);
        EXPECT_EQ(rapor->kar_txt->text, c.kar);
        EXPECT_EQ(rapor->gym_txt->text, "+$0");
        EXPECT_EQ(dc->raporGunSonu.odaKiralama, 0);
        EXPECT_EQ(dc->raporGunSonu.gider, 0);
        EXPECT_EQ(dc->raporGunSonu.ads, 0);
        rapor->KapatBTN();
        EXPECT_FALSE(rapor->gameObject()->activeSelf());
    }
}

TEST_F(DayEndTest, SpendingCoinsCountsAsTheDaysExpense) {
    Kur();
    // The 500 coming in this way are not part of the report, while the 200 going out are its
    // expense. With the rent of 120 the profit is 120 - 200 = -80.
    dc->ParaDegisimi(500, false);
    dc->ParaDegisimi(-200, false);
    dc->raporGunSonu.odaKiralama += 120;
    GunuBitir();
    EXPECT_EQ(rapor->gider_txt->text, "$200");
    EXPECT_EQ(rapor->kar_txt->text, "-$80");
}

TEST_F(DayEndTest, GiftRotationRunsThroughFifteenAndContinuesAfterARestart) {
    Kur();
    // The entries are indices into the catalog, not item ids. 17 days go once round and two
    // further, so at k = 15 the rotation is back at 50.
    const int32_t sira[] = {50, 59, 23, 68, 76, 58, 34, 47, 61, 72, 78, 7, 12, 33, 62};
    for (int k = 0; k < 17; ++k) {
        SCOPED_TRACE(k);
        // The stored position is 7 at this point, and the first day end after the restart has to
        // go on with 8.
        if (k == 8) Yeniden();  // the position survives a restart
        GunuBitir();
        ASSERT_TRUE(hediye->gameObject()->activeSelf());
        const int32_t idx = sira[k % 15];
        EXPECT_EQ(hediye->siradakiHediyeNo, k % 15);
        // The default of -1 tells a missing entry from position 0, which is a valid one.
        EXPECT_EQ(eng::Prefs::GetInt(GunSonuOdulPNL::kSiraAnahtari, -1), k % 15);
        EXPECT_EQ(hediye->hediyeGrafikYeri->sprite, katalog->allEsya[static_cast<size_t>(idx)].grafik);
        EXPECT_EQ(hediye->baslik_txt->text, "DAY " + std::to_string(dc->playerVeri.nextDayGun) + " GIFT");
        if (k == 0) EXPECT_EQ(hediye->baslik_txt->text, "DAY 2 GIFT");
        if (k % 2 == 0) {  // unclaimed gifts still move the rotation on
            hediye->ClaimBTN();
            EXPECT_FALSE(hediye->gameObject()->activeSelf());
            // The bag gets the item's id and not its index: for the first gift 1050 and not 50.
            EXPECT_EQ(dc->playerVeri.allCantaEsyaID.back(), 1000 + idx);
        } else {
            // Closed by hand without claiming, because a gift that is still open is kept at the
            // next day end and would hold the rotation back.
            hediye->gameObject()->SetActive(false);
        }
    }
}

TEST_F(DayEndTest, OpenGiftIsKeptWhenTheNextDayEndsAndClaimIsSaved) {
    Kur();
    GunuBitir();
    // The gift from the first day is still open here, so this day end leaves the rotation at
    // position 0.
    GunuBitir();
    EXPECT_EQ(hediye->siradakiHediyeNo, 0);
    EXPECT_EQ(eng::Prefs::GetInt(GunSonuOdulPNL::kSiraAnahtari, -1), 0);
    // Nothing else is saved between the claim and the restart, so the item found afterwards was
    // written by the claim itself.
    hediye->ClaimBTN();
    Yeniden();
    ASSERT_FALSE(dc->playerVeri.allCantaEsyaID.empty());
    EXPECT_EQ(dc->playerVeri.allCantaEsyaID.back(), 1050);
}

}  // namespace
