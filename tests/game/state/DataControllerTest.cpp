/*
 * Checks how DataController loads, creates, repairs and saves the room and player records, using
 * real files in a test directory. A load test writes files, calls Baslat and then compares the
 * records in memory, the files on disk and often the captured log; memory and disk can rightly
 * differ. Baslat performs the load, so the files, the energiAtandi preference and any capture of
 * load messages must be in place before it. Later coin, energy and star changes go through methods
 * that save the player file themselves.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/storage/FileStore.h"
#include "game/state/SaveFormat.h"
#include "game/state/StateFixture.h"

using namespace statetest;

namespace {

class DataControllerTest : public StateFixture {};

// A room object that counts how it was handed its record.
class SayanOda : public Oda {
public:
    // A record loaded from a file counts in yuklenen, one made new in olusturulan; the base call
    // comes first so the room still behaves as usual.
    int yuklenen = 0, olusturulan = 0;
    void LoadData(ODA& r, bool ilkYukleme) override {
        Oda::LoadData(r, ilkYukleme);
        (ilkYukleme ? yuklenen : olusturulan)++;
    }
};

TEST_F(DataControllerTest, FirstStartWritesEveryRoomAndTheFirstRunPlayer) {
    auto log = eng::Log::CaptureForTest();
    Baslat<SayanOda>();

    ASSERT_EQ(dc->allOda.size(), size_t(kOdaSayisi));
    for (int i = 0; i < kOdaSayisi; ++i) {
        ASSERT_TRUE(std::filesystem::exists(OdaYolu(i))) << i;
        EXPECT_EQ(dc->allOda[i].odaID, i);
        EXPECT_TRUE(dc->allOda[i].odaKilitli);
        auto* oda = static_cast<SayanOda*>(dc->allOdaOBJ[i].get());
        EXPECT_EQ(oda->olusturulan, 1);
        EXPECT_EQ(oda->yuklenen, 0);
        // The room object points into dc->allOda instead of holding a copy, so the vector must not
        // reallocate once the rooms have been handed their records.
        EXPECT_EQ(oda->veri(), &dc->allOda[i]);
        EXPECT_TRUE(log.Contains("ODA JSON verisi kaydedildi: " + OdaYolu(i).string()));
    }
    // The exact text fixes the key order and the absence of spaces. satinAlmaDegeri is 100 times
    // the id in the rooms checked: 300 here, 800 for room 8 and 1300 for room 13 in later tests.
    EXPECT_EQ(
        ReadText(OdaYolu(3)),
        R"({"odaID":3,"allEsyaID":[],"allEsyaPosition":[],"allEsyaRotation":[],"allEsyaOrderID":[],)"
        R"("allCopMiktari":0,"perdeAcildiMi":true,"yatakTemizlendiMi":true,"odaKilitli":true,"odaBos":false,)"
        R"("odaDolu":false,"odaKirli":false,"kalanGun":0,"odaDegeri":0,"satinAlmaDegeri":300,)"
        R"("satinAlmaYildizDegeri":1})");
    EXPECT_EQ(ReadText(PlayerYolu()),
              R"({"coin":250,"energi":50,"otelPuanYildiz":1000,"gun":1,"ay":1,"yil":2024,"nextDayGun":1,)"
              R"("allCantaEsyaID":[],"allCantaEsyaOrderID":[]})");
    EXPECT_EQ(eng::Prefs::GetString("energiAtandi"), "true");
    EXPECT_TRUE(log.Contains("Dosya bulunamad\uFFFD: " + OdaYolu(0).string()));
    EXPECT_TRUE(log.Contains(PlayerYolu().string()));
    EXPECT_TRUE(log.Contains("PLAYER JSON verisi kaydedildi: " + PlayerYolu().string()));
    EXPECT_EQ(dc->GetToplamAcikOda(), 0);
    EXPECT_EQ(DataController::instance.get(), dc);
}

TEST_F(DataControllerTest, SecondStartLoadsWithoutWritingAnything) {
    {
        // Room 5 carries two pieces of furniture in four lists of equal length, so the record is
        // consistent and the load has nothing to repair.
        ODA oda;
        oda.odaID = 5;
        oda.odaKilitli = false;
        oda.odaBos = true;
        oda.allEsyaID = {2, 4};
        oda.allEsyaPosition = {{1, 2, 3}, {4, 5, 6}};
        oda.allEsyaRotation = {glm::quat(1, 0, 0, 0), glm::quat(0, 0, 1, 0)};
        oda.allEsyaOrderID = {-1, -1};
        for (int i = 0; i < kOdaSayisi; ++i) {
            ODA r = i == 5 ? oda : ODA{};
            r.odaID = i;
            WriteText(OdaYolu(i), EncodeOda(r));
        }
        WriteText(
            PlayerYolu(),
            R"({"coin":900,"energi":3,"otelPuanYildiz":1160,"gun":4,"ay":2,"yil":2024,"nextDayGun":12})");
        // Without this flag the load would replace the energy of 3 with 50.
        eng::Prefs::SetString("energiAtandi", "true");
    }
    const std::string oda5 = ReadText(OdaYolu(5));
    auto log = eng::Log::CaptureForTest();
    Baslat<SayanOda>();

    EXPECT_FALSE(log.Contains("kaydedildi")) << "a plain load writes no file";
    EXPECT_EQ(ReadText(OdaYolu(5)), oda5);
    EXPECT_EQ(dc->allOda[5].allEsyaID, (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(static_cast<SayanOda*>(dc->allOdaOBJ[5].get())->yuklenen, 1);
    EXPECT_EQ(dc->playerVeri.coin, 900);
    EXPECT_EQ(dc->playerVeri.energi, 3);
    EXPECT_EQ(dc->playerVeri.nextDayGun, 12);
    EXPECT_TRUE(dc->playerVeri.allCantaEsyaID.empty());
    EXPECT_EQ(dc->GetToplamAcikOda(), 1);
}

TEST_F(DataControllerTest, OccupiedRoomComesBackDirtyWhileItsFileStillSaysOccupied) {
    for (int i = 0; i < kOdaSayisi; ++i) {
        ODA r;
        r.odaID = i;
        if (i == 2) {
            r.odaKilitli = false;
            r.odaDolu = true;
            r.kalanGun = 3;
        }
        WriteText(OdaYolu(i), EncodeOda(r));
    }
    // Taken before the load, to prove that the change to dirty happens in memory only. The file
    // still says occupied, so a restart before the next save would turn the room dirty again in
    // the same way.
    const std::string dosya = ReadText(OdaYolu(2));
    Baslat();
    const ODA& oda = dc->allOda[2];
    EXPECT_FALSE(oda.odaDolu);
    EXPECT_TRUE(oda.odaKirli);
    EXPECT_FALSE(oda.perdeAcildiMi);
    EXPECT_FALSE(oda.yatakTemizlendiMi);
    EXPECT_EQ(oda.allCopMiktari, 1);
    EXPECT_EQ(oda.kalanGun, 3);
    EXPECT_EQ(ReadText(OdaYolu(2)), dosya);
    EXPECT_NE(dosya.find("\"odaDolu\":true"), std::string::npos);
    EXPECT_EQ(dc->GetToplamAcikOda(), 1) << "a dirty room counts as open";
}

TEST_F(DataControllerTest, MissingRoomFilesCreateOnlyThoseRooms) {
    for (int i = 0; i < kOdaSayisi; ++i) {
        // Rooms 4 and 13 get no file. The others are written unlocked, so a locked room after the
        // load must be one that was created new.
        if (i == 4 || i == 13) continue;
        ODA r;
        r.odaID = i;
        r.odaKilitli = false;
        r.odaBos = true;
        r.allCopMiktari = 0;
        WriteText(OdaYolu(i), EncodeOda(r));
    }
    const std::string oda0 = ReadText(OdaYolu(0));
    auto log = eng::Log::CaptureForTest();
    Baslat<SayanOda>();

    ASSERT_EQ(dc->allOda.size(), size_t(kOdaSayisi));
    for (int i = 0; i < kOdaSayisi; ++i) {
        EXPECT_EQ(dc->allOda[i].odaID, i);
        const bool eksikti = i == 4 || i == 13;
        EXPECT_EQ(dc->allOda[i].odaKilitli, eksikti) << i;
        EXPECT_EQ(static_cast<SayanOda*>(dc->allOdaOBJ[i].get())->olusturulan, eksikti ? 1 : 0) << i;
        EXPECT_EQ(log.Contains("ODA JSON verisi kaydedildi: " + OdaYolu(i).string()), eksikti) << i;
    }
    EXPECT_EQ(ReadText(OdaYolu(0)), oda0);
    EXPECT_EQ(dc->allOda[13].satinAlmaDegeri, 1300);
    EXPECT_TRUE(log.Contains("Dosya bulunamad\uFFFD: " + OdaYolu(4).string()));
}

TEST_F(DataControllerTest, UnreadableFilesAreKeptAsideAndTheGameGoesOn) {
    // A garbage room file, a room file with a wrong-typed field and a player file cut off mid-write.
    for (int i = 0; i < kOdaSayisi; ++i) {
        ODA r;
        r.odaID = i;
        WriteText(OdaYolu(i), EncodeOda(r));
    }
    const std::string cop = "\x7f\x45LF garbage \xff\xfe";
    const std::string yanlisTur = R"({"odaID":8,"kalanGun":"two"})";
    // However the damage looks, the path is the same: the file goes aside, an error is logged and
    // a fresh record is written. Nothing is salvaged, so the 777 coins still legible in this text
    // give way to the 250 of a first start.
    const std::string kesik = R"({"coin":777,"energi":12,"otelPu)";
    WriteText(OdaYolu(6), cop);
    WriteText(OdaYolu(8), yanlisTur);
    WriteText(PlayerYolu(), kesik);
    eng::Prefs::SetString("energiAtandi", "true");

    auto log = eng::Log::CaptureForTest();
    Baslat();

    struct Beklenen {
        std::filesystem::path yol;
        std::string icerik;
    };
    for (const Beklenen& b :
         {Beklenen{OdaYolu(6), cop}, Beklenen{OdaYolu(8), yanlisTur}, Beklenen{PlayerYolu(), kesik}}) {
        const auto kenarda = FilesStartingWith(dir.path(), b.yol.filename().string() + ".bad-");
        ASSERT_EQ(kenarda.size(), 1u) << b.yol;
        EXPECT_EQ(ReadText(kenarda[0]), b.icerik);
        bool hataVar = false;
        for (const auto& e : log.Entries())
            hataVar |= e.level == spdlog::level::err && e.text.find(b.yol.string()) != std::string::npos &&
                       e.text.find(kenarda[0].string()) != std::string::npos;
        EXPECT_TRUE(hataVar) << "an error names " << b.yol << " and where it was kept";
        EXPECT_TRUE(std::filesystem::exists(b.yol)) << "written afresh";
    }
    ASSERT_EQ(dc->allOda.size(), size_t(kOdaSayisi));
    EXPECT_EQ(dc->allOda[6].odaID, 6);
    EXPECT_EQ(dc->allOda[8].satinAlmaDegeri, 800);
    EXPECT_EQ(dc->playerVeri.coin, 250) << "an unreadable player file is a first start";
    EXPECT_EQ(dc->playerVeri.otelPuanYildiz, 1000);
}

TEST_F(DataControllerTest, FailedSaveKeepsThePreviousFileWhole) {
    Baslat();
    const std::string once = ReadText(PlayerYolu());
    auto log = eng::Log::CaptureForTest();
    // The save is made to fail in turn at writing, syncing and renaming. The old file must survive
    // each of them, so it may not be touched before the new one is complete.
    for (auto adim :
         {eng::Storage::WriteStep::Write, eng::Storage::WriteStep::Sync, eng::Storage::WriteStep::Rename}) {
        eng::Storage::SetWriteFaultHookForTest(
            [adim](eng::Storage::WriteStep s, const std::filesystem::path&) { return s == adim; });
        dc->ParaDegisimi(1000, false);
        DataController::KayitlariBekle();
        eng::Storage::SetWriteFaultHookForTest({});
        EXPECT_EQ(ReadText(PlayerYolu()), once) << "a failed replace leaves the old file";
    }
    EXPECT_TRUE(log.Contains("Could not save " + PlayerYolu().string()));
    EXPECT_TRUE(FilesStartingWith(dir.path(), ".oyuncuVeri.json").empty()) << "no temporary file is left";
    // A failed save does not undo the change in memory. The 250 coins of the first start have
    // grown by three times 1000, so the next good save writes 250 + 3000 + 1 = 3251.
    dc->ParaDegisimi(1, false);
    EXPECT_EQ(DecodePlayer(ReadText(PlayerYolu()))->coin, 3251);
}

TEST_F(DataControllerTest, PlayerFileWithoutEnergyFlagGetsFiftyEnergyUnsaved) {
    // The file has an energy value but the preference is not set, so energy is granted as 50
    // whatever the file says. Only the preference is stored at once; the file keeps 999.
    WriteText(PlayerYolu(), R"({"coin":10,"energi":999})");
    Baslat();
    EXPECT_EQ(dc->playerVeri.energi, 50);
    EXPECT_EQ(dc->playerVeri.coin, 10);
    EXPECT_EQ(eng::Prefs::GetString("energiAtandi"), "true");
    EXPECT_EQ(ReadText(PlayerYolu()), R"({"coin":10,"energi":999})");
}

TEST_F(DataControllerTest, RoomFileNamingAnotherRoomIsReadAsItsOwnSlot) {
    for (int i = 0; i < kOdaSayisi; ++i) {
        ODA r;
        // The file of room 3 claims id 9. The slot it is loaded into wins; otherwise two records
        // would carry 9 and none 3.
        r.odaID = i == 3 ? 9 : i;
        WriteText(OdaYolu(i), EncodeOda(r));
    }
    Baslat();
    for (int i = 0; i < kOdaSayisi; ++i) EXPECT_EQ(dc->allOda[i].odaID, i);
}

TEST_F(DataControllerTest, CoinAndEnergyChangesClampSaveAndCountExpenses) {
    Baslat();
    struct Case {
        int32_t baslangic;
        int32_t miktar;
        int32_t beklenen;
        int32_t giderArtisi;
    };
    // Coins are held between 0 and the int32_t maximum: 2147483000 + 1000 passes it by 353 and
    // stops there. The expense is the full amount asked for, not what was available, so -650000
    // from 250 coins counts 650000. The smallest int32_t has no positive counterpart in its type,
    // so its expense is capped at the maximum.
    const Case cases[] = {
        {250, 0, 250, 0},
        {250, -650000, 0, 650000},
        {250, 500, 750, 0},
        {250, -100, 150, 100},
        {2147483000, 1000, 2147483647, 0},
        {5, std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        dc->playerVeri.coin = c.baslangic;
        dc->raporGunSonu.gider = 0;
        // With the old file gone, a file found afterwards proves a write, even for a change of 0.
        std::filesystem::remove(PlayerYolu());
        dc->ParaDegisimi(c.miktar, false);
        EXPECT_EQ(dc->playerVeri.coin, c.beklenen) << c.miktar;
        EXPECT_EQ(dc->raporGunSonu.gider, c.giderArtisi) << c.miktar;
        auto kayit = DecodePlayer(ReadText(PlayerYolu()));
        ASSERT_TRUE(kayit) << "every change writes the player file";
        EXPECT_EQ(kayit->coin, c.beklenen);
    }

    dc->playerVeri.energi = 3;
    dc->EnergiDegisimi(-10);
    EXPECT_EQ(dc->playerVeri.energi, 0);
    dc->EnergiDegisimi(7);
    EXPECT_EQ(dc->playerVeri.energi, 7);
    EXPECT_EQ(DecodePlayer(ReadText(PlayerYolu()))->energi, 7);
    EXPECT_EQ(dc->raporGunSonu.gider, std::numeric_limits<int32_t>::max())
        << "energy never counts as expense";
}

TEST_F(DataControllerTest, StarPointsAreTheBasePlusEveryRoomsFurniture) {
    Baslat();
    EXPECT_EQ(dc->YildizOtelFullDegeri(), 1000);
    dc->allOda[0].allEsyaID = {2};  // lamp, 150
    // The total is worked out anew from the rooms, not adjusted: 1000 + 150 here, then 1000 + 150
    // + (100 + 50 + 0) = 1300. That is why clearing the lists brings it back to exactly 1000.
    dc->YildizGuncelDegeriKaydet();
    EXPECT_EQ(dc->playerVeri.otelPuanYildiz, 1150);
    dc->allOda[3].allEsyaID = {0, 1, 99};  // bed 100, toilet 50, unknown id 0
    dc->YildizGuncelDegeriKaydet();
    EXPECT_EQ(dc->playerVeri.otelPuanYildiz, 1300);
    dc->allOda[0].allEsyaID.clear();
    dc->allOda[3].allEsyaID.clear();
    dc->YildizGuncelDegeriKaydet();
    EXPECT_EQ(dc->playerVeri.otelPuanYildiz, 1000);
    EXPECT_EQ(DecodePlayer(ReadText(PlayerYolu()))->otelPuanYildiz, 1000);
}

TEST_F(DataControllerTest, SecondControllerRemovesItself) {
    Baslat();
    eng::Ref<DataController> ikinci =
        engine->scene().CreateGameObject("DataController2")->AddComponent<DataController>();
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(DataController::instance.get(), dc);
    EXPECT_FALSE(ikinci) << "the copy is destroyed";
}

}  // namespace

// Files that parse but contradict themselves are mended at load: the original is kept aside, the mended
// record is saved, and one warning names the file and the repair.
TEST_F(DataControllerTest, SelfContradictingFilesAreRepairedAtLoad) {
    struct Case {
        int oda;  // -1: the player file
        std::string text;
        const char* says;
        // Gets the record in memory and the saved text apart, because the two may differ, as they
        // do for room 5.
        std::function<void(const DataController&, const std::string& saved)> check;
    };
    // Three ids, two positions, three rotations and four order ids. Entries with the same index
    // belong together, so the lists are cut to the shortest: ids 4 and 5 stay with order ids -1
    // and 7, while 6, 8 and 9 are lost.
    const std::string esya3 =
        R"("allEsyaID":[4,5,6],"allEsyaPosition":[{"x":1,"y":0,"z":2},{"x":3,"y":0,"z":4}],)"
        R"("allEsyaRotation":[{"x":0,"y":0,"z":0,"w":1},{"x":0,"y":1,"z":0,"w":0},{"x":0,"y":0,"z":0,"w":1}],)"
        R"("allEsyaOrderID":[-1,7,8,9])";
    // When several state flags are set, the cases show odaKirli winning over odaBos, and odaDolu
    // over odaKilitli and odaBos; with none set the room becomes odaKilitli.
    const Case cases[] = {
        {2, R"({"odaID":2,)" + esya3 + R"(,"odaKilitli":false,"odaBos":true})", "furniture lists of 3/2/3/4 entries cut to 2",
         [](const DataController& d, const std::string& saved) {
             const ODA& o = d.allOda[2];
             EXPECT_EQ(o.allEsyaID, (std::vector<int32_t>{4, 5}));
             EXPECT_EQ(o.allEsyaOrderID, (std::vector<int32_t>{-1, 7}));
             EXPECT_EQ(o.allEsyaPosition.size(), 2u);
             EXPECT_EQ(o.allEsyaRotation.size(), 2u);
             EXPECT_EQ(DecodeOda(saved)->allEsyaID.size(), 2u);
         }},
        {3, R"({"odaID":3,"odaKilitli":false,"odaBos":true,"odaKirli":true})", "in 2 states, now odaKirli",
         [](const DataController& d, const std::string& saved) {
             EXPECT_TRUE(d.allOda[3].odaKirli);
             EXPECT_FALSE(d.allOda[3].odaBos);
             EXPECT_TRUE(DecodeOda(saved)->odaKirli);
         }},
        {4, R"({"odaID":4,"odaKilitli":false})", "in no state, now odaKilitli",
         [](const DataController& d, const std::string&) { EXPECT_TRUE(d.allOda[4].odaKilitli); }},
        {5, R"({"odaID":5,"odaKilitli":true,"odaBos":true,"odaDolu":true,"odaKirli":false})", "in 3 states, now odaDolu",
         [](const DataController& d, const std::string& saved) {
             EXPECT_TRUE(d.allOda[5].odaKirli) << "occupied comes back dirty, as for any occupied room";
             // The saved repair does not include the later change from occupied to dirty, so the
             // file says odaDolu while the loaded record says odaKirli.
             const ODA o = *DecodeOda(saved);
             EXPECT_TRUE(o.odaDolu && !o.odaKilitli && !o.odaBos && !o.odaKirli);
         }},
        {-1, R"({"coin":-40,"energi":-2,"otelPuanYildiz":1000,"gun":1,"ay":1,"yil":2024})",
         "coin -40 set to 0; energi -2 set to 0",
         [](const DataController& d, const std::string& saved) {
             EXPECT_EQ(d.playerVeri.coin, 0);
             EXPECT_EQ(d.playerVeri.energi, 0);
             EXPECT_EQ(DecodePlayer(saved)->coin, 0);
         }},
    };
    // All files start out consistent, so only those overwritten by the cases below can be set
    // aside; room 0 is the check on that.
    for (int i = 0; i < kOdaSayisi; ++i) {
        ODA r;
        r.odaID = i;
        WriteText(OdaYolu(i), EncodeOda(r));
    }
    WriteText(PlayerYolu(), EncodePlayer(PlayerData{}));
    for (const Case& c : cases) WriteText(c.oda < 0 ? PlayerYolu() : OdaYolu(c.oda), c.text);
    // With the flag set, the energy of -2 reaches the repair instead of being granted as 50.
    eng::Prefs::SetString("energiAtandi", "true");

    auto log = eng::Log::CaptureForTest();
    Baslat();
    DataController::KayitlariBekle();
    for (const Case& c : cases) {
        const auto path = c.oda < 0 ? PlayerYolu() : OdaYolu(c.oda);
        SCOPED_TRACE(path.filename().string());
        const auto aside = FilesStartingWith(dir.path(), path.filename().string() + ".bad-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(aside[0]), c.text) << "the original is kept byte for byte";
        int warnings = 0;
        // The space after the path excludes names that go on with .bad-, so the warning must name
        // the file itself; the sum then counts the matching entries.
        for (const auto& e : log.Entries())
            warnings += e.level == spdlog::level::warn && e.text.find(path.string() + " ") != std::string::npos &&
                        e.text.find("repaired") != std::string::npos;
        EXPECT_EQ(warnings, 1);
        EXPECT_TRUE(log.Contains(c.says)) << c.says;
        c.check(*dc, ReadText(path));
    }
    EXPECT_TRUE(FilesStartingWith(dir.path(), "odaData_0.json.bad-").empty()) << "a consistent file is left alone";
}
