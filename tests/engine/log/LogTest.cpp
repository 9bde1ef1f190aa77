/*
 * Exercises the logger from both ends: messages go in through spdlog's global calls and are read
 * back from the log file in a temporary folder or from an in-memory capture. Log::Init replaces
 * process-wide state and registered secrets outlast a test body, so those cases share a fixture
 * that undoes both. The redaction and quoting cases at the end only compare strings and need
 * neither folder nor logger.
 */
#include "engine/log/Log.h"
#include "engine/log/Quote.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <sstream>

#include "../storage/TempDir.h"

using namespace eng;
using hoteltest::TempDir;

namespace {

// Binary mode keeps any carriage return in the line. A file that cannot be opened gives an empty
// list, so callers assert the size before they index.
std::vector<std::string> FileLines(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each test leaves the process logger as a plain console logger again.
class LogTest : public ::testing::Test {
protected:
    // Destroyed only after TearDown has run, so the logger is shut down while its folder still
    // exists.
    TempDir dir;
    void TearDown() override {
        Log::Shutdown();
        Log::ClearSecretsForTest();
    }
};

}  // namespace

TEST_F(LogTest, FileGetsMessagesExactlyAsGiven) {
    ASSERT_EQ(Log::Init(dir.path(), spdlog::level::off), "");
    // The three escaped bytes are U+FFFD in UTF-8; they must reach the file unchanged.
    const std::string missing = "Dosya bulunamad\xEF\xBF\xBD: " + (dir / "odaData_3.json").string();
    spdlog::warn("{}", missing);
    spdlog::info("ODA JSON verisi kaydedildi: {}", "/data/odaData_0.json");
    // A lone std::string is taken as finished text, not as a format, so the braces need no
    // argument.
    spdlog::info(std::string("literal {} braces and 100% signs"));
    spdlog::debug("hata");
    spdlog::trace("below the file level");
    // The file is read while the logger is still open, so buffered lines must be written out
    // first.
    spdlog::default_logger()->flush();

    auto lines = FileLines(dir / Log::kFileName);
    // Five calls but four lines: debug is the lowest level the file keeps.
    ASSERT_EQ(lines.size(), 4u);
    // Only the tail is compared, because the text before the level tag is not fixed. The size test
    // comes first, or the unsigned subtraction would wrap on a short line.
    auto endsWith = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(endsWith(lines[0], "[warning] " + missing)) << lines[0];
    EXPECT_TRUE(endsWith(lines[1], "[info] ODA JSON verisi kaydedildi: /data/odaData_0.json")) << lines[1];
    EXPECT_TRUE(endsWith(lines[2], "[info] literal {} braces and 100% signs")) << lines[2];
    EXPECT_TRUE(endsWith(lines[3], "[debug] hata")) << lines[3];
}

TEST_F(LogTest, InitReportsAnUnwritableFolderAndKeepsLogging) {
    std::ofstream(dir / "plain-file") << "x";
    // The path names an existing regular file, so no log file can be created beneath it.
    std::string err = Log::Init(dir / "plain-file", spdlog::level::off);
    EXPECT_NE(err.find(Log::kFileName), std::string::npos) << err;
    auto log = Log::CaptureForTest();
    spdlog::info("still works");
    EXPECT_TRUE(log.Contains("still works"));
}

TEST_F(LogTest, CaptureSeesEveryLevelAndRestoresTheLogger) {
    ASSERT_EQ(Log::Init(dir.path(), spdlog::level::warn), "");
    const auto levelBefore = spdlog::default_logger()->level();
    {
        auto log = Log::CaptureForTest();
        spdlog::trace("t");
        spdlog::debug("d");
        spdlog::warn("w {}", 1);
        auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].level, spdlog::level::trace);
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"t", "d", "w 1"}));
        log.Clear();
        EXPECT_TRUE(log.Lines().empty());

        // Both objects die at the closing brace, the moved-from one last, and the logger must
        // still come out restored just once.
        Log::Capture moved = std::move(log);
        spdlog::error("after move");
        EXPECT_EQ(moved.Lines(), std::vector<std::string>{"after move"});
    }
    EXPECT_EQ(spdlog::default_logger()->level(), levelBefore);
    EXPECT_EQ(spdlog::default_logger()->sinks().size(), 2u);
    spdlog::default_logger()->flush();
    // The file kept its own level while the capture was on: no trace line reached it.
    auto lines = FileLines(dir / Log::kFileName);
    // The debug, warning and error lines: the warn level given to Init does not limit the file,
    // and Clear empties only the capture.
    ASSERT_EQ(lines.size(), 3u);
}

