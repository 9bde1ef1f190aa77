#pragma once
// Quoting of outside text (script lines, file names, addresses, values from a server) before it goes
// into a log line, so such text can neither steer a terminal nor flood or cut the log.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace eng::Log {

inline constexpr size_t kQuoteMaxBytes = 200;

// 'text' in single quotes: control characters (C0, DEL and the C1 range) and bytes that are not UTF-8
// become escapes (\n, \t, \r, \0, \xHH, \u0085), a quote or backslash gets a backslash, and text past
// `maxBytes` is cut at a character boundary with a marker saying how much was left out.
inline std::string Quote(std::string_view text, size_t maxBytes = kQuoteMaxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 8);
    out += '\'';
    auto hex = [&](const char* fmt, unsigned v) {
        char buf[8];
        std::snprintf(buf, sizeof buf, fmt, v);
        out += buf;
    };
    size_t i = 0;
    while (i < text.size() && i < maxBytes) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '\n': out += "\\n"; break;
                case '\t': out += "\\t"; break;
                case '\r': out += "\\r"; break;
                case '\0': out += "\\0"; break;
                case '\\': out += "\\\\"; break;
                case '\'': out += "\\'"; break;
                default:
                    if (c < 0x20 || c == 0x7f)
                        hex("\\x%02x", c);
                    else
                        out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        // A whole UTF-8 sequence passes unless it is malformed or a C1 control.
        const size_t len = c >= 0xf0 && c < 0xf5   ? 4
                           : c >= 0xe0 && c < 0xf0 ? 3
                           : c >= 0xc2 && c < 0xe0 ? 2
                                                   : 0;
        bool valid = len > 0 && i + len <= text.size();
        uint32_t cp = len == 2 ? c & 0x1fu : len == 3 ? c & 0x0fu : c & 0x07u;
        for (size_t k = 1; valid && k < len; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            valid = (cc & 0xc0) == 0x80;
            cp = (cp << 6) | (cc & 0x3fu);
        }
        if (valid) valid = !(len == 3 && (cp < 0x800 || (cp >= 0xd800 && cp <= 0xdfff))) &&
                           !(len == 4 && (cp < 0x10000 || cp > 0x10ffff));
        if (!valid) {
            hex("\\x%02x", c);
            ++i;
        } else if (cp >= 0x80 && cp <= 0x9f) {
            hex("\\u%04x", cp);
            i += len;
        } else if (i + len > maxBytes) {
            break;  // never cut a character in two
        } else {
            out.append(text.substr(i, len));
            i += len;
        }
    }
    out += '\'';
    if (i < text.size()) out += "... (" + std::to_string(text.size() - i) + " more bytes)";
    return out;
}

}  // namespace eng::Log
