/*
 * Downloads one JSON object on a worker thread and serves its values as text. FetchAsync starts
 * the worker; RunFetch checks the address, downloads under a deadline, parses the body and
 * publishes the outcome; ActivateAsync then copies the fetched map into the one that GetValue and
 * HasValue read. Two locks are in play: mutex_ guards the status and both maps, and FetchState::mu
 * guards what the worker, its watch thread and FinishOrAbandon share. Where both are held, the
 * state lock is taken first, and new code must keep that order.
 */
#include "game/services/RemoteConfigService.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/log/Quote.h"
#include "engine/storage/Settings.h"
#include "game/services/HttpClient.h"

namespace {

// Splits "scheme://host[:port]/path?query" into the part the client connects to and the request target.
// `why` says what is wrong when the address is refused.
bool SplitUrl(std::string_view url, std::string& origin, std::string& target, std::string& why) {
    const bool http = url.rfind("http://", 0) == 0;
    const bool https = url.rfind("https://", 0) == 0;
    if (!http && !https) {
        why = "not an http(s) address";
        return false;
    }
    // The cast matters where char is signed: bytes from 0x80 up would compare as negative and be
    // refused as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            why = "it contains a space or a control character";
            return false;
        }
    const size_t hostStart = url.find("://") + 3;
    // The host ends at the first of these three characters. With none of them, slash is npos and
    // the origin is the whole address.
    const size_t slash = url.find_first_of("/?#", hostStart);
    origin = std::string(url.substr(0, slash));
    if (origin.size() == hostStart) {
        why = "it names no host";
        return false;
    }
    if (origin.find('@') != std::string::npos) {
        // They would travel in the clear on every request and show up in logs; a server that needs a
        // login takes a token in the query instead, which the log masks.
        why = "it carries user credentials, which the game does not send";
        return false;
    }
    target = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
    // The fragment is cut before the slash is added: "#top" becomes empty and then "/", while
    // "?v=1" becomes "/?v=1".
    if (const size_t hash = target.find('#'); hash != std::string::npos) target.resize(hash);
    if (target.empty() || target[0] != '/') target.insert(target.begin(), '/');
    return true;
}

}  // namespace

// Every field is guarded by mu. The condition variable serves two waits, FinishOrAbandon's for
// `finished` and the watch's for a cleared `client`, hence notify_all. Shared ownership keeps the
// state alive for a detached worker.
struct RemoteConfigService::FetchState {
    std::mutex mu;
    std::condition_variable cv;
    bool finished = false;
    bool abandoned = false;
    // Set by the watch before it shuts the connection, so RunFetch can tell a missed deadline from
    // an ordinary failure.
    bool timedOut = false;
    services::HttpConnection* client = nullptr;  // set while a request runs, so it can be shut from outside

    // Logs unless the fetch was given up (the log may already be closed by then).
    template <class... Args>
    void Report(spdlog::level::level_enum level, spdlog::format_string_t<Args...> fmt, Args&&... args) {
        // Held across the log call too, so the fetch cannot be given up between the check and the
        // write.
        std::lock_guard lock(mu);
        if (!abandoned) spdlog::log(level, fmt, std::forward<Args>(args)...);
    }
};

RemoteConfigService& RemoteConfigService::DefaultInstance() {
    static RemoteConfigService service;
    return service;
}

// Destroying a std::thread that is still joinable ends the process, so the worker is joined first.
RemoteConfigService::~RemoteConfigService() {
    JoinWorker();
}

// Blocks until the worker ends; does nothing when none was started or it was already joined or
// detached.
void RemoteConfigService::JoinWorker() {
    if (worker_.joinable()) worker_.join();
}

