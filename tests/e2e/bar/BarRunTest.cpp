// A crate carried to the bar cabinet, its bottles thrown in and the empty crate binned, played headless
// through the game's input script as a player would.
#include <gtest/gtest.h>

#include <string>

#include "support/HeadlessPlay.h"
#include "support/RunProcess.h"

using testsupport::Has;
using testsupport::TempDir;

namespace {

TEST(BarRun, ACrateIntoTheCabinetAndTheEmptyCrateIntoTheBin) {
    TempDir tmp;
    const std::string data = testsupport::DataPastTutorial(tmp);
    std::string script =
        "wait 0.3\n"
        "goto Crate_0\n"
        "wait 0.1\n"
        "tap 50% 50%\n"          // picks the crate up
        "wait 0.7\n"
        "expect FirlatBTN hidden\n"
        "goto BarCabinet\n"
        "wait 0.1\n"
        "tap 50% 50%\n"          // looks into the cabinet
        "wait 0.7\n";
    for (int i = 0; i < 6; ++i) script += "expect FirlatBTN shown\npress FirlatBTN\nwait 0.6\n";
    script +=
        "expect FirlatBTN hidden\n"  // the crate is empty: the view is over
        "goto OutdoorBin\n"
        "wait 0.1\n"
        "tap 50% 50%\n"
        "wait 1\n"
        "quit\n";
    auto r = testsupport::PlayHeadless(HOTEL_BINARY, tmp, data, script, 30);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Six bottles at start and the crate's six.
    EXPECT_TRUE(Has(r.output, "Left the bar cabinet: 12 of 18 slots hold a bottle")) << r.output;
    EXPECT_TRUE(Has(r.output, "Crate thrown into the bin")) << r.output;
}

}  // namespace