TEST_F(LogTest, RegisteredSecretsNeverReachAnySink) {
    ASSERT_EQ(Log::Init(dir.path(), spdlog::level::off), "");
    Log::AddSecret("abc");  // too short to mask safely
    Log::AddSecret("tok-123456");
    // Contains the shorter secret and is registered after it. Masking the shorter one first would
    // leave "***-long" in the output.
    Log::AddSecret("tok-123456-long");
    auto log = Log::CaptureForTest();
    spdlog::info("token=tok-123456-long&again=tok-123456 abc");
    spdlog::default_logger()->flush();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"token=***&again=*** abc"});
    auto lines = FileLines(dir / Log::kFileName);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("tok-"), std::string::npos) << lines[0];
}

TEST(LogRedact, SecretNamesAndUrls) {
    for (const char* name :
         {"app-token", "attribution-token", "apiKey", "API_KEY", "client.secret", "db_password"})
        EXPECT_TRUE(Log::IsSecretName(name)) << name;
    // "tokens-used" holds the word token yet is no secret, so a plain substring match would fail
    // here.
    for (const char* name : {"remote-config", "analytics-url", "ad-unit-id", "tokens-used", ""})
        EXPECT_FALSE(Log::IsSecretName(name)) << name;

    EXPECT_EQ(Log::Redact("hunter22"), "***");
    EXPECT_EQ(Log::Redact(""), "");

    struct Case {
        const char* url;
        const char* expected;
    };
    // Only the user part and the values of secret parameters are masked. A bare flag stays, an
    // empty token value still becomes ***, and an @ in the path does not count as a user part.
    const Case cases[] = {
        {"http://127.0.0.1:8080/config", "http://127.0.0.1:8080/config"},
        {"https://user:pw@host/p?a=1", "https://***@host/p?a=1"},
        {"https://host/e?app_token=abc&n=2&apiKey=z#frag",
         "https://host/e?app_token=***&n=2&apiKey=***#frag"},
        {"https://host/e?flag&token=", "https://host/e?flag&token=***"},
        {"https://host/path@odd?x=1", "https://host/path@odd?x=1"},
    };
    for (const Case& c : cases) EXPECT_EQ(Log::RedactUrl(c.url), c.expected) << c.url;
}

TEST(LogQuote, OutsideTextCannotSteerTheTerminalOrFloodTheLog) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The limit is 200 bytes of input: 250 give 200 and "50 more". With 199 letters and a two-byte
    // character the cut would fall inside the character, so it moves back to 199 and reports 2.
    // Bytes that are not valid UTF-8, including overlong forms and surrogates, are escaped one by
    // one.
    const Case cases[] = {
        {"CheckInBTN", "'CheckInBTN'"},
        {"a\nb\tc\r", "'a\\nb\\tc\\r'"},
        {std::string("x\0y", 3), "'x\\0y'"},
        {"\x1b[2J\x1b]0;t\x07\x7f", "'\\x1b[2J\\x1b]0;t\\x07\\x7f'"},
        {"it's a\\b", "'it\\'s a\\\\b'"},
        {"Kapı açık ✓ 🙂", "'Kapı açık ✓ 🙂'"},                       // UTF-8 passes
        {"\xc2\x9b" "31m", "'\\u009b31m'"},                             // a C1 control in UTF-8
        {"\xff\xfe\xc0\x80\xed\xa0\x80\xf8\x88\x80\x80\x80", "'\\xff\\xfe\\xc0\\x80\\xed\\xa0\\x80\\xf8\\x88\\x80\\x80\\x80'"},
        {"\xe2\x9c", "'\\xe2\\x9c'"},                                   // cut short
        {std::string(250, 'z'), "'" + std::string(200, 'z') + "'... (50 more bytes)"},
        {std::string(199, 'z') + "ğ", "'" + std::string(199, 'z') + "'... (2 more bytes)"},  // never half a character
    };
    for (const Case& c : cases) EXPECT_EQ(Log::Quote(c.in), c.out) << c.in;
}
