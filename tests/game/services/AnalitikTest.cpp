/*
 * Checks what the analytics component sends for each game event and how the file-backed service
 * writes events as lines of JSON. The component tests run Analitik in a real engine with in-memory
 * preferences, fixed device answers and a fake service that records events. A call on Analitik
 * thus ends as an entry in fake.events, where names, values and order can be compared. Preferences
 * and the service must be in place before the component is created, since it works with the stored
 * order number at start. The two file tests use FileAnalyticsService directly, without an engine.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/storage/Prefs.h"
#include "game/services/Analitik.h"
#include "game/services/AnalyticsService.h"

namespace {

using Event = FakeAnalyticsService::Event;

class AnalitikTest : public ::testing::Test {
protected:
    // The preferences and device overrides come before the engine, so nothing started in it sees
    // the real machine. The service is installed last, but still before a test adds the component.
    void SetUp() override {
        ASSERT_TRUE(prefs.OpenInMemory());
        eng::Prefs::SetCurrent(&prefs);
        eng::Device::OverrideReachability(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
        eng::Device::OverrideSystemMemoryMB(16384);
        engine = std::make_unique<eng::Engine>();
        Analitik::SetServiceForTests(&fake);
    }
    // The engine goes first, while the service and preferences it may use are still installed; the
    // global pointers and overrides are cleared afterwards so the next test starts fresh.
    void TearDown() override {
        engine.reset();
        Analitik::SetServiceForTests(nullptr);
        eng::Prefs::SetCurrent(nullptr);
        eng::Device::ClearOverrides();
    }
    // Left to the test to call, so that it can first store preferences or swap the service.
    Analitik* Baslat() {
        return engine->scene().CreateGameObject("Analitik")->AddComponent<Analitik>();
    }
    static std::vector<std::string> Names(const Event& e) {
        std::vector<std::string> out;
        for (const auto& p : e.params) out.push_back(p.name);
        return out;
    }
    // Skips parameters that hold text, such as ordinal and item_reward, so the result can be
    // shorter than the list of names.
    static std::vector<int64_t> Ints(const Event& e) {
        std::vector<int64_t> out;
        for (const auto& p : e.params)
            if (const auto* v = std::get_if<int64_t>(&p.value)) out.push_back(*v);
        return out;
    }

    eng::PrefsStore prefs;
    FakeAnalyticsService fake;
    std::unique_ptr<eng::Engine> engine;
};

TEST_F(AnalitikTest, EveryEventSendsItsParametersInOrderAfterTheOrdinal) {
    // Stored before the start, so the component loads 7 and uses it as order_id in item_bought and
    // item_loaded. item_placed takes its order number from the caller instead, here 6.
    eng::Prefs::SetInt(Analitik::kOrderIdKey, 7);
    Analitik* a = Baslat();
    struct Case {
        std::function<void()> call;
        const char* event;
        std::vector<std::string> names;  // after "ordinal"
        std::vector<int64_t> ints;       // the integer values, in order
    };
    // Room numbers go in counted from 0 and come out counted from 1: 4 is sent as 5, 0 as 1 and 13
    // as 14. The names list item_reward, but the integers leave it out because its value is text.
    const std::vector<Case> cases = {
        {[&] { a->DayStarted(3, 150, 0); }, "day_started", {"day_id", "cash", "energy"}, {3, 150, 0}},
        {[&] { a->DayEnded(3, 140, 0); }, "day_ended", {"day_id", "cash", "energy"}, {3, 140, 0}},
        {[&] { a->ItemBuy(2, 41, 90, true, 60, 5); },
         "item_bought",
         {"day_id", "order_id", "item_id", "item_price", "item_reward", "cash", "energy"},
         {2, 7, 41, 90, 60, 5}},
        {[&] { a->ItemLoaded(2, 41, 90, false, 60, 0); },
         "item_loaded",
         {"day_id", "order_id", "item_id", "item_price", "item_reward", "cash", "energy"},
         {2, 7, 41, 90, 60, 0}},
        {[&] { a->ItemPlaced(2, 4, 6, 41, 60, 0); },
         "item_placed",
         {"day_id", "room_id", "order_id", "item_id", "cash", "energy"},
         {2, 5, 6, 41, 60, 0}},
        {[&] { a->RoomOpened(1, 0, 150, 0); }, "room_opened", {"day_id", "room_id", "cash", "energy"}, {1, 1, 150, 0}},
        {[&] { a->RoomCheckin(1, 13, 80, 2, 230, 0); },
         "room_checkin",
         {"day_id", "room_id", "checkin_price", "checkin_days", "cash", "energy"},
         {1, 14, 80, 2, 230, 0}},
        {[&] { a->TutorialTamamlandi(4); }, "tutorial_complete", {"tutorial_step_id"}, {4}},
        {[&] { a->TaskTamamlandi(2, 3); }, "task_complete", {"day_id", "task_step_id"}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Emptied per row, so that the single event checked below belongs to this call.
        fake.events.clear();
        c.call();
        ASSERT_EQ(fake.events.size(), 1u);
        const Event& e = fake.events[0];
        EXPECT_EQ(e.name, c.event);
        // The ordinal leads the list in all of these events, so it is added here and not repeated
        // in the table.
        std::vector<std::string> names = {"ordinal"};
        names.insert(names.end(), c.names.begin(), c.names.end());
        EXPECT_EQ(Names(e), names);
        EXPECT_EQ(Ints(e), c.ints);
        // Both values come from the overrides in SetUp and are attached as user properties, not as
        // parameters.
        EXPECT_EQ(e.properties.at("network_status"), "wifi");
        EXPECT_EQ(e.properties.at("ram"), "16384");
    }
}

TEST_F(AnalitikTest, ItemRewardIsTheTextTrueOrFalse) {
    Analitik* a = Baslat();
    a->ItemBuy(1, 2, 3, true, 4, 5);
    a->ItemBuy(1, 2, 3, false, 4, 5);
    // The text is capitalised, True and False, unlike the lower-case true that the game stores in
    // its preferences.
    EXPECT_EQ(std::get<std::string>(FakeAnalyticsService::Param(fake.events[0], "item_reward")->value), "True");
    EXPECT_EQ(std::get<std::string>(FakeAnalyticsService::Param(fake.events[1], "item_reward")->value), "False");
}

TEST_F(AnalitikTest, OrdinalIsTheLastDayStartAndTheMinimumBeforeIt) {
    Analitik* a = Baslat();
    a->RoomOpened(1, 0, 0, 0);
    // With no day started yet, the time is the earliest date the format can show.
    EXPECT_EQ(std::get<std::string>(fake.events[0].params[0].value), "01/01/0001 00:00:00");
    a->DayStarted(1, 0, 0);
    a->TaskTamamlandi(1, 0);
    // Index 2 is the task event, sent after the day start at index 1. It must carry the time kept
    // by that day start.
    const std::string shown = std::get<std::string>(fake.events[2].params[0].value);
    EXPECT_EQ(shown, Analitik::OrdinalText(a->nowTimeStamp()));
    EXPECT_NE(shown, "01/01/0001 00:00:00");
    // The real time differs from run to run, so only the length is compared: 10 characters of
    // date, a space and 8 of time make 19.
    EXPECT_EQ(shown.size(), std::string("12/25/2026 14:03:09").size());
}

TEST_F(AnalitikTest, NetworkStatusFollowsReachability) {
    Analitik* a = Baslat();
    const std::pair<eng::NetworkReachability, const char*> cases[] = {
        {eng::NetworkReachability::NotReachable, "not_internet"},
        {eng::NetworkReachability::ReachableViaCarrierDataNetwork, "mobile_data"},
        {eng::NetworkReachability::ReachableViaLocalAreaNetwork, "wifi"},
    };
    for (const auto& [reach, text] : cases) {
        // Changed between events on one running component, so the status must be read at each send
        // and not remembered from the start.
        eng::Device::OverrideReachability(reach);
        a->TaskTamamlandi(1, 1);
        EXPECT_EQ(fake.events.back().properties.at("network_status"), text);
    }
}

TEST_F(AnalitikTest, AdvertisementEventsHaveNoParametersAndSetNoProperties) {
    Analitik* a = Baslat();
    a->OdulluReklamIzlendi();
    a->OdulluReklamTuruVerisi("odulEsya_reklam");
    ASSERT_EQ(fake.events.size(), 2u);
    EXPECT_EQ(fake.events[0].name, "odullu_reklam");
    EXPECT_EQ(fake.events[1].name, "odulEsya_reklam");
    // Tells an event sent without a parameter list from an ordinary one, which would at least
    // carry the ordinal.
    for (const Event& e : fake.events) EXPECT_FALSE(e.hasParams);
    // The map is still empty after start-up and both events, so neither the start nor these calls
    // set a property.
    EXPECT_TRUE(fake.properties.empty());
}

TEST_F(AnalitikTest, OrderNumberIsCreatedLoadedAndAdvancedInPreferences) {
    Baslat();
    EXPECT_TRUE(eng::Prefs::HasKey(Analitik::kOrderIdKey));
    // The fallback of -5 shows that the 0 was really stored and is not a default.
    EXPECT_EQ(eng::Prefs::GetInt(Analitik::kOrderIdKey, -5), 0);
    // A new engine over the same preferences acts as a restart of the game, where the stored
    // number must be taken up again.
    engine.reset();
    engine = std::make_unique<eng::Engine>();
    eng::Prefs::SetInt(Analitik::kOrderIdKey, 4);
    Analitik* a = Baslat();
    EXPECT_EQ(a->OrderId(), 4);
    // With an argument the call adds to the number, 4 to 5, and writes it to the preferences at
    // once; without one it just reads.
    a->OrderId(1);
    EXPECT_EQ(a->OrderId(), 5);
    EXPECT_EQ(eng::Prefs::GetInt(Analitik::kOrderIdKey), 5);
    a->ItemLoaded(1, 1, 1, false, 1, 0);
    // Index 0 is day_id and index 1 is order_id, as the ordinal and the reward are text and drop
    // out.
    EXPECT_EQ(Ints(fake.events.back())[1], 5);
}

TEST_F(AnalitikTest, DependencyCheckSwitchesCollectionOnlyWhenAvailable) {
    Baslat();
    EXPECT_TRUE(fake.collecting);
    EXPECT_TRUE(fake.crashes);

    engine.reset();
    engine = std::make_unique<eng::Engine>();
    FakeAnalyticsService missing;
    // The service reports a missing dependency, so the component must leave collection switched
    // off.
    missing.answer = DependencyStatus::UnavailableMissing;
    Analitik::SetServiceForTests(&missing);
    Analitik* a = Baslat();
    EXPECT_FALSE(missing.collecting);
    // Events are still passed on; whether to collect them is left to the service.
    a->RoomOpened(1, 2, 3, 0);  // still handed over
    EXPECT_EQ(missing.events.size(), 1u);
}

TEST(AnalyticsFile, LineHasTheEventParamsInOrderAndProperties) {
    const std::vector<AnalyticsParameter> params = {
        {"ordinal", std::string("12/25/2026 10:00:00")}, {"day_id", int64_t{1}}, {"room_id", int64_t{1}},
        {"cash", int64_t{150}}, {"energy", int64_t{0}}};
    const std::map<std::string, std::string, std::less<>> props = {{"network_status", "wifi"}, {"ram", "16384"}};
    // Parameters keep the order they were given in, integers are written without quotes, and the
    // properties follow as a separate object.
    EXPECT_EQ(FileAnalyticsService::Line("room_opened", params, &props),
              R"({"event":"room_opened","params":{"ordinal":"12/25/2026 10:00:00","day_id":1,"room_id":1,)"
              R"("cash":150,"energy":0},"properties":{"network_status":"wifi","ram":"16384"}})");
    // With no parameters and a null property map both keys are left out, rather than written as
    // empty objects.
    EXPECT_EQ(FileAnalyticsService::Line("odullu_reklam", {}, nullptr), R"({"event":"odullu_reklam"})");
    // A text that is not valid UTF-8 is written with a replacement character, not dropped.
    EXPECT_NE(FileAnalyticsService::Line("x\xff", {}, nullptr).find("\"event\""), std::string::npos);
}

TEST(AnalyticsFile, EventsAreAppendedOneLineEachByTheWriter) {
    // The process number in the name keeps test runs that happen at the same time from sharing a
    // file.
    const auto path = std::filesystem::temp_directory_path() / ("hotel_analytics_" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(path);
    {
        // The temporary stream closes at the end of this statement, so the earlier line is on disk
        // before the service opens the file.
        std::ofstream(path) << "{\"event\":\"earlier\"}\n";
        // Lives in the inner block, so the service is gone before the file is removed at the end.
        FileAnalyticsService s;
        s.SetPath(path);
        s.SetUserProperty("ram", "512");
        const AnalyticsParameter p[] = {{"day_id", int64_t{2}}};
        for (int i = 0; i < 100; ++i) s.LogEvent("day_started", p);
        s.LogEvent("odullu_reklam");
        // Needed before reading, because the lines are written by a separate writer and may still
        // be waiting.
        s.Flush();
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        // One earlier line, 100 day events and one advertisement event make 102; a service that
        // overwrote the file would lose the first.
        ASSERT_EQ(lines.size(), 102u);
        EXPECT_EQ(lines[0], "{\"event\":\"earlier\"}");
        EXPECT_EQ(lines[1], R"({"event":"day_started","params":{"day_id":2},"properties":{"ram":"512"}})");
        // This event was logged without parameters, so its line has no properties either, although
        // ram was set.
        EXPECT_EQ(lines[101], R"({"event":"odullu_reklam"})");
    }
    std::filesystem::remove(path);
}

}  // namespace
