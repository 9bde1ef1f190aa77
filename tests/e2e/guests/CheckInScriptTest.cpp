// Whole check-ins played through the window's controls, headless: the guest arrives, the player takes
// the payment, the guest walks to its room, sleeps and leaves it dirty.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>

#include "engine/storage/Prefs.h"
#include "support/RunProcess.h"

using testsupport::RunProcess;
using testsupport::TempDir;

namespace {

const std::string kHotel = HOTEL_BINARY;
const std::string kDir = std::string(HOTEL_SOURCE_DIR) + "/tests/e2e/guests/";

// Room 1 (id 0) bought, with a bed and a toilet, at 40 a day.
const char* kOda0 =
    R"({"odaID":0,"allEsyaID":[0,41],"allEsyaPosition":[{"x":-0.5,"y":0,"z":4.5},{"x":1.5,"y":0,"z":6}],)"
    R"("allEsyaRotation":[{"x":0,"y":0,"z":0,"w":1},{"x":0,"y":0,"z":0,"w":1}],"allEsyaOrderID":[-1,-1],)"
    R"("allCopMiktari":0,"perdeAcildiMi":true,"yatakTemizlendiMi":true,"odaKilitli":false,"odaBos":true,)"
    R"("odaDolu":false,"odaKirli":false,"kalanGun":0,"odaDegeri":29,"satinAlmaDegeri":100,"satinAlmaYildizDegeri":1})";

std::string Oku(const std::string& p) {
    return testsupport::ReadAll(p);
}

class CheckInScript : public ::testing::Test {
protected:
    // The script with its placeholders filled, run headless with a fixed seed; same seed and same input
    // replay the same run, so a first run can read what the guest pays.
    testsupport::ProcessResult Oyna(const std::string& sablon, const std::vector<std::pair<std::string, std::string>>& yer) {
        std::string s = Oku(kDir + sablon);
        for (const auto& [k, v] : yer) s = std::regex_replace(s, std::regex(k), v);
        const std::string dosya = tmp.File("play.script");
        std::ofstream(dosya) << s;
        // Each run starts from the same saves and preferences.
        for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
            if (e.path().filename() != "play.script") std::filesystem::remove_all(e.path());
        std::ofstream(tmp.File("odaData_0.json")) << kOda0;
        {
            eng::PrefsStore prefs;
            EXPECT_TRUE(prefs.Open(tmp.path()));
            prefs.SetInt("tutorialNo", -1);  // past the tutorial: the computer can be used
            prefs.SetString("otelAdi", "Test Hotel");
            // A card payment has been seen before, so this one is cash.
            if (kartGoruldu) prefs.SetString("krediKart", "true");
        }
        return RunProcess(kHotel, {"--headless", "--scene", "1", "--seed", "5", "--data-dir", tmp.path(),
                                   "--set", "staff-off=true", "--script", dosya});  // the player's own check-in
    }

    static std::string Bul(const std::string& metin, const std::string& desen) {
        std::smatch m;
        if (!std::regex_search(metin, m, std::regex(desen))) return {};
        return m[1];
    }

    static int Coin(const std::string& player) { return std::stoi(Bul(player, "\"coin\":(-?[0-9]+)")); }

