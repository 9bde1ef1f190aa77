// tools/smoke.script, the session docs/script.md shows, played headless through the real game on a
// fresh save: it must run to its end without an error or an unmet expectation.
#include <gtest/gtest.h>

#include <string>

#include "support/RunProcess.h"

namespace {

TEST(SmokeScript, PlaysToItsEndHeadless) {
    testsupport::TempDir tmp;
    const testsupport::ProcessResult r = testsupport::RunProcess(
        HOTEL_BINARY, {"--headless", "--seed", "1", "--quit-after", "600", "--data-dir", tmp.File("data"),
                       "--script", HOTEL_SOURCE_DIR "/tools/smoke.script"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The screenshot line comes just before the quit; a headless run logs it as skipped, and that must
    // be the only script line in the log (any other is an error).
    size_t reports = 0;
    for (size_t pos = r.output.find("script line"); pos != std::string::npos;
         pos = r.output.find("script line", pos + 1))
        ++reports;
    EXPECT_NE(r.output.find("screenshot 'smoke.png' skipped"), std::string::npos) << r.output;
    EXPECT_EQ(reports, 1u) << r.output;
}

}  // namespace
