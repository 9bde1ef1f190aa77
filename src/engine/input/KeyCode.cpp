/*
 * Translates between key names and KeyCode values in both directions, through one array indexed by
 * the numeric code. The array is filled on first use and only read after that. A lookup by name
 * folds case, replaces a few aliases and scans the array, while a lookup by code is a plain index.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>

namespace eng {

namespace {

struct Names {
    std::array<std::string, kKeyCodeCount> byCode;
    Names() {
        // Relies on A to Z being consecutive in the enum: i = 2 writes "c" at KeyCode::A + 2,
        // which is KeyCode::C.
        for (int i = 0; i < 26; ++i)
            byCode[static_cast<size_t>(KeyCode::A) + i] = std::string(1, static_cast<char>('a' + i));
        for (int i = 0; i < 10; ++i)
            byCode[static_cast<size_t>(KeyCode::Alpha0) + i] = std::string(1, static_cast<char>('0' + i));
        for (int i = 0; i < 12; ++i)
            byCode[static_cast<size_t>(KeyCode::F1) + i] = "f" + std::to_string(i + 1);
        const std::pair<KeyCode, const char*> named[] = {
            {KeyCode::None, "none"},
            {KeyCode::Up, "up"},
            {KeyCode::Down, "down"},
            {KeyCode::Left, "left"},
            {KeyCode::Right, "right"},
            {KeyCode::Space, "space"},
            {KeyCode::Escape, "escape"},
            {KeyCode::Enter, "enter"},
            {KeyCode::Tab, "tab"},
            {KeyCode::Backspace, "backspace"},
            {KeyCode::Delete, "delete"},
            {KeyCode::LeftShift, "leftshift"},
            {KeyCode::RightShift, "rightshift"},
            {KeyCode::LeftControl, "leftcontrol"},
            {KeyCode::RightControl, "rightcontrol"},
        };
        for (auto& [k, n] : named) byCode[static_cast<size_t>(k)] = n;
    }
};

// Views returned by KeyCodeName point into this static table, so they outlive the call.
const Names& Table() {
    static const Names t;
    return t;
}

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    std::string lower(name);
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (lower == "return") lower = "enter";
    if (lower == "esc") lower = "escape";
    if (lower == "shift") lower = "leftshift";
    // Starts at 1, so the name "none" gives nullopt and not KeyCode::None.
    for (size_t i = 1; i < kKeyCodeCount; ++i)
        if (Table().byCode[i] == lower) return static_cast<KeyCode>(i);
    return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
    const size_t i = static_cast<size_t>(key);
    return i < kKeyCodeCount ? std::string_view(Table().byCode[i]) : std::string_view("none");
}

}  // namespace eng
