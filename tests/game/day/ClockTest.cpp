/*
 * Drives the game clock and the change of day and follows the result through the texts, player
 * data, save file, coins and analytics events. BaslatSaat builds the world in a fixed order: fake
 * analytics service, state and HUD, then the clock, whose Start takes the first clock step. From
 * there a test either lets time pass with Advance or ends the day at once with NextDay. Both ways
 * go through the same player data in dc, where nextDayGun counts the days.
 */
#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "engine/ui/UIBuilder.h"
#include "game/day/SaatKontrol.h"
#include "game/services/Analitik.h"
#include "game/services/AnalyticsService.h"
#include "game/state/StateFixture.h"

using namespace statetest;

namespace {

// The hour is printed as it is, padded to two digits and not folded to twelve, so 13:05 keeps its
// 13 and its AM.
TEST(ClockText, TwoDigitsAndAlwaysAM) {
    const std::tuple<int, int, const char*> cases[] = {
        {1, 2, "01:02 AM"}, {1, 0, "01:00 AM"}, {7, 5, "07:05 AM"}, {13, 5, "13:05 AM"}, {23, 59, "23:59 AM"}};
    for (auto [h, m, s] : cases) EXPECT_EQ(SaatKontrol::SaatYazisi(h, m), s);
}

class ClockTest : public StateFixture {
protected:
    // The service is held by address and servis is a member of this fixture, so it has to be
    // withdrawn before the fixture goes away.
    void TearDown() override {
        StateFixture::TearDown();
        Analitik::SetServiceForTests(nullptr);
    }

    // `tarih` may change the loaded player data. The change is made and saved before the clock
    // object exists, so the clock starts from it. Left out, the data stays as Baslat loaded it.
    void BaslatSaat(std::function<void(PlayerData&)> tarih = {}) {
        Analitik::SetServiceForTests(&servis);
        eng::Scene& s = engine->scene();
        s.BeginBuild();
        analitik = s.CreateGameObject("Analitik")->AddComponent<Analitik>();
        s.EndBuild();
        Baslat(2, [this](UIKontrol& u) {
            eng::GameObject* canvas = eng::UI::CreateCanvas("HUD");
            auto* T = &canvas->transform();
            u.tarih_txt = eng::UI::CreateText(T, "tarih_txt", "", 30, eng::Anchors::Stretch());
            u.nextDay_txt = eng::UI::CreateText(T, "nextDay_txt", "", 30, eng::Anchors::Stretch());
            rapor = eng::UI::CreatePanel(T, "GunSonuPNL", eng::Anchors::Stretch(), eng::Colors::white)->gameObject();
            // The report and the gift panel start closed, so finding them open later shows that
            // the end of the day opened them.
            rapor->SetActive(false);
            u.gunSonuPNL = rapor;
            saatTxt = eng::UI::CreateText(T, "saat_txt", "", 30, eng::Anchors::Stretch());
            gunTxt = eng::UI::CreateText(T, "gun_txt", "Monday", 30, eng::Anchors::Stretch());
            hediye = eng::UI::CreatePanel(T, "GunSonuOdulPNL", eng::Anchors::Stretch(), eng::Colors::white)
                         ->gameObject();
            hediye->SetActive(false);
        });
        if (tarih) {
            tarih(dc->playerVeri);
            dc->PlayerKaydet();
        }
        s.BeginBuild();
        saat = s.CreateGameObject("SaatKontrol")->AddComponent<SaatKontrol>();
        saat->saat_txt = saatTxt;
        saat->gun_txt = gunTxt;
        saat->gunSonuOdulPNL = hediye;
        s.EndBuild();
        engine->Step(1.0f / 60.0f);  // Start runs the first clock step
    }

    // Gives -1 when the parameter is missing and also when it is not a 64-bit integer, so a value
    // sent with the wrong type fails like one not sent.
    static int64_t Deger(const FakeAnalyticsService::Event& e, const char* ad) {
        const AnalyticsParameter* p = FakeAnalyticsService::Param(e, ad);
        const auto* v = p ? std::get_if<int64_t>(&p->value) : nullptr;
        return v ? *v : -1;
    }