    TempDir tmp;
    bool kartGoruldu = false;
};

std::string TusBas(const std::string& rakamlar) {
    std::string out;
    for (char c : rakamlar) out += std::string("press POSKey_") + c + "\n";
    return out;
}

// Greedy change from the drawer's money.
std::string ParaUstu(double tutar) {
    std::string out;
    long kurus = std::lround(tutar * 100);
    for (auto [deger, ad] : {std::pair{2000L, "20"}, {1000L, "10"}, {500L, "5"}, {100L, "1"}, {50L, "0.5"}, {25L, "0.25"}})
        for (; kurus >= deger; kurus -= deger) out += std::string("press NakitBTN_") + ad + "\n";
    EXPECT_EQ(kurus, 0);
    return out;
}

TEST_F(CheckInScript, CardCheckInCreditsTheRentAndTheGuestLeavesTheRoomDirty) {
    auto deneme = Oyna("checkin_card.script", {{"@PAY", "quit"}});
    ASSERT_EQ(deneme.exitCode, 0) << deneme.output;
    const std::string tutar = Bul(deneme.output, "Payment of ([0-9.]+) by card");
    ASSERT_FALSE(tutar.empty()) << deneme.output;
    EXPECT_TRUE(tutar == "40" || tutar == "80") << tutar;

    const std::string coin = std::to_string(250 + std::stoi(tutar));
    auto odendi = Oyna("checkin_card.script", {{"@PAY", TusBas(tutar) + "expect POS_total_txt text " + tutar +
                                                            "\npress POS_OKBTN\nwait 2.5\nexpect coin_txt text " +
                                                            coin + "\nquit"}});
    ASSERT_EQ(odendi.exitCode, 0) << odendi.output;
    EXPECT_EQ(Coin(Oku(tmp.File("oyuncuVeri.json"))), 250 + std::stoi(tutar));
    const std::string oda = Oku(tmp.File("odaData_0.json"));
    EXPECT_NE(oda.find("\"odaDolu\":true"), std::string::npos) << oda;
    const std::string olaylar = Oku(tmp.File("analytics.jsonl"));
    const std::string checkin = Bul(olaylar, "(\\{\"event\":\"room_checkin\"[^\n]*)");
    ASSERT_FALSE(checkin.empty()) << olaylar;
    EXPECT_NE(checkin.find("\"room_id\":1,\"checkin_price\":" + tutar + ","), std::string::npos) << checkin;

    // The guest walks to the room, opens its door (inside the room's entry blocker), sleeps 10 s, leaves.
    auto bitti = Oyna("checkin_card.script", {{"@PAY", TusBas(tutar) + "press POS_OKBTN\nwait 30\nquit"}});
    ASSERT_EQ(bitti.exitCode, 0) << bitti.output;
    const std::string kirli = Oku(tmp.File("odaData_0.json"));
    EXPECT_NE(kirli.find("\"odaKirli\":true"), std::string::npos) << kirli;
    EXPECT_NE(kirli.find("\"allCopMiktari\":1"), std::string::npos) << kirli;
    EXPECT_EQ(Coin(Oku(tmp.File("oyuncuVeri.json"))), 250 + std::stoi(tutar));
}

TEST_F(CheckInScript, CashCheckInNeedsTheRightChangeAfterAWrongTry) {
    kartGoruldu = true;
    auto deneme = Oyna("checkin_cash.script",
                       {{"@WRONG", ""}, {"press Nakit_OKBTN\n", ""}, {"expect YanlisTutarInfo shown\n", ""}, {"@PAY", "quit"}});
    ASSERT_EQ(deneme.exitCode, 0) << deneme.output;
    const std::string kira = Bul(deneme.output, "Payment of ([0-9.]+) by cash");
    const std::string ustu = Bul(deneme.output, "change due ([0-9.]+)");
    ASSERT_FALSE(ustu.empty()) << deneme.output;

    const std::string dogru = ParaUstu(std::stod(ustu));
    const std::string hata = ustu == "1.00" ? "press NakitBTN_5" : "press NakitBTN_1";  // never the right change
    auto yanlis = Oyna("checkin_cash.script", {{"@WRONG", hata}, {"@PAY", dogru + "wait 2\nquit"}});
    ASSERT_EQ(yanlis.exitCode, 0) << yanlis.output;
    // OK was never pressed after the right change: nothing booked, nothing credited.
    EXPECT_EQ(Coin(Oku(tmp.File("oyuncuVeri.json"))), 250);

    auto odendi = Oyna("checkin_cash.script",
                       {{"@WRONG", hata},
                        {"@PAY", dogru + "expect nakitGiving_txt text <color=green>" + ustu +
                                     "</color>\npress Nakit_OKBTN\nwait 30\nquit"}});
    ASSERT_EQ(odendi.exitCode, 0) << odendi.output;
    EXPECT_EQ(Coin(Oku(tmp.File("oyuncuVeri.json"))), 250 + std::stoi(kira));
    const std::string oda = Oku(tmp.File("odaData_0.json"));
    EXPECT_NE(oda.find("\"odaKirli\":true"), std::string::npos) << oda;
}

}  // namespace
