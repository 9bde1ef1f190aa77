/*
 * Walks JSON text from left to right through a single position and builds no tree: each reader
 * consumes one value and stores it in the caller's variable. A mismatch goes through Fail, whose
 * false result is passed up through ReadObject and ReadArray and so ends the whole read. SkipValue
 * steps over unwanted members by recursing through those same two. Once the record is read, Finish
 * rejects leftover text. The Append functions go the other way and add bare pieces to a string,
 * leaving commas and brackets to the caller.
 */
#include "game/state/JsonCursor.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/ui/Utf8.h"

namespace savejson {

// Only a view is kept, so the text must outlive the cursor.
JsonCursor::JsonCursor(std::string_view text) : s_(text) {
    // A byte-order mark from an editor is harmless.
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
}

// The first message wins, so later failures while unwinding cannot hide the cause. The offset is
// the position at the time of the call, which is why some readers move pos_ back to the start of
// the token first.
bool JsonCursor::Fail(std::string_view what) {
    if (error_.empty()) error_ = "at byte " + std::to_string(pos_) + ": " + std::string(what);
    return false;
}

void JsonCursor::SkipWs() {
    while (pos_ < s_.size()) {
        const char c = s_[pos_];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
        ++pos_;
    }
}

bool JsonCursor::Expect(char c) {
    if (pos_ < s_.size() && s_[pos_] == c) {
        ++pos_;
        return true;
    }
    if (pos_ >= s_.size()) return Fail(std::string("unexpected end, expected '") + c + "'");
    return Fail(std::string("expected '") + c + "'");
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& out, uint32_t cp) { eng::utf8::Append(out, static_cast<char32_t>(cp)); }

}  // namespace

// Clears out and then appends as it goes, so after a failure it may hold part of the string. Bytes
// other than escapes are copied unchanged.
bool JsonCursor::ReadString(std::string& out) {
    if (!Expect('"')) return false;
    out.clear();
    while (pos_ < s_.size()) {
        const char c = s_[pos_++];
        if (c == '"') return true;
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there
        // and be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in string");
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the very last byte leaves the loop and is reported as an unterminated
        // string.
        if (pos_ >= s_.size()) break;
        const char e = s_[pos_++];
        switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                // Checked up front so the four reads below stay inside the text. For 0041 the
                // value goes 0, 0, 4, 65, which is "A".
                if (pos_ + 4 > s_.size()) return Fail("short \\u escape");
                uint32_t cp = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = HexDigit(s_[pos_++]);
                    if (h < 0) return Fail("bad \\u escape");
                    cp = cp * 16 + static_cast<uint32_t>(h);
                }
                AppendUtf8(out, cp);  // lone surrogates pass through; keys are compared, not shown
                break;
            }
            default:
                return Fail("bad escape");
        }
    }
    return Fail("unterminated string");
}

// Finds the extent of a number by JSON's grammar without converting it. A leading 0 stands alone:
// "012" gives the token "0", and the "12" left behind fails at the caller's next check.
bool JsonCursor::ScanNumber(std::string_view& token, bool& isInteger) {
    const size_t start = pos_;
    auto digits = [&] {
        const size_t from = pos_;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
        return pos_ > from;
    };
    isInteger = true;
    if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
    if (pos_ < s_.size() && s_[pos_] == '0') {
        ++pos_;
    } else if (!digits()) {
        pos_ = start;
        return Fail("expected a number");
    }
    if (pos_ < s_.size() && s_[pos_] == '.') {
        ++pos_;
        isInteger = false;
        if (!digits()) return Fail("digit expected after '.'");
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
        ++pos_;
        isInteger = false;
        if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
        if (!digits()) return Fail("digit expected in exponent");
    }
    token = s_.substr(start, pos_ - start);
    return true;
}

bool JsonCursor::ReadInt32(int32_t& out) {
    SkipWs();
    const size_t at = pos_;
    std::string_view tok;
    bool isInteger = false;
    if (!ScanNumber(tok, isInteger)) return false;
    int32_t v = 0;
    const auto r = std::from_chars(tok.data(), tok.data() + tok.size(), v);
    // Refuses 1.5 and 1e3 because they are not plain integers, and 3000000000 because it does not
    // fit. out is written only on success.
    if (!isInteger || r.ec != std::errc() || r.ptr != tok.data() + tok.size()) {
        pos_ = at;
        return Fail("expected a 32-bit integer");
    }
    out = v;
    return true;
}

bool JsonCursor::ReadFloat(float& out) {
    SkipWs();
    const size_t at = pos_;
    std::string_view tok;
    bool isInteger = false;
    if (!ScanNumber(tok, isInteger)) return false;
    float v = 0;
    auto r = std::from_chars(tok.data(), tok.data() + tok.size(), v);
    // from_chars gives the same error for too small and too large, so strtof tells them apart:
    // 1e-60 becomes 0, 1e60 becomes infinity and is refused. The token is copied because strtof
    // needs a terminated string.
    if (r.ec == std::errc::result_out_of_range) {
        // Below the smallest subnormal rounds to zero; beyond the largest float is an error.
        v = std::strtof(std::string(tok).c_str(), nullptr);
        if (std::isinf(v)) {
            pos_ = at;
            return Fail("number out of float range");
        }
    } else if (r.ec != std::errc()) {
        pos_ = at;
        return Fail("expected a number");
    }
    out = v;
    return true;
}

bool JsonCursor::ReadBool(bool& out) {
    SkipWs();
    // substr shortens at the end of the text, so a cut-off "tru" simply compares unequal.
    if (s_.substr(pos_, 4) == "true") {
        pos_ += 4;
        out = true;
        return true;
    }
    if (s_.substr(pos_, 5) == "false") {
        pos_ += 5;
        out = false;
        return true;
    }
    return Fail("expected true or false");
}

// The first byte decides the kind of value. Nested objects and arrays go through ReadObject and
// ReadArray, so kMaxDepth limits the recursion here too: 32 levels pass and the 33rd fails.
bool JsonCursor::SkipValue() {
    SkipWs();
    if (pos_ >= s_.size()) return Fail("unexpected end, expected a value");
    const char c = s_[pos_];
    switch (c) {
        case '{':
            return ReadObject([&](std::string_view) { return SkipValue(); });
        case '[':
            return ReadArray([&] { return SkipValue(); });
        case '"': {
            std::string ignored;
            return ReadString(ignored);
        }
        case 't':
        case 'f': {
            bool b;
            return ReadBool(b);
        }
        case 'n':
            if (s_.substr(pos_, 4) == "null") {
                pos_ += 4;
                return true;
            }
            return Fail("bad literal");
        default: {
            std::string_view tok;
            bool isInteger;
            return ScanNumber(tok, isInteger);
        }
    }
}

// An earlier error makes this false even if the position has reached the end.
bool JsonCursor::Finish() {
    if (!ok()) return false;
    SkipWs();
    if (pos_ != s_.size()) return Fail("unexpected text after the record");
    return true;
}

// The key is not escaped, so it must contain no quotes, backslashes or control characters.
void AppendKey(std::string& out, std::string_view key) {
    out += '"';
    out += key;
    out += "\":";
}

void AppendInt(std::string& out, int32_t v) {
    // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room.
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendFloat(std::string& out, float v) {
    if (!std::isfinite(v)) v = 0.0f;
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendBool(std::string& out, bool v) {
    out += v ? "true" : "false";
}

}  // namespace savejson
