#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Run settings: an optional flat JSON object of string values in <data dir>/settings.json, each
// overridable from the command line (--set key=value). Service addresses and tokens come from here,
// never from code. Keys whose name marks them secret are never logged or shown (see Log::IsSecretName).
// Keys and file format: docs/settings.md.
namespace eng::Settings {

inline constexpr const char* kFileName = "settings.json";

// Keys read by the services that use them.
inline constexpr const char* kRemoteConfig = "remote-config";
inline constexpr const char* kAnalyticsUrl = "analytics-url";
inline constexpr const char* kAdUnitId = "ad-unit-id";
inline constexpr const char* kAppToken = "app-token";
inline constexpr const char* kAttributionToken = "attribution-token";

// Reads dataDir/settings.json, replacing earlier file values (command-line overrides stay on top).
// A missing file is fine. Not fatal: a malformed file contributes no values; a non-string value skips
// that key only. Either way the returned text is one line naming the file (and the key); empty when ok.
// Secret values are registered with Log so they are masked if they ever reach a log line.
std::string Load(const std::filesystem::path& dataDir);
void Override(std::string_view key, std::string_view value);
std::string Get(std::string_view key, std::string_view defaultValue = "");
bool Has(std::string_view key);
// Sorted "key = value" lines, secret values shown as ***, each marked (file) or (command line).
std::string Describe();
// Forgets file values and overrides (tests).
void Clear();

}  // namespace eng::Settings
