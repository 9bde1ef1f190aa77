// The advertisement and attribution seams: callbacks on the main thread, on real time, in the order a
// mediation service sends them.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/services/AdServices.h"
#include "game/services/ServiceCallbacks.h"

namespace {

constexpr float kFrame = 1.0f / 60;
const std::string kUnit = "0123456789abcdef";

class AdSeams : public ::testing::Test {
protected:
    // Frames are a sixtieth of a second, so 6 steps are 0.1 s and 30 steps are 0.5 s.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    // Every event of the client as one line, in arrival order.
    void Record(AdMediationClient& ads) {
        ads.onInitialised.AddListener([this] { log.push_back("initialised"); });
        ads.onRewardedAdLoaded.AddListener([this](const std::string& u, const AdInfo&) { log.push_back("loaded " + u); });
        ads.onRewardedAdLoadFailed.AddListener(
            [this](const std::string&, AdErrorCode c) { log.push_back(std::string("load failed ") + AdErrorName(c)); });
        ads.onRewardedAdDisplayFailed.AddListener([this](const std::string&, AdErrorCode c, const AdInfo&) {
            log.push_back(std::string("display failed ") + AdErrorName(c));
        });
        ads.onRewardedAdDisplayed.AddListener([this](const std::string&, const AdInfo&) { log.push_back("displayed"); });
        ads.onRewardedAdRevenuePaid.AddListener([this](const std::string&, const AdInfo& i) {
            log.push_back("revenue " + i.placement + " " + i.networkName);
        });
        ads.onRewardedAdReceivedReward.AddListener(
            [this](const std::string&, const AdReward&, const AdInfo&) { log.push_back("reward"); });
        ads.onRewardedAdHidden.AddListener([this](const std::string&, const AdInfo&) { log.push_back("hidden"); });
    }
    eng::Engine engine;
    std::vector<std::string> log;
};

TEST_F(AdSeams, CallbacksRunOnTheMainThreadAtAFrameNeverInsideThePost) {
    const std::thread::id main = std::this_thread::get_id();
    // Attached from the main thread before the first Post.
    ServiceCallbacks::Attach();
    std::vector<std::thread::id> ranOn;
    ServiceCallbacks::Post([&] { ranOn.push_back(std::this_thread::get_id()); });
    // Even a post made on the main thread has to wait for a frame.
    EXPECT_TRUE(ranOn.empty());
    // The worker only queues its callback. Both callbacks write to ranOn from the main thread
    // during the step, so the vector needs no lock.
    std::thread worker([&] { ServiceCallbacks::Post([&] { ranOn.push_back(std::this_thread::get_id()); }); });
    // Joined before the step, so the worker's post is certain to be queued when the frame runs.
    worker.join();
    Steps(1);
    ASSERT_EQ(ranOn.size(), 2u);
    EXPECT_EQ(ranOn[0], main);
    EXPECT_EQ(ranOn[1], main);

    // Waits are real time: they run out while the game is paused.
    eng::Time::SetTimeScale(0.0f);
    int fired = 0;
    ServiceCallbacks::Post([&] { ++fired; }, 0.5);
    // 29 frames are about 0.483 s, just short of the 0.5 s wait; the thirtieth completes it. With
    // the time scale at 0, game time would never get there.
    Steps(29);
    EXPECT_EQ(fired, 0);
    Steps(1);
    EXPECT_EQ(fired, 1);
    // The scale is set through a static call, so it is put back before the test ends.
    eng::Time::SetTimeScale(1.0f);
}

TEST_F(AdSeams, FakeMediationLoadsShowsRewardsAndReloads) {
    FakeAdMediation ads;
    Record(ads);
    ads.SetUserId("USER_ID");
    ads.Initialise();
    Steps(6);
    EXPECT_TRUE(ads.IsInitialised());
    ads.LoadRewardedAd(kUnit);
    // Loading answers later: the advertisement is not ready in the call itself, but it is after
    // half a second of frames.
    EXPECT_FALSE(ads.IsRewardedAdReady(kUnit));
    Steps(30);
    EXPECT_TRUE(ads.IsRewardedAdReady(kUnit));

    eng::Time::SetTimeScale(0.0f);  // the game pauses for the advertisement
    ads.ShowRewardedAd(kUnit, "room3_income_rwd");
    EXPECT_FALSE(ads.IsRewardedAdReady(kUnit));  // used up
    // One frame is enough for displayed, revenue, reward and hidden to arrive, even with the game
    // paused.
    Steps(1);
    eng::Time::SetTimeScale(1.0f);

    // This show must end in a display failure and must not be counted among the shown placements.
    ads.ShowRewardedAd(kUnit, "again");  // nothing loaded
    // Queues one failure. The next load gives NO_FILL, and the load after it succeeds again.
    ads.FailNextLoads({AdErrorCode::NoFill});
    ads.LoadRewardedAd(kUnit);
    Steps(31);
    ads.LoadRewardedAd(kUnit);
    Steps(31);
    // An advertisement closed early still reports its revenue but sends no reward, so in the log
    // hidden follows revenue directly.
    ads.CloseNextShowsEarly(1);
    ads.ShowRewardedAd(kUnit, "item_id_41_rwd");
    Steps(1);

    // Comparing the whole log checks order and count together; an extra or repeated event fails as
    // well.
    EXPECT_EQ(log, (std::vector<std::string>{"initialised", "loaded " + kUnit, "displayed",
                                             "revenue room3_income_rwd FakeNetwork", "reward", "hidden",
                                             "display failed AD_NOT_READY", "load failed NO_FILL",
                                             "loaded " + kUnit, "displayed", "revenue item_id_41_rwd FakeNetwork",
                                             "hidden"}));
    EXPECT_EQ(ads.userId(), "USER_ID");
    EXPECT_EQ(ads.shownPlacements(), (std::vector<std::string>{"room3_income_rwd", "item_id_41_rwd"}));
}

TEST_F(AdSeams, AClientThatIsGoneGetsNoCallbacks) {
    // Held by pointer so that the client can be destroyed while its initialisation callback is
    // still waiting.
    auto ads = std::make_unique<FakeAdMediation>();
    Record(*ads);
    ads->Initialise();
    ads.reset();
    // Far longer than the 0.1 s in which the other test sees initialisation finish, so a callback
    // that survived would have run by now.
    Steps(30);
    EXPECT_TRUE(log.empty());
    // The waiting entry must be gone from the queue too, not merely skipped.
    EXPECT_EQ(ServiceCallbacks::Pending(), 0u);
}

TEST_F(AdSeams, AttributionHoldsRevenueUntilStarted) {
    FakeAttribution attribution;
    attribution.AddGlobalCallbackParameter("your_user_ID_key", "USER_ID");
    // Sent before Start, so it is held back and not lost.
    attribution.TrackAdRevenue({"fake_mediation", 0.01, "USD", "FakeNetwork", kUnit, "cash_150_rwd"});
    EXPECT_TRUE(attribution.sentRevenue().empty());
    attribution.Start("abcdefghijkl", AttributionEnvironment::Production);
    attribution.TrackAdRevenue({"fake_mediation", 0.02, "USD", "FakeNetwork", kUnit, "car_cash_150"});
    // Start releases the held entry, and it keeps its place ahead of the one tracked afterwards.
    ASSERT_EQ(attribution.sentRevenue().size(), 2u);
    EXPECT_EQ(attribution.sentRevenue()[0].placement, "cash_150_rwd");
    EXPECT_EQ(attribution.environment(), AttributionEnvironment::Production);
    // The parameter was added before Start and must still be there after it.
    EXPECT_EQ(attribution.globalParameters().at(0).first, "your_user_ID_key");
}

}  // namespace
