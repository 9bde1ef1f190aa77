#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/common.h>

// Game code logs through spdlog directly (spdlog::info, spdlog::warn, ...). The message text is
// written exactly as given; only a timestamp and level go in front of it.
namespace eng::Log {

inline constexpr const char* kFileName = "hotel.log";
// hotel.log rotates at this size, keeping hotel.1.log .. hotel.3.log.
inline constexpr std::size_t kMaxFileBytes = 1024 * 1024;
inline constexpr std::size_t kMaxFiles = 3;

// Makes the default logger write to the console (at consoleLevel and above) and to dataDir/hotel.log
// (debug and above, flushed every line). Returns an empty string, or why the log file could not be
// opened (the console logger is installed regardless).
std::string Init(const std::filesystem::path& dataDir,
                 spdlog::level::level_enum consoleLevel = spdlog::level::info);
// Flushes and goes back to a plain console logger.
void Shutdown();

// True for names that mark a secret: ending in token, key, secret or password (any case; "-", "_"
// and "." separators allowed), e.g. "app-token", "apiKey", "db_password".
bool IsSecretName(std::string_view name);
// "***" for a non-empty secret, "" for an empty one.
std::string Redact(std::string_view secret);
// A URL safe to log: user information and the values of query parameters with secret names are masked.
std::string RedactUrl(std::string_view url);
// Masks every later occurrence of `value` in every log line (values shorter than 4 bytes are ignored,
// they would mask ordinary text).
void AddSecret(std::string_view value);
void ClearSecretsForTest();

struct CapturedLine {
    spdlog::level::level_enum level;
    std::string text;  // the message as logged, without timestamp or level
};

// Captures what is logged to the default logger while it lives (all levels, including debug), without
// changing what the console shows. Not copyable; moving is fine.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(Capture&&) noexcept;
    Capture& operator=(Capture&&) noexcept;
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<std::string> Lines() const;
    std::vector<CapturedLine> Entries() const;
    bool Contains(std::string_view text) const;  // some line contains `text`
    void Clear();

    struct State;

private:
    std::unique_ptr<State> state_;
};

inline Capture CaptureForTest() {
    return Capture();
}

}  // namespace eng::Log
