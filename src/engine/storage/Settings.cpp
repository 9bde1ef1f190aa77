/*
 * Keeps settings in two maps, one filled from the file and one from overrides, and answers lookups
 * from the overrides first. Load and Override both store through Remember, which registers secret
 * values with Log before they are kept. Has and Describe read the same two maps, and Describe
 * merges them with the same precedence as Get.
 */
#include "engine/storage/Settings.h"

#include <nlohmann/json.hpp>

#include <map>

#include "engine/log/Log.h"
#include "engine/storage/FileStore.h"

namespace eng::Settings {

namespace {

struct Store {
    // std::less<> allows a lookup by string_view without building a std::string.
    std::map<std::string, std::string, std::less<>> file;
    std::map<std::string, std::string, std::less<>> overrides;
};
Store& Values() {
    static Store s;
    return s;
}

void Remember(std::map<std::string, std::string, std::less<>>& into, std::string_view key,
              std::string_view value) {
    if (Log::IsSecretName(key)) Log::AddSecret(value);
    into.insert_or_assign(std::string(key), std::string(value));
}

}  // namespace

std::string Load(const std::filesystem::path& dataDir) {
    Store& s = Values();
    // Cleared before the read, so a load that fails leaves no values from an earlier file.
    s.file.clear();
    const std::filesystem::path path = dataDir / kFileName;
    std::optional<std::string> text = Storage::ReadFile(path);
    // No text has two causes: a file that exists but could not be read is reported, a missing one
    // is not.
    if (!text) return Storage::Exists(path) ? "Settings file " + path.string() + " cannot be read" : "";

    // The parser's message can quote the file's text, which may hold a secret; report the position only.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded())
        return "Settings file " + path.string() + " is not valid JSON; its values are ignored";
    if (!doc.is_object())
        return "Settings file " + path.string() +
               " must hold one JSON object of strings; its values are ignored";

    // For {"a": 1, "b": 2} this becomes "a", "b" and the message switches to the plural.
    std::string badKeys;
    int badCount = 0;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            // Only the key is named: the value may be a secret written without quotes.
            badKeys += (badCount++ ? ", \"" : "\"") + key + "\"";
            continue;
        }
        Remember(s.file, key, value.get_ref<const std::string&>());
    }
    if (badCount == 0) return {};
    return "Settings file " + path.string() + ": the value of " + badKeys + (badCount > 1 ? " are" : " is") +
           " not a string; " + (badCount > 1 ? "those keys are" : "that key is") + " ignored";
}

void Override(std::string_view key, std::string_view value) {
    Remember(Values().overrides, key, value);
}

// The result is a copy, so it stays valid after a later Load or Clear.
std::string Get(std::string_view key, std::string_view defaultValue) {
    const Store& s = Values();
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
    if (auto it = s.file.find(key); it != s.file.end()) return it->second;
    return std::string(defaultValue);
}

bool Has(std::string_view key) {
    const Store& s = Values();
    return s.overrides.count(key) > 0 || s.file.count(key) > 0;
}

std::string Describe() {
    const Store& s = Values();
    std::map<std::string, std::pair<std::string, const char*>> merged;
    for (const auto& [k, v] : s.file) merged[k] = {v, "file"};
    // Runs second so that an overridden key is listed once, with the value Get would return.
    for (const auto& [k, v] : s.overrides) merged[k] = {v, "command line"};
    std::string out;
    for (const auto& [key, entry] : merged) {
        const std::string shown = Log::IsSecretName(key) ? Log::Redact(entry.first) : entry.first;
        out += key + " = " + shown + " (" + entry.second + ")\n";
    }
    return out;
}

void Clear() {
    Values().file.clear();
    Values().overrides.clear();
}

}  // namespace eng::Settings
