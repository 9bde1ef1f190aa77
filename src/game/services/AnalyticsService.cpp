/*
 * Formats each event as JSON on the calling thread and appends it to a file on a background
 * thread. LogEvent builds the line from the parameters and the current properties, Enqueue stores
 * it with its target path, and Loop writes whole batches with the lock released. mu_ guards the
 * queue, the path and the busy_ and stopping_ flags; properties_ and dueChecks_ have no lock, so
 * the calls that use them belong on one thread.
 */
#include "game/services/AnalyticsService.h"

#include <fstream>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "Unknown";
}

// Loop returns only when the queue is empty, so the join also waits for lines still queued.
FileAnalyticsService::~FileAnalyticsService() {
    {
        std::lock_guard lock(mu_);
        stopping_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void FileAnalyticsService::SetPath(std::filesystem::path path) {
    std::lock_guard lock(mu_);
    path_ = std::move(path);
}

void FileAnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Nothing to fix for a file; the answer still comes later, as a real client's would.
    dueChecks_.push_back(std::move(done));
}

void FileAnalyticsService::Poll() {
    if (dueChecks_.empty()) return;
    // The list is moved out first: a callback that asks for another check adds to the emptied list
    // and is answered by the next Poll, without disturbing this loop.
    auto due = std::move(dueChecks_);
    dueChecks_.clear();
    for (auto& f : due) f(DependencyStatus::Available);
}

void FileAnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    properties_[std::string(name)] = std::string(value);
}

std::string FileAnalyticsService::Line(std::string_view name, std::span<const AnalyticsParameter> params,
                                       const std::map<std::string, std::string, std::less<>>* properties) {
    nlohmann::ordered_json j;
    j["event"] = name;
    // Null properties mark an event without parameters; its line holds only the event name.
    if (properties) {
        nlohmann::ordered_json p = nlohmann::ordered_json::object();
        for (const auto& prm : params) {
            if (const auto* s = std::get_if<std::string>(&prm.value))
                p[prm.name] = *s;
            else
                p[prm.name] = std::get<int64_t>(prm.value);
        }
        j["params"] = std::move(p);
        nlohmann::ordered_json props = nlohmann::ordered_json::object();
        for (const auto& [k, v] : *properties) props[k] = v;
        j["properties"] = std::move(props);
    }
    // Texts from outside (a reward name) may hold anything; never fail a frame over one.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void FileAnalyticsService::LogEvent(std::string_view name, std::span<const AnalyticsParameter> params) {
    Enqueue(Line(name, params, &properties_));
}

void FileAnalyticsService::LogEvent(std::string_view name) {
    Enqueue(Line(name, {}, nullptr));
}

void FileAnalyticsService::Enqueue(std::string line) {
    {
        std::lock_guard lock(mu_);
        if (path_.empty()) return;
        // The writer starts with the first line that has a path, and waits for mu_ until that line
        // is queued.
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
        line += '\n';
        // Each line keeps the path it was queued with, so a later SetPath affects only later
        // events.
        queue_.emplace_back(path_, std::move(line));
    }
    cv_.notify_all();
}

void FileAnalyticsService::Flush() {
    std::unique_lock lock(mu_);
    // An empty queue is not enough: Loop empties it before writing, and busy_ stays true until the
    // batch is flushed.
    idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

void FileAnalyticsService::Loop() {
    std::unique_lock lock(mu_);
    for (;;) {
        cv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            if (stopping_) return;
            continue;
        }
        auto batch = std::move(queue_);
        queue_.clear();
        busy_ = true;
        lock.unlock();
        std::ofstream out;
        std::filesystem::path open;
        for (auto& [path, line] : batch) {
            // The file is reopened only when the path changes; after a failed open, each further
            // line tries again.
            if (!out.is_open() || path != open) {
                out.close();
                out.open(path, std::ios::binary | std::ios::app);
                open = path;
                if (!out) spdlog::error("Analytics: cannot append to {}", path.string());
            }
            if (out) out << line;
        }
        out.flush();
        // A failed open was logged above and leaves nothing open, so this reports only failed
        // writes.
        if (out.is_open() && !out) spdlog::error("Analytics: writing {} failed", open.string());
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}
