/*
 * Downloads a JSON object of string values over HTTP(S) on a worker thread and keeps it in two
 * stages. FetchAsync starts RunFetch, which checks the address, reads the body up to a size limit,
 * parses it and stores the result in fetched_. ActivateAsync copies that to active_, the map
 * GetValue and HasValue read. A caller therefore fetches, waits for the task, checks
 * lastFetchStatus and activates before reading. mutex_ guards both maps, the status and the time
 * of the last success.
 */
#include "game/services/RemoteConfigManager_service.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/storage/Settings.h"

namespace {

// Splits "scheme://host[:port]/path?query" into the part httplib connects to and the request target.
bool SplitUrl(std::string_view url, std::string& origin, std::string& target) {
    const bool http = url.rfind("http://", 0) == 0;
    const bool https = url.rfind("https://", 0) == 0;
    if (!http && !https) return false;
    // Rejects spaces and control characters, line breaks included. Without the cast, bytes above
    // 0x7f would be negative where char is signed and would be rejected too.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    const size_t hostStart = url.find("://") + 3;
    // The search starts after "://", so the slashes of the scheme do not count. With no match,
    // substr takes the whole address as origin.
    const size_t slash = url.find_first_of("/?#", hostStart);
    origin = std::string(url.substr(0, slash));
    if (origin.size() == hostStart) return false;             // no host
    if (origin.find('@') != std::string::npos) return false;  // no credentials in the address
    target = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
    // The fragment is cut before the slash is added: a host followed by "?v=1#top" gives "?v=1"
    // and then "/?v=1".
    if (const size_t hash = target.find('#'); hash != std::string::npos) target.resize(hash);
    if (target.empty() || target[0] != '/') target.insert(target.begin(), '/');
    return true;
}

}  // namespace

RemoteConfigService& RemoteConfigService::DefaultInstance() {
    static RemoteConfigService service;
    return service;
}

// The worker uses this object's members, and destroying a std::thread that is still joinable ends
// the program.
RemoteConfigService::~RemoteConfigService() {
    JoinWorker();
}

void RemoteConfigService::JoinWorker() {
    if (worker_.joinable()) worker_.join();
}

ServiceTask RemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration) {
    // Blocks the caller while an earlier fetch is still running. The join is also what allows the
    // assignment to worker_ below, since assigning over a joinable thread ends the program.
    JoinWorker();  // one fetch at a time; a previous one has finished or is about to
    {
        std::lock_guard lock(mutex_);
        // A result younger than cacheExpiration is reused: no worker starts and the status stays
        // Success, so ActivateAsync still works. An expiration of 0 skips this and fetches every
        // time.
        if (cacheExpiration.count() > 0 && status_ == LastFetchStatus::Success &&
            std::chrono::steady_clock::now() - lastSuccess_ < cacheExpiration)
            return ServiceTask();
        status_ = LastFetchStatus::Pending;
    }
    // Shared by the task and the worker, so the flag lives as long as either needs it.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::string url = eng::Settings::Get(eng::Settings::kRemoteConfig);
    worker_ = std::thread([this, url = std::move(url), done] { RunFetch(url, done); });
    return ServiceTask(done);
}

