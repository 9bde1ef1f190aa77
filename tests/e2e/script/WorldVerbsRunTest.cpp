// goto, look, expect and press with paths, run headless through the real game.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/RunProcess.h"

using testsupport::RunProcess;
using testsupport::TempDir;

namespace {

const std::string kHotel = HOTEL_BINARY;

// The inner braces close the stream before the program starts; otherwise the script could still
// sit in the buffer and be read empty or cut short.
testsupport::ProcessResult RunScript(const TempDir& tmp, const std::string& script) {
    { std::ofstream(tmp.File("run.script")) << script; }
    // The quit-after limit ends a run whose script never reaches its own quit.
    return RunProcess(kHotel, {"--headless", "--scene", "1", "--seed", "1", "--quit-after", "20", "--data-dir",
                               tmp.File("data"), "--script", tmp.File("run.script")});
}

// Lines of the output that report a script error.
std::vector<std::string> ScriptErrors(const std::string& output) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < output.size()) {
        // A last line without a newline counts too: for "a\nb" the second search finds nothing,
        // end becomes 3, "b" is taken, and pos becomes 4, which ends the loop.
        size_t end = output.find('\n', pos);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(pos, end - pos);
        if (line.find("script line") != std::string::npos) out.push_back(line);
        pos = end + 1;
    }
    return out;
}

TEST(WorldVerbsRun, AScriptThatHoldsRunsToItsQuit) {
    TempDir tmp;
    auto r = RunScript(tmp,
                       "wait 0.3\n"
                       "press OtelAdiPNLOKBTN\n"  // a first start: the hotel keeps its default name
                       "goto Oda_1/Door\n"
                       "look Oda_1/IncomeSign\n"
                       "expect coin_txt text 250\n"
                       "expect StarBadge shown\n"
                       "expect YetersizYildizInfoPNL hidden\n"
                       "press StarBadge\n"
                       "wait 0.5\n"
                       "expect YildizPNL shown\n"
                       "quit\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(ScriptErrors(r.output).empty()) << r.output;
}

// Code 4 means that an expectation was checked and did not hold; code 3 means that the target
// could not be settled, because it is missing or matches several objects. An expect on a missing
// object therefore gives 3, not 4.
TEST(WorldVerbsRun, AnUnmetExpectationExitsWithFourAndOneLine) {
    struct Case {
        const char* script;
        int exitCode;
        const char* line;
    };
    const Case cases[] = {
        {"expect coin_txt text 999\nquit\n", 4, "script line 1: expect 'coin_txt' text '999', found '250'"},
        {"wait 0.1\nexpect YildizPNL shown\nquit\n", 4, "script line 2: expect 'YildizPNL' shown, found hidden"},
        {"goto Door\nquit\n", 3, "script line 1: goto 'Door': ambiguous: 14 objects match"},
        {"look Oda_1/Nowhere\nquit\n", 3, "script line 1: look 'Oda_1/Nowhere': no such object"},
        {"expect Nothing_txt text 1\nquit\n", 3, "script line 1: expect 'Nothing_txt' text '1': missing"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps one run's save from changing what the next one finds.
        TempDir tmp;
        auto r = RunScript(tmp, c.script);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.script << r.output;
        const auto errors = ScriptErrors(r.output);
        // The quit after the failing line must add no report of its own. This has to be an ASSERT,
        // since errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << r.output;
        EXPECT_NE(errors[0].find(c.line), std::string::npos) << errors[0];
    }
}

}  // namespace
