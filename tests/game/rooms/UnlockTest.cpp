// Buying rooms: prices, the coin and star tests, first-time rewards and tasks, the staircase wall.
#include <gtest/gtest.h>

#include "RoomsFixture.h"
#include "engine/storage/Prefs.h"
#include "game/services/RemoteConfigManager.h"

namespace {

// Starts 15 rooms with coins and stars to spare, so a purchase is refused for lack of them only
// where a test lowers the values.
class Unlock : public roomstest::RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        Kur(15);
        dc->playerVeri.coin = 100000;
        dc->playerVeri.otelPuanYildiz = 1000000;  // level 5
    }
    void Ac(int id) {
        dc->OdayisatinAl(id);
        // Waits for the saves, so that Dosya can read the room's file straight after a purchase.
        DataController::KayitlariBekle();
    }
};

TEST_F(Unlock, PricesComeFromTheRemoteTableForRoomsOneToThirteen) {
    // Gives each room a recognisable scene price. Rooms 0 and 14 must return it (7000 and 7014),
    // while the listed rooms between 1 and 13 must ignore it.
    for (int i = 0; i < 15; ++i) dc->allOdaDegeri[i].paraDegeri = 7000 + i;
    const std::pair<int, int> cases[] = {{0, 7000}, {1, 100}, {2, 250}, {7, 800}, {13, 1550}, {14, 7014}};
    for (auto [id, price] : cases) EXPECT_EQ(dc->OdaFiyati(id), price) << "room " << id;

    // Up to here no manager object existed and the table still gave 100 for room 1. With the
    // manager present its field wins, both in the quoted price and in the coins taken.
    auto* rc = engine->scene().CreateGameObject("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    rc->odaikifiyati = 120;
    EXPECT_EQ(dc->OdaFiyati(1), 120);
    const int32_t before = dc->playerVeri.coin;
    Ac(1);
    EXPECT_EQ(dc->playerVeri.coin, before - 120);
}

TEST_F(Unlock, BuyingChargesUnlocksFreesSavesAndReports) {
    // Room 0 costs 0 and room 1 costs 100, so 250 coins end at 150.
    dc->playerVeri.coin = 250;
    dc->playerVeri.nextDayGun = 3;
    Ac(0);  // scene price 0
    Ac(1);
    EXPECT_EQ(dc->playerVeri.coin, 150);
    // The record is read back from disk, which proves that the purchase was saved and not just
    // applied in memory.
    const ODA r = Dosya(1);
    EXPECT_FALSE(r.odaKilitli);
    EXPECT_TRUE(r.odaBos);
    EXPECT_FALSE(OdaObj(1)->tahtalar->activeSelf());
    EXPECT_TRUE(OdaObj(1)->odaSalonCollider->isTrigger());
    const auto opened = Olaylar("room_opened");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(Int(*opened[0], "room_id"), 1);  // room 0 is the player's room 1
    EXPECT_EQ(Int(*opened[1], "room_id"), 2);
    EXPECT_EQ(Int(*opened[1], "day_id"), 3);
    // The event carries the coins left after paying, not the 250 held before.
    EXPECT_EQ(Int(*opened[1], "cash"), 150);
    EXPECT_EQ(Int(*opened[1], "energy"), 0);
}

TEST_F(Unlock, TooFewCoinsOrStarsChangeNothingAndCoinsAreTestedFirst) {
    struct Case {
        int32_t coin;
        int32_t yildizPuan;
        bool starNotice;
    };
    // Room 4 needs level 2 (test terms); 1000 points is level 1, the full value of the fixture.
    const Case cases[] = {{100, 1000, false}, {100000, 1000, true}, {100, 1000000, false}};
    // In the first row both coins and stars are short, and no star notice may appear, which shows
    // that the coin test comes first. The second row lacks stars alone, the third coins alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coin);
        // Stops a notice left running by the row before; without this the third row would still
        // see the one from the second.
        ui->yetersizYildizInfoFunc.Stop();
        dc->playerVeri.coin = c.coin;
        dc->playerVeri.otelPuanYildiz = c.yildizPuan;
        Ac(4);
        EXPECT_EQ(dc->playerVeri.coin, c.coin);
        EXPECT_TRUE(dc->allOda[4].odaKilitli);
        EXPECT_TRUE(Dosya(4).odaKilitli);
        EXPECT_EQ(ui->yetersizYildizInfoFunc.IsRunning(), c.starNotice);
    }
    EXPECT_TRUE(Olaylar("room_opened").empty());
}

TEST_F(Unlock, RoomOneRewardsAndReportsItsTaskOnlyTheFirstTime) {
    Ac(1);
    EXPECT_EQ(eng::Prefs::GetString("odulEsya2"), "true");
    ASSERT_EQ(Olaylar("task_complete").size(), 1u);
    // Room 1 reports step 0, unlike rooms 2 to 4, whose step equals their index.
    EXPECT_EQ(Int(*Olaylar("task_complete")[0], "task_step_id"), 0);
    const int32_t coins = dc->playerVeri.coin;
    // The second purchase must leave coins, task events and room events as they were.
    Ac(1);  // already open: nothing is bought twice
    EXPECT_EQ(dc->playerVeri.coin, coins);
    EXPECT_EQ(Olaylar("task_complete").size(), 1u);
    EXPECT_EQ(Olaylar("room_opened").size(), 1u);
}

TEST_F(Unlock, RoomTasksTwoToFourAreSentOnceByTheirTutorialKeys) {
    tutorial->currentTaskNo = 1;  // the room sub-tasks are taken while task 1 is current
    const std::pair<int, const char*> cases[] = {{2, "oda3ac"}, {3, "oda4ac"}, {4, "oda5ac"}};
    for (auto [id, key] : cases) {
        SCOPED_TRACE(id);
        // Emptied for each room, so the count of one refers to this purchase alone.
        analytics.events.clear();
        Ac(id);
        ASSERT_EQ(Olaylar("task_complete").size(), 1u);
        EXPECT_EQ(Int(*Olaylar("task_complete")[0], "task_step_id"), id);
        EXPECT_TRUE(eng::Prefs::HasKey(key));
    }
    // With the key already set the task is not sent again.
    eng::Prefs::SetString("oda3ac", "true");
    // Locks the room again in memory so that it can be bought a second time. The purchase then
    // reports room_opened, and only the stored key holds back the task event.
    dc->allOda[2].odaKilitli = true;
    analytics.events.clear();
    Ac(2);
    EXPECT_TRUE(Olaylar("task_complete").empty());
    EXPECT_EQ(Olaylar("room_opened").size(), 1u);
}

TEST_F(Unlock, StaircaseCountsOpenRoomsAndGoesAtTheFifth) {
    // The 5 is the number of rooms needed and the green number is how many are open.
    EXPECT_EQ(merdivenYazi->text, "Room Opened \n <size=0.1>5/<color=green>0</color>");
    for (int i = 0; i < 4; ++i) Ac(i);
    EXPECT_EQ(merdivenYazi->text, "Room Opened \n <size=0.1>5/<color=green>4</color>");
    // Lets a frame pass with four rooms open, so a wall removed too early would be caught here.
    engine->Advance(0.02f);
    ASSERT_NE(eng::FindObjectOfType<MerdivenKontrol>(true), nullptr);
    Ac(4);
    // The wall's removal is checked after a frame has run, not directly after the purchase.
    engine->Advance(0.02f);
    EXPECT_EQ(eng::FindObjectOfType<MerdivenKontrol>(true), nullptr);
    Ac(5);  // no wall left: nothing to update
    EXPECT_FALSE(dc->allOda[5].odaKilitli);
}

}  // namespace
