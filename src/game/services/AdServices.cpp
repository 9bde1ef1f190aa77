/*
 * Simulates a mediation and an attribution service in memory, and holds the client of each kind
 * that the game uses. In the mediation fake a unit passes from loading to ready, and a show takes
 * it out again, so the next show needs another load. Its events go through Later, which drops them
 * if the client has been destroyed. The attribution fake queues revenue until Start and records it
 * directly afterwards.
 */
#include "game/services/AdServices.h"

#include <algorithm>

#include "game/services/ServiceCallbacks.h"

const char* AdErrorName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::NoFill: return "NO_FILL";
        case AdErrorCode::NetworkError: return "NETWORK_ERROR";
        case AdErrorCode::NetworkTimeout: return "NETWORK_TIMEOUT";
        case AdErrorCode::AdNotReady: return "AD_NOT_READY";
        case AdErrorCode::DisplayFailed: return "DISPLAY_FAILED";
        case AdErrorCode::Unspecified: break;
    }
    // Unspecified and values outside the enum both end here, so the result is never null.
    return "UNSPECIFIED";
}

namespace {

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Posts `fn` to the main thread unless the client has gone by then.
template <class Fn>
void Later(const std::shared_ptr<bool>& alive, double seconds, Fn fn) {
    ServiceCallbacks::Attach();
    ServiceCallbacks::Post(
        [weak = std::weak_ptr<bool>(alive), fn = std::move(fn)]() mutable {
            // The callback holds only a weak pointer. Once the client and its alive_ are gone,
            // lock() fails and the raw this captured in fn is not touched.
            if (weak.lock()) fn();
        },
        seconds);
}

}  // namespace

// ---- mediation ----

FakeAdMediation::FakeAdMediation() : FakeAdMediation(Options{}) {}

FakeAdMediation::FakeAdMediation(Options options)
    : options_(std::move(options)), alive_(std::make_shared<bool>(true)) {}

void FakeAdMediation::Initialise() {
    // Repeated calls, during the wait or after it, are ignored, so onInitialised fires once.
    if (initialised_ || initialising_) return;
    initialising_ = true;
    Later(alive_, options_.initialiseSeconds, [this] {
        initialising_ = false;
        initialised_ = true;
        onInitialised.Invoke();
    });
}

void FakeAdMediation::LoadRewardedAd(const std::string& unit) {
    // Counted before the duplicate check, so ignored requests are included.
    ++loads_;
    if (Has(readyUnits_, unit) || Has(loadingUnits_, unit)) return;  // one at a time per unit
    loadingUnits_.push_back(unit);
    AdErrorCode failure = AdErrorCode::Unspecified;
    // The outcome is fixed when the load is requested: one made before initialisation fails even
    // if that finishes first, as it would with the default 0.1 s against 0.5 s. A queued failure
    // takes precedence and is used up either way.
    const bool fails = !failures_.empty() || !initialised_;
    if (!failures_.empty()) {
        failure = failures_.front();
        failures_.erase(failures_.begin());
    } else if (!initialised_) {
        failure = AdErrorCode::AdNotReady;
    }
    Later(alive_, options_.loadSeconds, [this, unit, fails, failure] {
        // The unit leaves the loading list before listeners run, so a handler can request it again
        // at once without being turned away as a duplicate.
        std::erase(loadingUnits_, unit);
        if (fails) {
            onRewardedAdLoadFailed.Invoke(unit, failure);
            return;
        }
        // Marked ready before the event, so a listener may show it straight away.
        readyUnits_.push_back(unit);
        onRewardedAdLoaded.Invoke(unit, AdInfo{unit, "REWARDED", options_.networkName, "", 0.0});
    });
}

bool FakeAdMediation::IsRewardedAdReady(const std::string& unit) const {
    return Has(readyUnits_, unit);
}

void FakeAdMediation::ShowRewardedAd(const std::string& unit, const std::string& placement) {
    const AdInfo info{unit, "REWARDED", options_.networkName, placement, options_.revenue};
    if (!Has(readyUnits_, unit)) {
        Later(alive_, 0.0, [this, unit, info] {
            onRewardedAdDisplayFailed.Invoke(unit, AdErrorCode::AdNotReady, info);
        });
        return;
    }
    std::erase(readyUnits_, unit);
    shown_.push_back(placement);
    // With closeEarly_ at 2, the next two shows give no reward and the third does. A show that
    // found nothing ready has returned above and does not count.
    const bool watched = closeEarly_ <= 0;
    if (!watched) --closeEarly_;
    Later(alive_, 0.0, [this, unit, info] {
        onRewardedAdDisplayed.Invoke(unit, info);
        onRewardedAdRevenuePaid.Invoke(unit, info);
    });
    // With showSeconds at 0 this is due together with the callback above, so displayed comes
    // before hidden only if callbacks run in the order they were posted.
    Later(alive_, options_.showSeconds, [this, unit, info, watched] {
        if (watched) onRewardedAdReceivedReward.Invoke(unit, AdReward{"reward", 1}, info);
        onRewardedAdHidden.Invoke(unit, info);
    });
}

// ---- attribution ----

void FakeAttribution::AddGlobalCallbackParameter(const std::string& key, const std::string& value) {
    params_.emplace_back(key, value);
}

void FakeAttribution::Start(const std::string& appToken, AttributionEnvironment environment) {
    // The first Start wins; a later token or environment is ignored.
    if (started_) return;
    started_ = true;
    token_ = appToken;
    environment_ = environment;
    // Queued revenue goes out ahead of anything tracked later, which keeps the order of tracking.
    sent_.insert(sent_.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void FakeAttribution::TrackAdRevenue(const AdRevenue& revenue) {
    (started_ ? sent_ : pending_).push_back(revenue);
}

// ---- installed clients ----

namespace {
std::unique_ptr<AdMediationClient>& MediationSlot() {
    // A function-local static is built on first use, so the slot is ready even for calls made
    // during static initialisation.
    static std::unique_ptr<AdMediationClient> client;
    return client;
}
std::unique_ptr<AttributionClient>& AttributionSlot() {
    static std::unique_ptr<AttributionClient> client;
    return client;
}
}  // namespace

namespace AdServices {
AdMediationClient& Mediation() {
    auto& slot = MediationSlot();
    if (!slot) slot = std::make_unique<FakeAdMediation>();
    return *slot;
}
AttributionClient& Attribution() {
    auto& slot = AttributionSlot();
    if (!slot) slot = std::make_unique<FakeAttribution>();
    return *slot;
}
void SetMediation(std::unique_ptr<AdMediationClient> client) {
    // The previous client is destroyed here, along with its listeners. References from Mediation()
    // must not be kept across this call, and listeners have to subscribe again.
    MediationSlot() = std::move(client);
}
void SetAttribution(std::unique_ptr<AttributionClient> client) {
    AttributionSlot() = std::move(client);
}
}  // namespace AdServices
