// The money truck of a ready delivery, found and claimed as a player would: the first one free, the
// next by watching an advertisement, played headless through the game.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/Prefs.h"
#include "support/HeadlessPlay.h"
#include "support/RunProcess.h"

using testsupport::Has;
using testsupport::ReadAll;
using testsupport::TempDir;

namespace {

// Orders the simple bed (100 coins) and waits `sure` s: the delivery takes 5 s the first time and 12 s
// the second, and the money truck comes 2 s after it. Then the player walks up to the money truck, looks
// at it, checks the panel it offers (and `etiketler`), claims it and checks the coins.
std::string ParaKamyonunuAl(int sure, const std::string& panel, const std::string& oteki,
                            const std::string& etiketler, int coin) {
    return "wait 0.3\n"
           "goto OrderPC\n"
           "look OrderPC\n"
           "press SiparisPCBTN\n"
           "wait 1\n"
           "press UrunBTN_0/CoinBTN\n"
           "press SiparisiVerBTN\n"
           "wait " + std::to_string(sure) + "\n"
           "expect " + panel + " hidden\n"
           "goto MoneyTruck\n"
           "look MoneyTruck\n"
           "wait 0.3\n"
           "expect " + panel + " shown\n"
           "expect " + oteki + " hidden\n" + etiketler +
           "press " + panel + "/ClaimBTN\n"
           "wait 3\n"
           "expect " + panel + " hidden\n"
           "expect coin_txt text " + std::to_string(coin) + "\n"
           "quit\n";
}

TEST(RewardsRun, MoneyTruckPaysFreeFirstThenByAdvertisement) {
    TempDir tmp;
    const std::string data = testsupport::DataPastTutorial(tmp);
    auto r = testsupport::PlayHeadless(HOTEL_BINARY, tmp, data,
                                       ParaKamyonunuAl(9, "odulPanelBedava", "odulPanelReklamli", "", 650), 60);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(ReadAll(data + "/oyuncuVeri.json"), "\"coin\":650,"));

    // The next truck offers $150 for an advertisement, and the one after will offer $175.
    r = testsupport::PlayHeadless(HOTEL_BINARY, tmp, data,
                                  ParaKamyonunuAl(16, "odulPanelReklamli", "odulPanelBedava",
                                                  "expect reklamParaPNL_txt text $150\n"
                                                  "expect reklamParaPNLGelecekteki_txt text Next prize $175\n",
                                                  700),
                                  60);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(ReadAll(data + "/oyuncuVeri.json"), "\"coin\":700,"));
    const std::string events = ReadAll(data + "/analytics.jsonl");
    EXPECT_TRUE(Has(events, "{\"event\":\"odullu_reklam\"}")) << events;
    EXPECT_TRUE(Has(events, "{\"event\":\"car_cash_150\"}")) << events;
    eng::PrefsStore prefs;
    ASSERT_TRUE(prefs.Open(data));
    EXPECT_EQ(prefs.GetString("odulBedavaAlindi"), "true");
    EXPECT_EQ(prefs.GetInt("paraKamyonuOdulu"), 175);
}

}  // namespace
