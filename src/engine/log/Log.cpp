/*
 * Sets up the default spdlog logger with a console sink and a rotating file sink, and keeps
 * registered secrets out of what they write. Both sinks share a formatter that builds the full
 * line and then replaces each value from one global, mutex-guarded list. Separate helpers redact
 * secrets by name, as in URL queries, without using that list. A Capture adds a recording sink to
 * the current default logger for its lifetime and puts the old levels back when it ends.
 */
#include "engine/log/Log.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>

namespace eng::Log {

namespace {

constexpr const char* kFilePattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";
constexpr const char* kConsolePattern = "%^[%l]%$ %v";
// Shorter values are not registered, since masking one or two characters would blot out unrelated
// text in nearly every line.
constexpr std::size_t kMinSecretBytes = 4;

// The mutex guards `values`; `any` can be read without it, so logging takes no lock here while the
// list is empty.
struct SecretList {
    std::mutex mutex;
    std::vector<std::string> values;
    std::atomic<bool> any{false};
};
SecretList& Secrets() {
    static SecretList list;
    return list;
}

// Replaces registered secrets in `text`; a no-op (one atomic load) while none are registered.
template <class Buffer>
void MaskSecrets(Buffer& text) {
    SecretList& s = Secrets();
    if (!s.any.load(std::memory_order_acquire)) return;
    std::lock_guard lock(s.mutex);
    std::string line(text.data(), text.size());
    bool changed = false;
    for (const std::string& secret : s.values) {
        // Continues 3 characters on, past the "***" just written, so the replacement itself is not
        // searched again.
        for (size_t pos = line.find(secret); pos != std::string::npos; pos = line.find(secret, pos + 3)) {
            line.replace(pos, secret.size(), "***");
            changed = true;
        }
    }
    if (!changed) return;
    text.clear();
    text.append(line.data(), line.data() + line.size());
}

// The pattern formatter, followed by secret masking, so no sink can write a registered secret.
class MaskingFormatter final : public spdlog::formatter {
public:
    // pattern_ must stay declared before inner_: members are initialised in that order, and the
    // string is copied into the first before it is moved into the second.
    explicit MaskingFormatter(std::string pattern)
        : pattern_(pattern), inner_(std::make_unique<spdlog::pattern_formatter>(std::move(pattern))) {}
    void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override {
        inner_->format(msg, dest);
        MaskSecrets(dest);
    }
    // spdlog clones a formatter to give it to several sinks. The clone must be of this class too,
    // or those sinks would write unmasked lines.
    std::unique_ptr<spdlog::formatter> clone() const override {
        return std::make_unique<MaskingFormatter>(pattern_);
    }

private:
    std::string pattern_;
    std::unique_ptr<spdlog::pattern_formatter> inner_;
};

std::shared_ptr<spdlog::sinks::sink> ConsoleSink(spdlog::level::level_enum level) {
    auto sink = std::make_shared<spdlog::sinks::stdout_color_sink_mt>();
    sink->set_formatter(std::make_unique<MaskingFormatter>(kConsolePattern));
    sink->set_level(level);
    return sink;
}

// The logger takes the lowest level among its sinks, so with the console at info and the file at
// debug it passes debug, and each sink filters for itself.
void InstallDefault(std::vector<spdlog::sink_ptr> sinks) {
    auto logger = std::make_shared<spdlog::logger>("", sinks.begin(), sinks.end());
    auto lowest = spdlog::level::off;
    for (const auto& s : sinks) lowest = std::min(lowest, s->level());
    logger->set_level(lowest);
    logger->flush_on(spdlog::level::trace);  // the log is most useful right before a crash
    spdlog::set_default_logger(std::move(logger));
}

// Also drops '-', '_' and '.', so "Api-Key" and "api_key" both become "apikey" and match the same
// tail.
std::string Lower(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '-' || c == '_' || c == '.') continue;
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

// A log file that cannot be opened is not fatal: the console logger is installed anyway and the
// reason is returned. An empty string means both sinks work.
std::string Init(const std::filesystem::path& dataDir, spdlog::level::level_enum consoleLevel) {
    std::vector<spdlog::sink_ptr> sinks{ConsoleSink(consoleLevel)};
    std::string error;
    try {
        auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>((dataDir / kFileName).string(),
                                                                           kMaxFileBytes, kMaxFiles);
        file->set_formatter(std::make_unique<MaskingFormatter>(kFilePattern));
        file->set_level(spdlog::level::debug);
        sinks.push_back(std::move(file));
    } catch (const spdlog::spdlog_ex& e) {
        error = "Cannot open log file " + (dataDir / kFileName).string() + ": " + e.what();
    }
    InstallDefault(std::move(sinks));
    return error;
}

// Installs a console logger in place of the old one, so code that logs later still has a default
// logger.
void Shutdown() {
    if (auto logger = spdlog::default_logger()) logger->flush();
    InstallDefault({ConsoleSink(spdlog::level::info)});
}

bool IsSecretName(std::string_view name) {
    std::string n = Lower(name);
    for (std::string_view tail : {"token", "key", "secret", "password"})
        if (EndsWith(n, tail)) return true;
    return false;
}

// An empty secret stays empty, so a log shows whether one was set, without its length.
std::string Redact(std::string_view secret) {
    return secret.empty() ? std::string() : std::string("***");
}

std::string RedactUrl(std::string_view url) {
    std::string out(url);
    size_t scheme = out.find("://");
    if (scheme != std::string::npos) {
        size_t hostStart = scheme + 3;
        size_t authorityEnd = out.find_first_of("/?#", hostStart);
        if (authorityEnd == std::string::npos) authorityEnd = out.size();
        // Searches backwards from the end of the authority, so a password that contains '@' is
        // covered whole and an '@' in the path is not taken for the separator.
        size_t at = out.rfind('@', authorityEnd - 1);
        if (at != std::string::npos && at >= hostStart && authorityEnd > hostStart)
            out.replace(hostStart, at - hostStart, "***");
    }
    // Searched only now because the replacement above may have changed the length of `out`.
    size_t query = out.find('?');
    if (query == std::string::npos) return out;
    size_t end = out.find('#', query);
    if (end == std::string::npos) end = out.size();
    std::string rebuilt = out.substr(0, query + 1);
    size_t pos = query + 1;
    // The query "id=7&token=abc" becomes "id=7&token=***". `<=` lets a query that ends in '&'
    // finish with one empty pair, which adds nothing.
    while (pos <= end) {
        size_t amp = out.find('&', pos);
        if (amp == std::string::npos || amp > end) amp = end;
        std::string_view pair(out.data() + pos, amp - pos);
        size_t eq = pair.find('=');
        if (eq != std::string_view::npos && IsSecretName(pair.substr(0, eq)))
            rebuilt.append(pair.substr(0, eq + 1)).append("***");
        else
            rebuilt.append(pair);
        if (amp < end) rebuilt.push_back('&');
        pos = amp + 1;
    }
    rebuilt.append(out, end, std::string::npos);
    return rebuilt;
}

void AddSecret(std::string_view value) {
    if (value.size() < kMinSecretBytes) return;
    SecretList& s = Secrets();
    std::lock_guard lock(s.mutex);
    if (std::find(s.values.begin(), s.values.end(), value) != s.values.end()) return;
    s.values.emplace_back(value);
    // Longer first, so a secret that contains another is masked whole.
    std::sort(s.values.begin(), s.values.end(),
              [](const auto& a, const auto& b) { return a.size() > b.size(); });
    // Stored after the list has changed; the release pairs with the acquire in MaskSecrets, so a
    // thread that reads true goes on to find the value under the lock.
    s.any.store(true, std::memory_order_release);
}

void ClearSecretsForTest() {
    SecretList& s = Secrets();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    s.any.store(false, std::memory_order_release);
}

// ---- capture ----

namespace {

// base_sink holds mutex_ while it calls sink_it_, so Snapshot and Reset lock it themselves and
// sink_it_ must not, as std::mutex is not recursive.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<CapturedLine> Snapshot() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // Takes the bare message, without time or level text. No formatter runs on this path, so
        // the masking has to be done here.
        std::string text(msg.payload.data(), msg.payload.size());
        MaskSecrets(text);
        lines_.push_back({msg.level, std::move(text)});
    }
    void flush_() override {}

private:
    std::vector<CapturedLine> lines_;
};

}  // namespace

