// The generated part of data/ is what tools/gen_content.py writes today: an edit made by hand to a
// generated file, or a generator change whose output was not committed, fails here by file name.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/RunProcess.h"

namespace {

namespace fs = std::filesystem;

// The first line on which two texts differ (1-based), for the message.
size_t FirstDifferentLine(const std::string& a, const std::string& b) {
    size_t line = 1;
    for (size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i) line += a[i] == '\n';
    return line;
}

TEST(GeneratedData, MatchesWhatTheGeneratorWrites) {
    testsupport::TempDir out;
    const testsupport::ProcessResult run =
        testsupport::RunProcess(HOTEL_PYTHON, {HOTEL_SOURCE_DIR "/tools/gen_content.py", out.path()});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const fs::path data = fs::path(HOTEL_SOURCE_DIR) / "data";
    std::vector<std::string> generated;
    for (const auto& e : fs::recursive_directory_iterator(out.path())) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), out.path()).generic_string();
        generated.push_back(rel);
        const fs::path committed = data / rel;
        if (!fs::exists(committed)) {
            ADD_FAILURE() << "data/" << rel << " is generated but missing: run tools/gen_content.py";
            continue;
        }
        const std::string want = testsupport::ReadAll(e.path().string());
        const std::string have = testsupport::ReadAll(committed.string());
        if (want != have)
            ADD_FAILURE() << "data/" << rel << " differs from the generator's output from line "
                          << FirstDifferentLine(want, have)
                          << " (edit tools/gen_content.py or data/catalog.csv, then run it)";
    }
    // The generator writes the scenes, the catalog records and the templates it owns.
    EXPECT_GE(generated.size(), 10u);
}

}  // namespace
