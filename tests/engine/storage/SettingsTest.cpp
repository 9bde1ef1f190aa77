/*
 * Exercises the settings store: a JSON file in a temporary folder is loaded, command line
 * overrides sit on top of it, and lookups read the merged result. The store is static, so the
 * fixture empties it around each test. Load reports problems as text, with an empty string for
 * success. Secret values must appear neither in that text, nor in Describe, nor in log lines.
 */
#include "engine/storage/Settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "engine/log/Log.h"

#include <spdlog/spdlog.h>

using namespace eng;
using hoteltest::TempDir;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override { Settings::Clear(); }
    // The log holds its own secrets, so they are cleared as well; a leftover one could mask text
    // in a later test.
    void TearDown() override {
        Settings::Clear();
        Log::ClearSecretsForTest();
    }
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // following Load; an earlier file is overwritten.
    void WriteSettings(const std::string& json) { std::ofstream(dir / Settings::kFileName) << json; }
};

}  // namespace

TEST_F(SettingsTest, FileValuesWithCommandLineOverridesOnTop) {
    EXPECT_EQ(Settings::Load(dir.path()), "") << "no file is fine";
    EXPECT_FALSE(Settings::Has(Settings::kRemoteConfig));

    WriteSettings(R"({"remote-config": "http://127.0.0.1:9/config", "ad-unit-id": "unit-1"})");
    Settings::Override("ad-unit-id", "unit-from-cli");
    Settings::Override("analytics-url", "http://127.0.0.1:9/events");
    EXPECT_EQ(Settings::Load(dir.path()), "");

    EXPECT_EQ(Settings::Get(Settings::kRemoteConfig), "http://127.0.0.1:9/config");
    EXPECT_EQ(Settings::Get(Settings::kAdUnitId), "unit-from-cli") << "a load does not undo an override";
    EXPECT_EQ(Settings::Get(Settings::kAnalyticsUrl), "http://127.0.0.1:9/events");
    EXPECT_EQ(Settings::Get("missing", "fallback"), "fallback");

    // A reload replaces what the file said before.
    WriteSettings(R"({"analytics-url": "x"})");
    EXPECT_EQ(Settings::Load(dir.path()), "");
    EXPECT_FALSE(Settings::Has(Settings::kRemoteConfig));
}

TEST_F(SettingsTest, BadFileGivesOneLineNamingFileAndKeyButNotTheValue) {
    const std::string file = (dir / Settings::kFileName).string();
    struct Case {
        const char* json;
        std::vector<std::string> mentions;
        // True when the string entries next to a bad one must still load: app-token in the first
        // case, ok in the second.
        bool keepsGoodKeys;
    };
    const Case cases[] = {
        {R"({"app-token": "s3cr3t-value", "retries": 3})", {file, "\"retries\""}, true},
        {R"({"app-token": 12345678, "ok": "yes", "flag": true})",
         {file, "\"app-token\", \"flag\"", "are"},
         true},
        {R"({"app-token": "s3cr3t-value", )", {file, "not valid JSON"}, false},
        {R"(["app-token", "s3cr3t-value"])", {file, "one JSON object"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Without this, a key kept from the case before could satisfy or spoil the Has check
        // below.
        Settings::Clear();
        WriteSettings(c.json);
        std::string err = Settings::Load(dir.path());
        for (const auto& m : c.mentions) EXPECT_NE(err.find(m), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << err;
        EXPECT_EQ(err.find("s3cr3t"), std::string::npos) << err;
        EXPECT_EQ(err.find("12345678"), std::string::npos) << err;
        EXPECT_EQ(Settings::Has("app-token") || Settings::Has("ok"), c.keepsGoodKeys);
    }
}

TEST_F(SettingsTest, SecretsAreMaskedInDescribeAndInTheLog) {
    WriteSettings(R"({"app-token": "tok-from-file-123", "ad-unit-id": "unit-7", "attribution-token": ""})");
    ASSERT_EQ(Settings::Load(dir.path()), "");
    // No file entry has this name, yet its value must be masked in both outputs, so masking is not
    // tied to the file.
    Settings::Override("db_password", "hunter22");

    const std::string described = Settings::Describe();
    EXPECT_EQ(described,
              "ad-unit-id = unit-7 (file)\n"
              "app-token = *** (file)\n"
              "attribution-token =  (file)\n"
              "db_password = *** (command line)\n");
    EXPECT_EQ(Settings::Get(Settings::kAppToken), "tok-from-file-123") << "code still reads the real value";

    auto log = Log::CaptureForTest();
    spdlog::info("sending token tok-from-file-123 and hunter22 to unit-7");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"sending token *** and *** to unit-7"});
}
