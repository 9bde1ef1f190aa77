#pragma once
// The analytics client: the game hands it events with named parameters; where they go is the
// client's business. The file client appends one JSON line per event to a file, written by a
// background thread so a frame never waits for the disk. Tests use a recording fake.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

// Answer of the dependency check.
enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableOther };
const char* DependencyStatusName(DependencyStatus s);

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t> value;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // `done` runs later, on the main thread (the owner polls for it).
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool on) = 0;
    virtual void SetCrashCollectionEnabled(bool on) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> params) = 0;
    // An event without parameters carries no user properties either.
    virtual void LogEvent(std::string_view name) = 0;
    // Runs callbacks that are due (main thread, once a frame).
    virtual void Poll() {}
};

// One line per event:
// {"event":"room_opened","params":{"ordinal":"...","room_id":1},"properties":{"network_status":"wifi"}}
// Parameters keep the order sent; properties are the ones set so far, in name order.
class FileAnalyticsService final : public AnalyticsService {
public:
    FileAnalyticsService() = default;
    ~FileAnalyticsService() override;
    FileAnalyticsService(const FileAnalyticsService&) = delete;
    FileAnalyticsService& operator=(const FileAnalyticsService&) = delete;

    // Empty: events are dropped (no data folder).
    void SetPath(std::filesystem::path path);

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool on) override { collecting_ = on; }
    void SetCrashCollectionEnabled(bool on) override { crashes_ = on; }
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> params) override;
    void LogEvent(std::string_view name) override;
    void Poll() override;

    // Blocks until every queued line is in the file (tests, exit).
    void Flush();

    // The line for one event, without the line break.
    static std::string Line(std::string_view name, std::span<const AnalyticsParameter> params,
                            const std::map<std::string, std::string, std::less<>>* properties);

private:
    void Enqueue(std::string line);
    void Loop();

    std::map<std::string, std::string, std::less<>> properties_;
    std::vector<std::function<void(DependencyStatus)>> dueChecks_;
    bool collecting_ = false;
    bool crashes_ = false;

    std::mutex mu_;
    std::condition_variable cv_, idle_;
    std::deque<std::pair<std::filesystem::path, std::string>> queue_;
    std::filesystem::path path_;
    std::thread thread_;
    bool busy_ = false;
    bool stopping_ = false;
};

// Keeps every call, for tests.
class FakeAnalyticsService final : public AnalyticsService {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> params;
        std::map<std::string, std::string, std::less<>> properties;  // empty for events without parameters
        bool hasParams = true;
    };
    std::vector<Event> events;
    std::map<std::string, std::string, std::less<>> properties;
    DependencyStatus answer = DependencyStatus::Available;
    bool collecting = false;
    bool crashes = false;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override { done(answer); }
    void SetAnalyticsCollectionEnabled(bool on) override { collecting = on; }
    void SetCrashCollectionEnabled(bool on) override { crashes = on; }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        properties[std::string(name)] = std::string(value);
    }
    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> params) override {
        events.push_back({std::string(name), {params.begin(), params.end()}, properties, true});
    }
    void LogEvent(std::string_view name) override { events.push_back({std::string(name), {}, {}, false}); }

    // The value of a parameter of an event, or none.
    static const AnalyticsParameter* Param(const Event& e, std::string_view name) {
        for (const auto& p : e.params)
            if (p.name == name) return &p;
        return nullptr;
    }
};
