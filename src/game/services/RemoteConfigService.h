#pragma once
// The remote configuration client: one JSON object of string values fetched over HTTP(S) from the
// address in the "remote-config" setting (or --remote-config). The fetch runs on a worker thread
// inside the service; the game polls the returned task from its main thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

enum class LastFetchStatus { NoFetchYet, Pending, Success, Failure };

// Completion flag of one asynchronous service call.
class ServiceTask {
public:
    ServiceTask() : done_(std::make_shared<std::atomic<bool>>(true)) {}
    explicit ServiceTask(std::shared_ptr<std::atomic<bool>> done) : done_(std::move(done)) {}
    bool IsCompleted() const { return done_->load(std::memory_order_acquire); }

private:
    std::shared_ptr<std::atomic<bool>> done_;
};

class RemoteConfigService {
public:
    // Caps on what the server may send us.
    static constexpr size_t kMaxBodyBytes = 64 * 1024;
    static constexpr size_t kMaxKeys = 256;
    // A whole fetch (connect, headers, body) ends by then, however slowly the server sends.
    static constexpr std::chrono::seconds kFetchDeadline{5};

    static RemoteConfigService& DefaultInstance();

    RemoteConfigService() = default;
    ~RemoteConfigService();
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    // Zero expiry always asks the server; otherwise a success younger than the expiry is reused.
    ServiceTask FetchAsync(std::chrono::seconds cacheExpiration);
    LastFetchStatus lastFetchStatus() const;
    // Makes the last fetched values the ones GetValue reads.
    ServiceTask ActivateAsync();
    // The activated value, or empty when the key is absent.
    std::string GetValue(std::string_view key) const;
    bool HasValue(std::string_view key) const;

    // Forgets fetched and active values (tests).
    void Reset();

    // At exit: gives a running fetch up to `grace` to finish (its outcome is logged as usual), then
    // gives it up: the connection is shut, the abandonment logged, and the worker never logs or touches
    // this service again. Returns false when a fetch had to be abandoned. Later fetches work as before.
    bool FinishOrAbandon(std::chrono::milliseconds grace);
    // Test seam: the deadline of the next fetches (kFetchDeadline when zero).
    void SetDeadlineForTest(std::chrono::milliseconds deadline) { deadlineForTest_ = deadline; }

    // Parses a response body into values as text: strings as they are, numbers as their decimal text;
    // other values are left out (`ignored` counts them). False when the body is not a JSON object.
    static bool ParseBody(std::string_view body, std::map<std::string, std::string, std::less<>>& out,
                          std::string& error, size_t* ignored = nullptr);

    // What a worker shares with the service and with its own deadline watch. Once `abandoned` is set
    // the worker reports nothing.
    struct FetchState;

private:
    void RunFetch(std::string url, std::shared_ptr<std::atomic<bool>> done, std::shared_ptr<FetchState> state);
    void JoinWorker();

    std::shared_ptr<FetchState> current_;
    std::chrono::milliseconds deadlineForTest_{0};

    mutable std::mutex mutex_;
    std::thread worker_;
    LastFetchStatus status_ = LastFetchStatus::NoFetchYet;
    std::chrono::steady_clock::time_point lastSuccess_{};
    std::map<std::string, std::string, std::less<>> fetched_;
    std::map<std::string, std::string, std::less<>> active_;
};
