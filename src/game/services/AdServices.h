#pragma once
// The outside advertisement services as the game sees them: an ad-mediation client (rewarded
// advertisements) and an attribution client (ad revenue). Each is an interface; the game reaches the
// installed client through AdServices. Every callback arrives on the main thread at the start of a
// frame (ServiceCallbacks), never inside the call that caused it. No vendor library exists on this
// platform, so the fakes below are what runs; they behave as a mediation service does.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UICommon.h"

// What every advertisement event carries.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // "REWARDED"
    std::string networkName;
    std::string placement;
    double revenue = 0.0;  // US dollars
};

enum class AdErrorCode : uint8_t { Unspecified, NoFill, NetworkError, NetworkTimeout, AdNotReady, DisplayFailed };
// "NO_FILL", "NETWORK_ERROR", ...: the text the logs show.
const char* AdErrorName(AdErrorCode code);

struct AdReward {
    std::string label;
    int32_t amount = 0;
};

class AdMediationClient {
public:
    virtual ~AdMediationClient() = default;

    // Events; subscribe with AddListener. `unit` is the ad unit the event is about.
    eng::UIEvent<> onInitialised;
    eng::UIEvent<const std::string&, const AdInfo&> onRewardedAdLoaded;
    eng::UIEvent<const std::string&, AdErrorCode> onRewardedAdLoadFailed;
    eng::UIEvent<const std::string&, AdErrorCode, const AdInfo&> onRewardedAdDisplayFailed;
    eng::UIEvent<const std::string&, const AdInfo&> onRewardedAdDisplayed;
    eng::UIEvent<const std::string&, const AdInfo&> onRewardedAdClicked;
    eng::UIEvent<const std::string&, const AdInfo&> onRewardedAdHidden;
    eng::UIEvent<const std::string&, const AdReward&, const AdInfo&> onRewardedAdReceivedReward;
    eng::UIEvent<const std::string&, const AdInfo&> onRewardedAdRevenuePaid;

    virtual void SetUserId(const std::string& userId) = 0;
    virtual void Initialise() = 0;
    virtual bool IsInitialised() const = 0;
    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
    virtual void ShowRewardedAd(const std::string& unit, const std::string& placement) = 0;
    // The attribution service's name for this mediation service's revenue.
    virtual std::string AttributionSourceName() const = 0;
    // The ad platform name the analytics impression event carries.
    virtual std::string AnalyticsPlatformName() const = 0;
};

struct AdRevenue {
    std::string source;
    double revenue = 0.0;
    std::string currency;
    std::string network;
    std::string unit;
    std::string placement;
};

enum class AttributionEnvironment : uint8_t { Sandbox, Production };

class AttributionClient {
public:
    virtual ~AttributionClient() = default;
    virtual void AddGlobalCallbackParameter(const std::string& key, const std::string& value) = 0;
    virtual void Start(const std::string& appToken, AttributionEnvironment environment) = 0;
    virtual bool IsStarted() const = 0;
    // Revenue tracked before Start is kept and sent once started, as attribution services do.
    virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
};

// The fake mediation service. Loads take `loadSeconds` of real time and succeed unless a failure is
// queued; a shown advertisement reports displayed and revenue paid, then (watched to the end) the
// reward, then hidden. One advertisement is kept per unit; showing uses it up.
class FakeAdMediation final : public AdMediationClient {
public:
    struct Options {
        double initialiseSeconds = 0.1;
        double loadSeconds = 0.5;
        double showSeconds = 0.0;  // how long the player watches before closing
        double revenue = 0.012;
        std::string networkName = "FakeNetwork";
    };
    FakeAdMediation();
    explicit FakeAdMediation(Options options);

    void SetUserId(const std::string& userId) override { userId_ = userId; }
    void Initialise() override;
    bool IsInitialised() const override { return initialised_; }
    void LoadRewardedAd(const std::string& unit) override;
    bool IsRewardedAdReady(const std::string& unit) const override;
    void ShowRewardedAd(const std::string& unit, const std::string& placement) override;
    std::string AttributionSourceName() const override { return "fake_mediation"; }
    std::string AnalyticsPlatformName() const override { return "FakeMediation"; }

    // Test controls: the next loads fail with these codes, in order; the next shows are closed early.
    void FailNextLoads(std::vector<AdErrorCode> codes) { failures_ = std::move(codes); }
    void CloseNextShowsEarly(int count) { closeEarly_ = count; }
    // Test reading.
    const std::string& userId() const { return userId_; }
    int loadRequests() const { return loads_; }
    const std::vector<std::string>& shownPlacements() const { return shown_; }

private:
    Options options_;
    std::string userId_;
    bool initialised_ = false;
    bool initialising_ = false;
    std::vector<std::string> readyUnits_;
    std::vector<std::string> loadingUnits_;
    std::vector<AdErrorCode> failures_;
    int closeEarly_ = 0;
    int loads_ = 0;
    std::vector<std::string> shown_;
    std::shared_ptr<bool> alive_;  // callbacks posted by a client that is gone do nothing
};

// The fake attribution service: it records what it is sent.
class FakeAttribution final : public AttributionClient {
public:
    void AddGlobalCallbackParameter(const std::string& key, const std::string& value) override;
    void Start(const std::string& appToken, AttributionEnvironment environment) override;
    bool IsStarted() const override { return started_; }
    void TrackAdRevenue(const AdRevenue& revenue) override;

    const std::vector<std::pair<std::string, std::string>>& globalParameters() const { return params_; }
    const std::string& appToken() const { return token_; }
    AttributionEnvironment environment() const { return environment_; }
    const std::vector<AdRevenue>& sentRevenue() const { return sent_; }

private:
    bool started_ = false;
    std::string token_;
    AttributionEnvironment environment_ = AttributionEnvironment::Sandbox;
    std::vector<std::pair<std::string, std::string>> params_;
    std::vector<AdRevenue> pending_, sent_;
};

// The installed clients (the fakes unless a test or a port installs others).
namespace AdServices {
AdMediationClient& Mediation();
AttributionClient& Attribution();
void SetMediation(std::unique_ptr<AdMediationClient> client);  // null: a fresh fake
void SetAttribution(std::unique_ptr<AttributionClient> client);
}  // namespace AdServices
