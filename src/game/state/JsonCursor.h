#pragma once
// A small pull reader and writer helpers for the save files. The files are untrusted input: the
// reader checks every token, bounds nesting, and reports the first fault with its byte offset.
// Numbers are parsed straight from their text as 32-bit values, so a float reads back bit-for-bit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace savejson {

class JsonCursor {
public:
    explicit JsonCursor(std::string_view text);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Calls onMember(key) with the cursor on the member's value; onMember must consume the value
    // and return false to stop on an error.
    template <class F>
    bool ReadObject(F&& onMember);
    // Calls onElement() with the cursor on each element.
    template <class F>
    bool ReadArray(F&& onElement);

    bool ReadInt32(int32_t& out);
    bool ReadFloat(float& out);
    bool ReadBool(bool& out);
    bool SkipValue();
    // True when only white space remains.
    bool Finish();

    bool Fail(std::string_view what);

private:
    void SkipWs();
    bool Expect(char c);
    bool ReadString(std::string& out);
    // Scans one number token; sets isInteger when it has neither fraction nor exponent.
    bool ScanNumber(std::string_view& token, bool& isInteger);

    std::string_view s_;
    size_t pos_ = 0;
    int depth_ = 0;
    std::string key_;
    std::string error_;
};

inline constexpr int kMaxDepth = 32;

template <class F>
bool JsonCursor::ReadObject(F&& onMember) {
    SkipWs();
    if (!Expect('{')) return false;
    if (++depth_ > kMaxDepth) return Fail("nesting too deep");
    SkipWs();
    if (pos_ < s_.size() && s_[pos_] == '}') {
        ++pos_;
        --depth_;
        return true;
    }
    for (;;) {
        SkipWs();
        if (!ReadString(key_)) return false;
        SkipWs();
        if (!Expect(':')) return false;
        // The callback may recurse into ReadObject, which reuses key_.
        const std::string key = key_;
        if (!onMember(std::string_view(key))) return false;
        SkipWs();
        if (pos_ < s_.size() && s_[pos_] == ',') {
            ++pos_;
            continue;
        }
        if (!Expect('}')) return false;
        --depth_;
        return true;
    }
}

template <class F>
bool JsonCursor::ReadArray(F&& onElement) {
    SkipWs();
    if (!Expect('[')) return false;
    if (++depth_ > kMaxDepth) return Fail("nesting too deep");
    SkipWs();
    if (pos_ < s_.size() && s_[pos_] == ']') {
        ++pos_;
        --depth_;
        return true;
    }
    for (;;) {
        if (!onElement()) return false;
        SkipWs();
        if (pos_ < s_.size() && s_[pos_] == ',') {
            ++pos_;
            continue;
        }
        if (!Expect(']')) return false;
        --depth_;
        return true;
    }
}

// Writer helpers: compact output, keys as given.
void AppendKey(std::string& out, std::string_view key);  // "key":
void AppendInt(std::string& out, int32_t v);
// Shortest text that reads back as the same float; non-finite values (never produced by the game)
// are written as 0 so the file stays valid JSON.
void AppendFloat(std::string& out, float v);
void AppendBool(std::string& out, bool v);

}  // namespace savejson
