/*
 * Checks the rules worked out from a room's list of item ids (star value, rent, mandatory
 * furniture), then the box of ordered items and the stored order queue. An ODA holds bare ids, so
 * the room tests place one catalog component in the scene, where star values and item kinds are
 * looked up. The queue tests go through the in-memory preferences that StateFixture opens. Item
 * values come from TestKatalog, so each expected sum can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "game/services/RemoteConfigManager.h"
#include "game/state/StateFixture.h"

using namespace statetest;

namespace {

class RoomRulesTest : public StateFixture {
protected:
    // The base SetUp creates the engine, so it has to run before the scene is touched. No room
    // objects or DataController are built, as the catalog is enough for these rules.
    void SetUp() override {
        StateFixture::SetUp();
        katalog = engine->scene().CreateGameObject("AllEsyaKontrol")->AddComponent<AllEsyaKontrol>();
        katalog->allEsya = TestKatalog();
    }
    static ODA Oda(std::vector<int32_t> ids) {
        ODA o;
        o.allEsyaID = std::move(ids);
        return o;
    }
};

TEST_F(RoomRulesTest, StarValueAndDailyPrice) {
    struct Case {
        std::vector<int32_t> ids;
        int32_t yildiz;
        int32_t gunluk;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{3}, 9, 0},  // 9 / 10 truncates to 0
        {{4}, 10, 1},
        {{5}, 245, 24},
        {{4, 4, 4}, 30, 3},      // duplicates count each time
        {{5, 77, -1}, 245, 24},  // ids without an entry contribute nothing
    };
    for (const Case& c : cases) {
        const ODA o = Oda(c.ids);
        EXPECT_EQ(o.GetOdaYildizDegeri(), c.yildiz) << ::testing::PrintToString(c.ids);
        EXPECT_EQ(o.GunlukOdaKiralamaBedeli(), c.gunluk) << ::testing::PrintToString(c.ids);
    }
    ODA o = Oda({5});
    // The daily price is truncated before it is multiplied by the days: 245 / 10 gives 24 and 24 *
    // 3 is 72, whereas 245 * 3 / 10 would give 73.
    EXPECT_EQ(o.KiralamaBedeli(3), 72);
    o.odaDegeri = 6;
    EXPECT_EQ(o.GunlukOdaKiralamaBedeli(), 30);
    // The doubling covers the whole daily price, (24 + 6) * 2 = 60; doubling the star part alone
    // would give 54.
    o.IncomeArtirReklamla();
    EXPECT_EQ(o.GunlukOdaKiralamaBedeli(), 60);
    o.IncomeReset();
    EXPECT_EQ(o.GunlukOdaKiralamaBedeli(), 30);
}

TEST_F(RoomRulesTest, RemoteDivisorAppliesAndOneBelowOneFallsBackToTen) {
    auto* rc = engine->scene().CreateGameObject("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    const ODA o = Oda({5});  // 245 star points
    // The same const room is priced after each change, so the divisor must be read at call time:
    // 245 / 5 = 49, while 0 and -3 are replaced by 10 and give 24.
    for (auto [bolen, beklenen] : {std::pair{5, 49}, {1, 245}, {0, 24}, {-3, 24}, {10, 24}}) {
        rc->odakiralamaboleni = bolen;
        EXPECT_EQ(o.GunlukOdaKiralamaBedeli(), beklenen) << bolen;
    }
}

TEST_F(RoomRulesTest, MandatoryItems) {
    struct Case {
        std::vector<int32_t> ids;
        bool yatak, klozet, hepsi;
    };
    const Case cases[] = {
        {{}, false, false, false},    {{0, 0}, true, false, false},      // two beds, no toilet
        {{1, 2}, false, true, false}, {{2, 1, 4, 0}, true, true, true},  // order does not matter
        {{99}, false, false, false},
    };
    for (const Case& c : cases) {
        const ODA o = Oda(c.ids);
        EXPECT_EQ(o.OdadayatakVarMi(), c.yatak) << ::testing::PrintToString(c.ids);
        EXPECT_EQ(o.OdadaKlozetVarMi(), c.klozet) << ::testing::PrintToString(c.ids);
        EXPECT_EQ(o.OdadaTumZorunluEsyalarVarMi(), c.hepsi) << ::testing::PrintToString(c.ids);
    }
}

TEST_F(RoomRulesTest, FirstMatchRulesAndFullScanRuleDifferOnDuplicateIds) {
    // Two entries share id 7: the first is plain furniture, the second a bed.
    ESYA duz;
    duz.esyaID = 7;
    duz.yildizDegeri = 20;
    ESYA yatak = duz;
    yatak.zorunluEsyaTuru = ZorunluEsya::yatak;
    yatak.yildizDegeri = 500;
    katalog->allEsya.push_back(duz);
    katalog->allEsya.push_back(yatak);
    const ODA o = Oda({7, 1});
    EXPECT_FALSE(o.OdadayatakVarMi()) << "the lookup takes the first entry";
    EXPECT_TRUE(o.OdadaTumZorunluEsyalarVarMi()) << "the mandatory test scans the whole catalog";
    // 20 from the first entry with id 7 plus 50 from the toilet; the bed's 500 is not counted.
    EXPECT_EQ(o.GetOdaYildizDegeri(), 70);
}

TEST_F(RoomRulesTest, CatalogHolderIsSingle) {
    // Held as a Ref because the second holder is gone after the step: the Ref then tests false,
    // where a raw pointer would dangle.
    eng::Ref<AllEsyaKontrol> ikinci =
        engine->scene().CreateGameObject("AllEsyaKontrol2")->AddComponent<AllEsyaKontrol>();
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(AllEsyaKontrol::instance.get(), katalog);
    EXPECT_FALSE(ikinci);
    EXPECT_EQ(katalog->FindItem(2)->adi, "Lamp");
    EXPECT_EQ(katalog->FindItem(42), nullptr);
}

TEST(KutuTest, CancelRemovesTheFirstEntryOfTheItemHoweverPaid) {
    KUTU k;
    k.item = {{3, 1, false, false, 10, 0}, {5, 1, true, false, 0, 0}, {3, 1, false, true, 0, 4}};
    ESYA e;
    e.esyaID = 3;
    // Entries 0 and 2 both carry id 3. The first one goes, and the one with energiyleAlindi set
    // moves down to index 1.
    k.EsyaIptal(e);
    ASSERT_EQ(k.item.size(), 2u);
    EXPECT_EQ(k.item[0].esyaID, 5);
    EXPECT_TRUE(k.item[1].energiyleAlindi);
    e.esyaID = 9;
    k.EsyaIptal(e);
    EXPECT_EQ(k.item.size(), 2u);
    k.DegerleriResetle();
    EXPECT_TRUE(k.item.empty());
}

class SiradakiSiparisTest : public StateFixture {};

TEST_F(SiradakiSiparisTest, QueueIsStoredAsIdsEachFollowedByAComma) {
    SiradakiSiparis q;
    EXPECT_EQ(q.GetAllEsya(), "null");
    q.ListeyeEsyaEkle(12);
    q.ListeyeEsyaEkle(5);
    EXPECT_EQ(eng::Prefs::GetString("siradakisiparisler"), "12,5,");
    q.ListedenEsyaSil(42);  // not queued: the text is rewritten unchanged
    EXPECT_EQ(eng::Prefs::GetString("siradakisiparisler"), "12,5,");
    q.ListedenEsyaSil(12);
    EXPECT_EQ(eng::Prefs::GetString("siradakisiparisler"), "5,");
    q.ListedenEsyaSil(5);
    EXPECT_FALSE(eng::Prefs::HasKey("siradakisiparisler")) << "an empty queue removes the key";

    q.ListeyeEsyaEkle(7);
    // GetAllEsya hands over the stored text and removes the key, so a second read without a new
    // order would give "null".
    EXPECT_EQ(q.GetAllEsya(), "7,");
    EXPECT_FALSE(eng::Prefs::HasKey("siradakisiparisler")) << "reading takes the text away";
}

TEST(SiradakiSiparisCoz, SplitsAtCommasAndSkipsEmptyPieces) {
    EXPECT_EQ(SiradakiSiparis::Parse("12,5,"), (std::vector<int32_t>{12, 5}));
    EXPECT_EQ(SiradakiSiparis::Parse(",,3,,4"), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(SiradakiSiparis::Parse(" 8 , x,9"), (std::vector<int32_t>{8, 9}));
    EXPECT_TRUE(SiradakiSiparis::Parse("").empty());
    // "null" is what GetAllEsya returns for an empty queue, so it has to parse to no ids.
    EXPECT_TRUE(SiradakiSiparis::Parse("null").empty());
    EXPECT_EQ(SiradakiSiparis::Kodla({12, 5}), "12,5,");
    EXPECT_EQ(SiradakiSiparis::Kodla({}), "");
}

}  // namespace