    FakeAnalyticsService servis;
    Analitik* analitik = nullptr;
    SaatKontrol* saat = nullptr;
    eng::Text* saatTxt = nullptr;
    eng::Text* gunTxt = nullptr;
    eng::GameObject* rapor = nullptr;
    eng::GameObject* hediye = nullptr;
};

// The day runs from 01:00 to midnight, which is 23 hours or 1380 minutes, and at 0.6 s each that
// makes 828 s. Midnight goes straight back to 01:00, so hour 0 is not shown.
TEST_F(ClockTest, RunsAMinuteEvery0_6sAndADayIs1380Steps) {
    BaslatSaat();
    // The first step has already run in Start, so the clock stands at 01:02 before any time is
    // advanced.
    EXPECT_EQ(saatTxt->text, "01:02 AM");
    engine->Advance(0.6f);
    EXPECT_EQ(saatTxt->text, "01:03 AM");
    // 01:03 to midnight: 1377 more steps. One frame short of it the day has not ended.
    engine->Advance(1377 * 0.6f - 1.0f / 60.0f);
    EXPECT_EQ(saatTxt->text, "23:59 AM");
    EXPECT_EQ(dc->playerVeri.nextDayGun, 1);
    engine->Advance(1.0f / 60.0f);
    EXPECT_EQ(saatTxt->text, "01:00 AM");
    EXPECT_EQ(dc->playerVeri.nextDayGun, 2);
    EXPECT_EQ(gunTxt->text, "Tuesday");
    EXPECT_TRUE(rapor->activeSelf());
    EXPECT_TRUE(hediye->activeSelf());
    // A whole day later, not a minute earlier or later: 828 s.
    engine->Advance(828.0f - 0.6f);
    EXPECT_EQ(dc->playerVeri.nextDayGun, 2);
    engine->Advance(0.6f);
    EXPECT_EQ(dc->playerVeri.nextDayGun, 3);
    EXPECT_EQ(saatTxt->text, "01:00 AM");
    EXPECT_EQ(gunTxt->text, "Wednesday");
}

TEST_F(ClockTest, DateAdvancesThirtyDayMonthsSavesAndReports) {
    struct Case {
        int g, a, y;
        const char* sonra;
    };
    // All months have 30 days, so 30 May goes to 1 June and 29 February to 30 February. The row
    // for December carries over into both month and year.
    const Case cases[] = {{30, 12, 2024, "01/01/2025"}, {30, 5, 2024, "01/06/2024"}, {1, 1, 2024, "02/01/2024"},
                          {29, 2, 2024, "30/02/2024"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sonra);
        // Gives each row a fresh engine and save. The calls stay in pairs, as googletest ran SetUp
        // before the body and runs TearDown after it. The events in servis are kept from row to
        // row, which is why the checks look at the last two.
        TearDown();
        SetUp();
        BaslatSaat([&](PlayerData& p) {
            p.gun = c.g;
            p.ay = c.a;
            p.yil = c.y;
            p.nextDayGun = 7;
            p.coin = 300;
        });
        ui->NextDay();
        EXPECT_EQ(ui->tarih_txt->text, c.sonra);
        EXPECT_EQ(ui->nextDay_txt->text, "8");
        // Read back from disk without saving here, so it is NextDay itself that has to write the
        // file.
        const std::string dosya = ReadText(PlayerYolu());
        EXPECT_NE(dosya.find("\"nextDayGun\":8"), std::string::npos) << dosya;
        const auto& olaylar = servis.events;
        // Guards the index below: with fewer than two events the unsigned size() - 2 would wrap
        // around.
        ASSERT_GE(olaylar.size(), 2u);
        const auto& bitti = olaylar[olaylar.size() - 2];
        const auto& basladi = olaylar.back();
        EXPECT_EQ(bitti.name, "day_ended");
        // The end is reported with the old day number and the start with the new one, 7 and then
        // 8, in that order.
        EXPECT_EQ(Deger(bitti, "day_id"), 7);
        EXPECT_EQ(Deger(bitti, "cash"), 300);
        EXPECT_EQ(basladi.name, "day_started");
        EXPECT_EQ(Deger(basladi, "day_id"), 8);
        EXPECT_EQ(Deger(basladi, "cash"), 300);
    }
}

TEST_F(ClockTest, OwnedFacilitiesPayTheirDayOncePerDayEnd) {
    BaslatSaat();
    const int32_t once = dc->playerVeri.coin;
    ui->NextDay();  // nothing owned: no coins, the report still opens
    EXPECT_EQ(dc->playerVeri.coin, once);
    EXPECT_TRUE(rapor->activeSelf());
    EXPECT_EQ(dc->raporGunSonu.havuz, 0);

    // Ownership is read from these preferences when a day ends, so setting them while the game
    // runs is enough for the next NextDay to pay.
    eng::Prefs::SetString("pool", "true");
    eng::Prefs::SetString("gym", "true");
    eng::Prefs::SetString("restaurant", "true");
    ui->NextDay();
    ui->NextDay();
    // A day pays 50 + 100 + 250 = 400, so two days add 800. The first day end, with nothing owned,
    // added nothing.
    EXPECT_EQ(dc->playerVeri.coin, once + 2 * (50 + 100 + 250));
    // The report holds the day's amount, not a running total.
    EXPECT_EQ(dc->raporGunSonu.havuz, 50);
    EXPECT_EQ(dc->raporGunSonu.gym, 100);
    EXPECT_EQ(dc->raporGunSonu.restaurant, 250);
    EXPECT_EQ(dc->raporGunSonu.arcade, 0);
}

TEST_F(ClockTest, ResetRestartsARunningClockOnly) {
    BaslatSaat();
    engine->Advance(6.0f);
    // 6 s at 0.6 s a minute is ten minutes, from 01:02 to 01:12.
    EXPECT_EQ(saatTxt->text, "01:12 AM");
    // The restart takes the first clock step at once, so 01:02 is there without a frame in
    // between. It also moves the day name and gunNo on by one.
    saat->SaatiResetle();
    EXPECT_EQ(saatTxt->text, "01:02 AM");
    EXPECT_EQ(gunTxt->text, "Tuesday");
    EXPECT_EQ(saat->gunNo, 1);

    saat->saatFunc.Stop();
    saat->SaatiResetle();
    EXPECT_EQ(saat->gunNo, 1);
    // Enough for two clock minutes, so a clock that had been started again would read 01:04.
    engine->Advance(1.2f);
    EXPECT_EQ(saatTxt->text, "01:02 AM");  // stopped clocks stay stopped
}

}  // namespace