struct Capture::State {
    // Held so that the destructor restores this very logger, even if Init has installed another
    // default in the meantime.
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
    spdlog::level::level_enum oldLevel = spdlog::level::info;
    std::vector<std::pair<spdlog::sink_ptr, spdlog::level::level_enum>> oldSinkLevels;
};

Capture::Capture() : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.logger = spdlog::default_logger();
    s.oldLevel = s.logger->level();
    // The logger goes down to trace for the capture; the other sinks keep showing what they showed.
    for (auto& sink : s.logger->sinks()) {
        s.oldSinkLevels.emplace_back(sink, sink->level());
        // With the logger at info and a sink at trace, the sink goes up to info; otherwise
        // lowering the logger to trace would flood it for the length of the capture.
        sink->set_level(std::max(sink->level(), s.oldLevel));
    }
    s.sink->set_level(spdlog::level::trace);
    s.logger->sinks().push_back(s.sink);
    s.logger->set_level(spdlog::level::trace);
}

// Does nothing for a moved-from object. Overlapping captures should end in reverse order, since
// each puts back the levels it found when it began.
Capture::~Capture() {
    if (!state_) return;
    State& s = *state_;
    auto& sinks = s.logger->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), s.sink), sinks.end());
    for (auto& [sink, level] : s.oldSinkLevels) sink->set_level(level);
    s.logger->set_level(s.oldLevel);
}

Capture::Capture(Capture&&) noexcept = default;
Capture& Capture::operator=(Capture&& other) noexcept {
    if (this != &other) {
        // `dying` takes over the capture held so far and ends it at the closing brace. Assigning
        // state_ alone would drop that state without restoring the logger.
        Capture dying(std::move(*this));
        state_ = std::move(other.state_);
    }
    return *this;
}

std::vector<CapturedLine> Capture::Entries() const {
    return state_ ? state_->sink->Snapshot() : std::vector<CapturedLine>{};
}

std::vector<std::string> Capture::Lines() const {
    std::vector<std::string> out;
    // Entries returns a copy, so moving the text out leaves the recorded lines intact.
    for (auto& e : Entries()) out.push_back(std::move(e.text));
    return out;
}

bool Capture::Contains(std::string_view text) const {
    for (const auto& e : Entries())
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

void Capture::Clear() {
    if (state_) state_->sink->Reset();
}

}  // namespace eng::Log