ServiceTask RemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration) {
    JoinWorker();  // one fetch at a time; a previous one has finished or is about to
    {
        std::lock_guard lock(mutex_);
        // Only a success is reused: with an expiry of 60 s and a success 45 s ago, the caller gets
        // an already completed task and the status stays Success.
        if (cacheExpiration.count() > 0 && status_ == LastFetchStatus::Success &&
            std::chrono::steady_clock::now() - lastSuccess_ < cacheExpiration)
            return ServiceTask();
        // Set before the thread starts; set later, it could overwrite the outcome of a quick
        // worker.
        status_ = LastFetchStatus::Pending;
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto state = std::make_shared<FetchState>();
    current_ = state;
    std::string url = eng::Settings::Get(eng::Settings::kRemoteConfig);
    // The worker gets its own copy of the address and shares `done` and `state`, so both outlive a
    // caller that drops the task.
    worker_ = std::thread([this, url = std::move(url), done, state] { RunFetch(url, done, state); });
    return ServiceTask(done);
}

bool RemoteConfigService::FinishOrAbandon(std::chrono::milliseconds grace) {
    // Moving empties current_, so a second call finds no state and returns true at once.
    std::shared_ptr<FetchState> state = std::move(current_);
    if (!state || !worker_.joinable()) {
        JoinWorker();
        return true;
    }
    {
        std::unique_lock lock(state->mu);
        // The predicate makes a fetch that has already finished return without waiting, and
        // ignores spurious wake-ups.
        if (!state->cv.wait_for(lock, grace, [&] { return state->finished; })) {
            state->abandoned = true;
            // The pointer is valid here: the worker clears it under this same lock before the
            // connection is destroyed.
            if (state->client) state->client->Stop();  // shuts the socket; the worker then ends soon
            spdlog::warn("Remote configuration: the fetch had not finished at exit; given up");
        }
    }
    bool finished = false;
    {
        std::lock_guard lock(state->mu);
        finished = state->finished;
    }
    if (finished) {
        JoinWorker();
        return true;
    }
    // The worker holds only its own state from now on; nothing waits for it.
    worker_.detach();
    std::lock_guard lock(mutex_);
    if (status_ == LastFetchStatus::Pending) status_ = LastFetchStatus::Failure;
    return false;
}

void RemoteConfigService::RunFetch(std::string url, std::shared_ptr<std::atomic<bool>> done,
                                   std::shared_ptr<FetchState> state) {
    // Every return of RunFetch goes through here. The state lock is held throughout, so the fetch
    // cannot be given up halfway through publishing. Status and values are written before the
    // release store on `done`, which pairs with the acquire load in IsCompleted: a caller that
    // sees the task completed also sees its result.
    auto finish = [&](LastFetchStatus status, std::map<std::string, std::string, std::less<>> values) {
        std::lock_guard stateLock(state->mu);
        state->finished = true;
        state->cv.notify_all();
        if (state->abandoned) return;  // the service may be gone; the task is no one's any more
        {
            std::lock_guard lock(mutex_);
            status_ = status;
            // A failure leaves fetched_ and lastSuccess_ as they were.
            if (status == LastFetchStatus::Success) {
                fetched_ = std::move(values);
                lastSuccess_ = std::chrono::steady_clock::now();
            }
        }
        done->store(true, std::memory_order_release);
    };
    // Log lines below use this redacted form, not the address itself.
    const std::string shown = eng::Log::Quote(eng::Log::RedactUrl(url));
    std::string origin, target, why;
    if (url.empty()) {
        state->Report(spdlog::level::info, "Remote configuration: no address set; using built-in values");
        return finish(LastFetchStatus::Failure, {});
    }
    if (!SplitUrl(url, origin, target, why)) {
        state->Report(spdlog::level::warn, "Remote configuration: {} is refused: {}; using built-in values",
                      shown, why);
        return finish(LastFetchStatus::Failure, {});
    }

    const auto deadline = deadlineForTest_.count() > 0 ? deadlineForTest_
                                                        : std::chrono::milliseconds(kFetchDeadline);
    services::HttpOptions options;  // 3 s per step, no redirects, certificates checked
    std::string loadError;
    std::unique_ptr<services::HttpConnection> client = services::ConnectHttp(origin, options, loadError);
    if (!client) {
        state->Report(spdlog::level::warn, "Remote configuration: request to {} failed ({})", shown, loadError);
        return finish(LastFetchStatus::Failure, {});
    }
    {
        // Must come before the watch starts, because the watch takes a null client to mean that
        // the request is over.
        std::lock_guard lock(state->mu);
        state->client = client.get();
    }
    // Each byte resets the client's read timeout, so a server that trickles would hold the fetch for
    // ever: a watch shuts the connection at the deadline of the whole fetch.
    std::thread watch([state, until = std::chrono::steady_clock::now() + deadline] {
        std::unique_lock lock(state->mu);
        if (state->cv.wait_until(lock, until, [&] { return state->client == nullptr || state->abandoned; }))
            return;
        // The wait failed with the lock held, so client is still set and cannot go away during
        // Stop.
        state->timedOut = true;
        state->client->Stop();
    });

    std::string body;
    bool tooLarge = false;
    const std::vector<std::pair<std::string, std::string>> headers{{"Cache-Control", "no-cache"},
                                                                   {"Accept", "application/json"}};
    const services::HttpResult res = client->Get(target, headers, [&](const char* data, size_t len) {
        // Checked before appending, so the body never passes 65536 bytes: 65000 held plus a chunk
        // of 1000 is refused, while exactly 65536 is accepted.
        if (body.size() + len > kMaxBodyBytes) {
            tooLarge = true;
            return false;
        }
        body.append(data, len);
        return true;
    });
    bool timedOut = false;
    {
        // Clearing the client and notifying releases the watch; without the notify, the join below
        // could last until the deadline.
        std::lock_guard lock(state->mu);
        state->client = nullptr;
        timedOut = state->timedOut;
        state->cv.notify_all();
    }
    watch.join();

    // The timeout and size checks come before the `answered` check, because both causes also end
    // the request with an error and would otherwise be logged as a plain failure.
    if (timedOut) {
        state->Report(spdlog::level::warn,
                      "Remote configuration: {} did not answer within {} ms; using built-in values", shown,
                      deadline.count());
        return finish(LastFetchStatus::Failure, {});
    }
    if (tooLarge) {
        state->Report(spdlog::level::warn, "Remote configuration: response from {} is larger than {} bytes; ignored",
                      shown, kMaxBodyBytes);
        return finish(LastFetchStatus::Failure, {});
    }
    if (!res.answered) {
        state->Report(spdlog::level::warn, "Remote configuration: request to {} failed ({})", shown, res.error);
        return finish(LastFetchStatus::Failure, {});
    }
    // Any other status is a failure, including other 2xx codes and redirects.
    if (res.status != 200) {
        state->Report(spdlog::level::warn, "Remote configuration: {} answered with status {}", shown, res.status);
        return finish(LastFetchStatus::Failure, {});
    }
    std::map<std::string, std::string, std::less<>> values;
    std::string error;
    size_t ignored = 0;
    if (!ParseBody(body, values, error, &ignored)) {
        state->Report(spdlog::level::warn, "Remote configuration: response from {} {}; ignored", shown, error);
        return finish(LastFetchStatus::Failure, {});
    }
    if (ignored > 0)
        state->Report(spdlog::level::warn,
                      "Remote configuration: {} value{} from {} neither text nor a number; left out", ignored,
                      ignored == 1 ? " is" : "s are", shown);
    finish(LastFetchStatus::Success, std::move(values));
}

bool RemoteConfigService::ParseBody(std::string_view body,
                                    std::map<std::string, std::string, std::less<>>& out,
                                    std::string& error, size_t* ignored) {
    // With exceptions off, malformed text gives a discarded value instead of a throw.
    const auto doc = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "is not a JSON object";
        return false;
    }
    // 256 keys pass and 257 are refused. `out` is not touched until this check is passed, so a
    // failed parse leaves the caller's map as it was.
    if (doc.size() > kMaxKeys) {
        error = "has more than " + std::to_string(kMaxKeys) + " keys";
        return false;
    }
    out.clear();
    size_t left = 0;
    for (const auto& [key, value] : doc.items()) {
        // Values are text; a number counts as its decimal text ({"odaikifiyati":120} is "120").
        if (value.is_string())
            out.emplace(key, value.get<std::string>());
        else if (value.is_number())
            out.emplace(key, value.dump());
        else
            ++left;
    }
    if (ignored) *ignored = left;
    return true;
}

LastFetchStatus RemoteConfigService::lastFetchStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

// Does its work inside the call and returns a completed task. After a failure or during a fetch
// the active values stay as they are. The map is copied, not moved, so activating twice gives the
// same result.
ServiceTask RemoteConfigService::ActivateAsync() {
    std::lock_guard lock(mutex_);
    if (status_ == LastFetchStatus::Success) active_ = fetched_;
    return ServiceTask();
}

// Returns a copy, so the result stays valid after the lock is released. Use HasValue to tell an
// absent key from an empty value.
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
    // Joined before mutex_ is taken: the worker needs that mutex to publish its outcome, so
    // joining under it would deadlock.
    JoinWorker();
    std::lock_guard lock(mutex_);
    status_ = LastFetchStatus::NoFetchYet;
    fetched_.clear();
    active_.clear();
    lastSuccess_ = {};
}
