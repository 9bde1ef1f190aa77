/*
 * Drives the remote configuration fetch over loopback HTTP and checks which values a
 * RemoteConfigManager ends up with. A typical fixture test starts a server with a fixed reply and
 * hands its address to Baslat, which sets the overrides, creates the manager and steps the engine
 * until the service is no longer Pending. The service and the settings are shared by the whole
 * process, so both are reset around each fixture test, and looping tests reset the service again
 * between rounds. The two parse tests at the end call the static parsers directly, with neither
 * engine nor server.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <functional>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "support/TrickleServer.h"
#include "engine/device/Device.h"
#include "engine/storage/Settings.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/RemoteConfigService.h"

namespace {

// A loopback configuration server on a free port, answering GET /config with a fixed reply.
class TestServer {
public:
    // The port is bound before the thread starts, so url() is valid once the constructor returns.
    // The wait for is_running makes sure that neither a request nor the destructor's stop comes
    // before the server listens.
    TestServer(int status, std::string body) {
        server_.Get("/config", [this, status, body](const httplib::Request& req, httplib::Response& res) {
            ++requests;
            lastCacheControl = req.get_header_value("Cache-Control");
            res.status = status;
            res.set_content(body, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestServer() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }

    std::atomic<int> requests{0};
    std::string lastCacheControl;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        RemoteConfigService::DefaultInstance().Reset();
        eng::Settings::Clear();
        engine = std::make_unique<eng::Engine>();
    }
    void TearDown() override {
        engine.reset();
        RemoteConfigService::DefaultInstance().Reset();
        eng::Settings::Clear();
        eng::Device::ClearOverrides();
    }

    // Creates the manager and runs frames until its fetch has settled (bounded by wall time).
    RemoteConfigManager* Baslat(bool online, const std::string& url) {
        eng::Device::OverrideReachability(online ? eng::NetworkReachability::ReachableViaLocalAreaNetwork
                                                 : eng::NetworkReachability::NotReachable);
        // An empty url leaves the setting untouched, which is how a test runs without an address,
        // provided the settings were cleared before.
        if (!url.empty()) eng::Settings::Override(eng::Settings::kRemoteConfig, url);
        auto* rc =
            engine->scene().CreateGameObject("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        auto& service = RemoteConfigService::DefaultInstance();
        // Engine time is simulated but the network needs real time, hence the sleep beside each
        // step. The 20 seconds only bound a fetch that never settles; the method then still
        // returns and the caller's expectations decide.
        while (std::chrono::steady_clock::now() < deadline &&
               service.lastFetchStatus() == LastFetchStatus::Pending) {
            engine->Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 5; ++i) engine->Step(1.0f / 60.0f);  // the routine reads on the next frames
        return rc;
    }

    static void DefaultsExpected(const RemoteConfigManager& rc, size_t from = 0) {
        for (size_t i = from; i < std::size(RemoteConfigManager::kAnahtarlar); ++i) {
            const auto& a = RemoteConfigManager::kAnahtarlar[i];
            EXPECT_EQ(rc.*a.alan, a.varsayilan) << a.ad;
        }
    }

    std::unique_ptr<eng::Engine> engine;
};

TEST_F(RemoteConfigTest, DefaultsMatchTheTable) {
    RemoteConfigManager rc;
    // Thirteen prices followed by the divisor, in table order. The loop runs over this list, so a
    // row added to the table needs its value here too.
    const int32_t beklenen[] = {100, 250, 350, 500, 600, 750, 800, 900, 1000, 1150, 1250, 1350, 1550, 10};
    for (size_t i = 0; i < std::size(beklenen); ++i) {
        EXPECT_EQ(RemoteConfigManager::kAnahtarlar[i].varsayilan, beklenen[i]);
        EXPECT_EQ(rc.*RemoteConfigManager::kAnahtarlar[i].alan, beklenen[i]);
    }
    EXPECT_STREQ(RemoteConfigManager::kAnahtarlar[13].ad, "odakiralamaboleni");
}

TEST_F(RemoteConfigTest, OnlineFetchAppliesServerValues) {
    // Two usable texts, an unknown key and a boolean. The boolean does not end the read:
    // odakiralamaboleni, much further down the table in row 13, still becomes 5 and the manager is
    // ready.
    TestServer server(200, R"({"odaikifiyati":"120","odakiralamaboleni":"5","unrelated":"x","odaucfiyati":true})");
    auto* rc = Baslat(true, server.url());
    EXPECT_TRUE(rc->IsReady());
    EXPECT_EQ(rc->odaikifiyati, 120);
    EXPECT_EQ(rc->odakiralamaboleni, 5);
    EXPECT_EQ(rc->odaucfiyati, 250) << "a value neither text nor number counts as not sent";
    EXPECT_EQ(rc->odaondortfiyati, 1550) << "a key not sent keeps its built-in value";
    EXPECT_EQ(server.requests, 1);
    EXPECT_EQ(server.lastCacheControl, "no-cache");
}

TEST_F(RemoteConfigTest, OfflineMeansDefaultsAndNoRequest) {
    TestServer server(200, R"({"odaikifiyati":"120"})");
    auto* rc = Baslat(false, server.url());
    EXPECT_FALSE(rc->IsReady());
    DefaultsExpected(*rc);
    EXPECT_EQ(server.requests, 0);
}

TEST_F(RemoteConfigTest, FailedFetchesKeepDefaults) {
    struct Case {
        int status;
        const char* body;
        const char* why;
    };
    // The first body is good, so its status alone must cause the rejection; the last two come with
    // status 200, so there the body must.
    const Case cases[] = {
        {500, R"({"odaikifiyati":"120"})", "server error"},
        {404, "", "not found"},
        {200, "<html>oops</html>", "not JSON"},
        {200, R"(["120"])", "not an object"},
    };
    for (const Case& c : cases) {
        RemoteConfigService::DefaultInstance().Reset();
        TestServer server(c.status, c.body);
        auto* rc = Baslat(true, server.url());
        EXPECT_FALSE(rc->IsReady()) << c.why;
        EXPECT_EQ(server.requests, 1) << c.why;
        DefaultsExpected(*rc);
        eng::Destroy(rc->gameObject());
        engine->Step(1.0f / 60.0f);
    }
}

TEST_F(RemoteConfigTest, NoAddressOrNoServerMeansDefaults) {
    for (std::string url :
         {std::string(), std::string("ftp://127.0.0.1/x"), std::string("http://127.0.0.1:1/config"),
          std::string("http://user:pw@127.0.0.1/config")}) {
        RemoteConfigService::DefaultInstance().Reset();
        // Baslat sets nothing for an empty url, so without this clear such a round would inherit
        // the address of the one before it.
        eng::Settings::Clear();
        auto* rc = Baslat(true, url);
        EXPECT_FALSE(rc->IsReady()) << url;
        DefaultsExpected(*rc);
        eng::Destroy(rc->gameObject());
        engine->Step(1.0f / 60.0f);
    }
}

TEST_F(RemoteConfigTest, LettersStopTheReadAtThatKey) {
    // The read goes through the table row by row and ends at the first text that is not a number.
    // Rows 0 to 2 have taken 101, 202 and 303 by then and keep them; "abc" in row 3 ends it, so
    // the valid 606 and 3 behind it are not used.
    TestServer server(200, R"({"odaikifiyati":"101","odaucfiyati":"202","odadortfiyati":"303",)"
                           R"("odabesfiyati":"abc","odaaltifiyati":"606","odakiralamaboleni":"3"})");
    auto* rc = Baslat(true, server.url());
    EXPECT_FALSE(rc->IsReady());
    EXPECT_EQ(rc->odaikifiyati, 101);
    EXPECT_EQ(rc->odaucfiyati, 202);
    EXPECT_EQ(rc->odadortfiyati, 303);
    DefaultsExpected(*rc, 3);  // rooms 4 to 13 and the divisor
}

TEST_F(RemoteConfigTest, DivisorBelowOneBecomesTheDefault) {
    // Zero cannot serve as a divisor. It is replaced when the values are applied and, unlike
    // letters, it leaves the manager ready.
    TestServer server(200, R"({"odakiralamaboleni":"0"})");
    auto* rc = Baslat(true, server.url());
    EXPECT_TRUE(rc->IsReady());
    EXPECT_EQ(rc->odakiralamaboleni, 10);
    // The field can be written from outside, so RentDivisor checks it again on use: -4 set after
    // the fetch still gives 10.
    rc->odakiralamaboleni = -4;
    EXPECT_EQ(rc->RentDivisor(), 10);
}

// Whatever the server does, the fetch ends within its deadline, the outcome says why, and the values that
// arrive are used as the server meant them.
TEST_F(RemoteConfigTest, ServersThatMisbehave) {
    using namespace std::chrono_literals;
    struct Case {
        const char* what;
        std::function<std::string()> start;  // returns the address
        bool ready;
        std::function<void(const RemoteConfigManager&)> values;
        const char* says;
    };
    std::unique_ptr<testsupport::TrickleServer> trickle;
    std::unique_ptr<TestServer> plain;
    const std::string body = R"({"odaikifiyati":"120"})";
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
    const Case cases[] = {
        {"one byte of the headers every 200 ms",
         [&] {
             // A byte every 200 ms keeps the connection active, so a timeout on silence alone
             // would not end this fetch; the deadline has to cover the whole exchange. In 1000 ms
             // about five bytes arrive, fewer than the 17 of the status line.
             trickle = std::make_unique<testsupport::TrickleServer>(reply, 200ms);
             return trickle->url();
         },
         false, [](const RemoteConfigManager& rc) { EXPECT_EQ(rc.odaikifiyati, 100); }, "did not answer within 1000 ms"},
        {"headers at once, then one byte of the body every 200 ms",
         [&] {
             // The body is swapped for as many spaces, 22 here, so the Content-Length in the
             // headers still holds.
             trickle = std::make_unique<testsupport::TrickleServer>(
                 std::string(reply.begin(), reply.end() - static_cast<long>(body.size())) + std::string(body.size(), ' '),
                 200ms);
             return trickle->url();
         },
         false, nullptr, "did not answer within 1000 ms"},
        {"prices sent as JSON numbers",
         [&] {
             // Unquoted numbers count like text. The -5 parses but is no price, so that row alone
             // falls back to 250; the read goes on and the divisor becomes 4.
             plain = std::make_unique<TestServer>(200, R"({"odaikifiyati":120,"odaucfiyati":-5,"odakiralamaboleni":4})");
             return plain->url();
         },
         true,
         [](const RemoteConfigManager& rc) {
             EXPECT_EQ(rc.odaikifiyati, 120);
             EXPECT_EQ(rc.odaucfiyati, 250) << "a negative price uses its default";
             EXPECT_EQ(rc.odakiralamaboleni, 4);
         },
         "\"odaucfiyati\" is -5, a negative price; using 250"},
        {"an address with user credentials", [] { return std::string("http://user:pw@127.0.0.1:1/config"); }, false,
         nullptr, "carries user credentials"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoteConfigService::DefaultInstance().Reset();
        RemoteConfigService::DefaultInstance().SetDeadlineForTest(1000ms);
        eng::Settings::Clear();
        auto log = eng::Log::CaptureForTest();
        auto* rc = Baslat(true, c.start());
        EXPECT_EQ(rc->IsReady(), c.ready);
        if (c.values) c.values(*rc);
        EXPECT_TRUE(log.Contains(c.says)) << c.says;
        EXPECT_FALSE(log.Contains("user:pw"));
        if (c.ready) EXPECT_TRUE(log.Contains("values applied"));
        eng::Destroy(rc->gameObject());
        engine->Step(1.0f / 60.0f);
        RemoteConfigService::DefaultInstance().SetDeadlineForTest(0ms);
        trickle.reset();
        plain.reset();
    }
}

TEST(RemoteConfigParse, WholeNumbersOnly) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    // Blanks around the number and one sign are accepted, then the rest must be digits. 2147483648
    // is one above the int32_t maximum and is refused, not clamped; "12abc" and "1.5" are refused
    // although they begin with digits.
    const Case cases[] = {
        {"120", true, 120},
        {" 42 ", true, 42},
        {"-7", true, -7},
        {"+9", true, 9},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
        {"1.5", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"0x10", false, 0},
        {"1 2", false, 0},
        {"--1", false, 0},
    };
    for (const Case& c : cases) {
        int32_t v = 0;
        EXPECT_EQ(RemoteConfigManager::ParseInt(c.text, v), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(RemoteConfigParse, BodyKeepsTextAndNumbersAndRejectsOversizedInput) {
    std::map<std::string, std::string, std::less<>> out;
    std::string error;
    size_t ignored = 0;
    // Numbers are turned into text, even 1.5, which ParseInt would refuse later. Null and the
    // array are dropped and counted, which gives ignored = 2, but they do not fail the body.
    ASSERT_TRUE(RemoteConfigService::ParseBody(R"({"a":"1","b":2,"c":null,"d":"x","e":-3,"f":1.5,"g":[1]})",
                                               out, error, &ignored));
    const std::map<std::string, std::string, std::less<>> expected{
        {"a", "1"}, {"b", "2"}, {"d", "x"}, {"e", "-3"}, {"f", "1.5"}};
    EXPECT_EQ(out, expected);
    EXPECT_EQ(ignored, 2u);
    std::string big = "{";
    // The bound is inclusive, so the body holds kMaxKeys + 1 keys, one more than allowed.
    for (size_t i = 0; i <= RemoteConfigService::kMaxKeys; ++i)
        big += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":\"1\"";
    big += "}";
    EXPECT_FALSE(RemoteConfigService::ParseBody(big, out, error));
}

}  // namespace