void RemoteConfigService::RunFetch(std::string url, std::shared_ptr<std::atomic<bool>> done) {
    // Each way out of RunFetch goes through here, otherwise the waiting task would never complete.
    // The status is stored before `done`, so whoever sees the flag set also finds the final
    // status. A failure leaves the earlier values and their time alone.
    auto finish = [&](LastFetchStatus status, std::map<std::string, std::string, std::less<>> values) {
        {
            std::lock_guard lock(mutex_);
            status_ = status;
            if (status == LastFetchStatus::Success) {
                fetched_ = std::move(values);
                lastSuccess_ = std::chrono::steady_clock::now();
            }
        }
        done->store(true, std::memory_order_release);
    };
    const std::string shown = eng::Log::RedactUrl(url);
    std::string origin, target;
    if (url.empty()) {
        spdlog::info("Remote configuration: no address set; using built-in values");
        return finish(LastFetchStatus::Failure, {});
    }
    if (!SplitUrl(url, origin, target)) {
        spdlog::warn("Remote configuration: '{}' is not an http(s) address; using built-in values", shown);
        return finish(LastFetchStatus::Failure, {});
    }

    httplib::Client client(origin);
    client.set_connection_timeout(std::chrono::seconds(5));
    client.set_read_timeout(std::chrono::seconds(5));
    client.set_write_timeout(std::chrono::seconds(5));
    // A redirect is not followed; its 3xx status then fails the test for 200 below.
    client.set_follow_location(false);
    client.enable_server_certificate_verification(true);

    std::string body;
    bool tooLarge = false;
    const httplib::Headers headers{{"Cache-Control", "no-cache"}, {"Accept", "application/json"}};
    auto res = client.Get(target, headers, [&](const char* data, size_t len) {
        // Tested before appending, so the body never grows past the limit; returning false cancels
        // the transfer.
        if (body.size() + len > kMaxBodyBytes) {
            tooLarge = true;
            return false;
        }
        body.append(data, len);
        return true;
    });
    // Comes before the test of `res`, because a cancelled transfer also counts as a failed request
    // and would be logged with the wrong cause.
    if (tooLarge) {
        spdlog::warn("Remote configuration: response from {} is larger than {} bytes; ignored", shown,
                     kMaxBodyBytes);
        return finish(LastFetchStatus::Failure, {});
    }
    if (!res) {
        spdlog::warn("Remote configuration: request to {} failed ({})", shown,
                     httplib::to_string(res.error()));
        return finish(LastFetchStatus::Failure, {});
    }
    if (res->status != 200) {
        spdlog::warn("Remote configuration: {} answered with status {}", shown, res->status);
        return finish(LastFetchStatus::Failure, {});
    }
    std::map<std::string, std::string, std::less<>> values;
    std::string error;
    if (!ParseBody(body, values, error)) {
        spdlog::warn("Remote configuration: response from {} {}; ignored", shown, error);
        return finish(LastFetchStatus::Failure, {});
    }
    finish(LastFetchStatus::Success, std::move(values));
}

bool RemoteConfigService::ParseBody(std::string_view body,
                                    std::map<std::string, std::string, std::less<>>& out,
                                    std::string& error) {
    // With exceptions off, bad JSON gives a discarded value; a throw here would leave the worker
    // thread uncaught and end the program.
    const auto doc = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        // The error texts are sentence ends: RunFetch puts them after "response from" and the
        // address.
        error = "is not a JSON object";
        return false;
    }
    if (doc.size() > kMaxKeys) {
        error = "has more than " + std::to_string(kMaxKeys) + " keys";
        return false;
    }
    out.clear();
    // For example, "120" in quotes is kept, while a bare 120 is skipped.
    for (const auto& [key, value] : doc.items()) {
        // Values are strings; anything else is left out, as if the server had not sent the key.
        if (value.is_string()) out.emplace(key, value.get<std::string>());
    }
    return true;
}

LastFetchStatus RemoteConfigService::lastFetchStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

ServiceTask RemoteConfigService::ActivateAsync() {
    std::lock_guard lock(mutex_);
    // After a failed fetch active_ stays as it was, so values activated earlier remain readable.
    if (status_ == LastFetchStatus::Success) active_ = fetched_;
    return ServiceTask();
}

// An absent key and a key with empty text both give an empty string; HasValue tells them apart.
std::string RemoteConfigService::GetValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = active_.find(key);
    return it == active_.end() ? std::string() : it->second;
}

bool RemoteConfigService::HasValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return active_.find(key) != active_.end();
}

void RemoteConfigService::Reset() {
    // Joins before taking the lock: the worker needs mutex_ to finish, so joining while holding it
    // would deadlock. It also keeps a late result from refilling the cleared maps.
    JoinWorker();
    std::lock_guard lock(mutex_);
    status_ = LastFetchStatus::NoFetchYet;
    fetched_.clear();
    active_.clear();
    lastSuccess_ = {};
}
