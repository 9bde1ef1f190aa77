/*
 * A recursive-descent JSON reader that moves one pointer through the text and leaves whatever it
 * refuses to nlohmann's parser. ParseJson tries ParseJsonFast first, which runs a Parser over the
 * whole text and hands the tree out only on success. Inside, Value picks a reader by the first
 * character, and Object and Array call Value again for their contents. Finished children wait on
 * two stacks shared by all nesting levels until their container closes. A false from a reader ends
 * the parse at once, so nothing is rewound and a Parser serves one document.
 */
#include "content/JsonParse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace content {

namespace {

// Deeper documents go to Json::parse, which keeps its own stack instead of recursing.
constexpr int kMaxDepth = 200;

// JSON allows just these four; std::isspace would also let through vertical tab and form feed.
bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The lead byte's high bits give the sequence length and each later byte carries six bits: 0x20AC
// becomes E2 82 AC. Surrogates aren't checked here, since Escape has already joined or refused
// them.
void AppendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
        s.push_back(char(cp));
    } else if (cp < 0x800) {
        s.push_back(char(0xC0 | (cp >> 6)));
        s.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        s.push_back(char(0xE0 | (cp >> 12)));
        s.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        s.push_back(char(0xF0 | (cp >> 18)));
        s.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        s.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(char(0x80 | (cp & 0x3F)));
    }
}

class Parser {
public:
    // Keeps only the two pointers, so the text must outlive the parser.
    Parser(const char* begin, const char* end) : p_(begin), end_(end) {}

    bool Document(Json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        // Space may follow the value but nothing else may: "1 2" stops at the 2 and fails.
        SkipSpace();
        return p_ == end_;
    }

private:
    void SkipSpace() {
        while (p_ != end_ && IsSpace(*p_)) ++p_;
    }

    // Each reader starts with p_ on the first character of its value and leaves it just past the
    // last. depth counts the containers already open, so the outermost one is entered with 1.
    bool Value(Json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"': {
                std::string s;
                if (!String(s)) return false;
                out = Json(std::move(s));
                return true;
            }
            case 't': return Literal("true", 4, out, Json(true));
            case 'f': return Literal("false", 5, out, Json(false));
            case 'n': return Literal("null", 4, out, Json(nullptr));
            default: return Number(out);
        }
    }

    bool Literal(const char* word, size_t n, Json& out, Json value) {
        // The length test comes first because memcmp would otherwise read past the end. What
        // follows the word is left to the caller: "truex" matches here, then fails at the x.
        if (size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
        p_ += n;
        out = std::move(value);
        return true;
    }

    bool Object(Json& out, int depth) {
        // 200 nested containers pass and the 201st fails, which bounds the recursion.
        if (depth > kMaxDepth) return false;
        ++p_;  // '{'
        // Entries below base belong to enclosing objects that are still open; this object may
        // touch only those from base up.
        const size_t base = members_.size();
        SkipSpace();
        // A closing brace is accepted without a member only here. After a comma the loop insists
        // on a quote, so {"a":1,} fails.
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            out = Json(Json::value_t::object);
            return true;
        }
        for (;;) {
            SkipSpace();
            if (p_ == end_ || *p_ != '"') return false;
            members_.emplace_back();
            if (!String(members_.back().first)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            // Not a reference into members_: the nested value may grow it.
            Json value;
            if (!Value(value, depth)) return false;
            // Nested objects have cut the stack back to their own base by now, so the last entry
            // is again the one whose key was read above.
            members_[members_.size() - 1].second = std::move(value);
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            break;
        }
        // Must run before the keys are moved out below.
        if (HasDuplicateKey(base)) return false;  // Json::parse keeps the first place and the last value
        out = Json(Json::value_t::object);
        auto& obj = *out.get_ptr<Json::object_t*>();
        obj.reserve(members_.size() - base);
        for (size_t i = base; i < members_.size(); ++i)
            obj.emplace_back(std::move(members_[i].first), std::move(members_[i].second));
        // Removes the moved-from entries so the enclosing object finds its own member last.
        // Failing returns skip this, which is harmless because the whole parse stops.
        members_.resize(base);
        return true;
    }

    bool HasDuplicateKey(size_t base) const {
        const size_t n = members_.size() - base;
        // Up to 16 keys need at most 120 comparisons and no allocation; larger objects are sorted
        // so that equal keys become neighbours.
        if (n <= 16) {
            for (size_t i = base; i < members_.size(); ++i)
                for (size_t k = i + 1; k < members_.size(); ++k)
                    if (members_[i].first == members_[k].first) return true;
            return false;
        }
        // Views avoid copying the keys and stay valid because members_ doesn't change here.
        std::vector<std::string_view> keys;
        keys.reserve(n);
        for (size_t i = base; i < members_.size(); ++i) keys.emplace_back(members_[i].first);
        std::sort(keys.begin(), keys.end());
        return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
    }

    bool Array(Json& out, int depth) {
        if (depth > kMaxDepth) return false;
        ++p_;  // '['
        // Works like base in Object. For [1,[2,3]] the inner array starts at base 1, takes 2 and
        // 3, cuts the stack back to one item, and is then pushed as the outer array's second.
        const size_t base = items_.size();
        SkipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            out = Json(Json::value_t::array);
            return true;
        }
        for (;;) {
            SkipSpace();
            Json value;
            // A trailing comma fails here: in [1,] Value meets the bracket and Number refuses it.
            if (!Value(value, depth)) return false;
            items_.push_back(std::move(value));
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            break;
        }
        out = Json(Json::value_t::array);
        auto& arr = *out.get_ptr<Json::array_t*>();
        arr.reserve(items_.size() - base);
        for (size_t i = base; i < items_.size(); ++i) arr.push_back(std::move(items_[i]));
        items_.resize(base);
        return true;
    }

    // A string with its quotes; escapes decoded, bytes above 0x7f checked to be well-formed UTF-8.
    bool String(std::string& s) {
        ++p_;  // '"'
        for (;;) {
            // Plain ASCII is appended a whole run at a time; only a quote, a backslash, a control
            // character or a non-ASCII byte interrupts it.
            const char* run = p_;
            while (p_ != end_) {
                // Where char is signed, bytes from 0x80 up would be negative and pass for control
                // characters without this cast.
                const unsigned char c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++p_;
            }
            s.append(run, size_t(p_ - run));
            if (p_ == end_) return false;
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            // A raw control character, such as a line break inside the quotes, is allowed only as
            // an escape.
            if (c < 0x20) return false;
            if (c >= 0x80) {
                if (!Utf8(s)) return false;
                continue;
            }
            if (!Escape(s)) return false;
        }
    }

    // The lead byte decides how many bytes follow and which range the first of them may take. The
    // narrowed ranges shut out overlong forms (after E0 and F0), surrogates (after ED) and values
    // above 0x10FFFF (after F4).
    bool Utf8(std::string& s) {
        const unsigned char c = static_cast<unsigned char>(*p_);
        int more = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // range of the byte after the first
        // C0 and C1 are left out because they could only start overlong forms of ASCII.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c == 0xE0) {
            more = 2;
            lo = 0xA0;
        } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
            more = 2;
        } else if (c == 0xED) {
            more = 2;
            hi = 0x9F;
        } else if (c == 0xF0) {
            more = 3;
            lo = 0x90;
        } else if (c >= 0xF1 && c <= 0xF3) {
            more = 3;
        } else if (c == 0xF4) {
            more = 3;
            hi = 0x8F;
        } else {
            return false;
        }
        // The sequence takes more + 1 bytes, so having exactly more left is still too few.
        if (end_ - p_ <= more) return false;
        for (int i = 1; i <= more; ++i) {
            const unsigned char b = static_cast<unsigned char>(p_[i]);
            if (i == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return false;
        }
        s.append(p_, size_t(more + 1));
        p_ += more + 1;
        return true;
    }

    bool Escape(std::string& s) {
        ++p_;  // '\\'
        if (p_ == end_) return false;
        // Steps past the letter too, so that Hex4 starts at the first digit after a u.
        const char e = *p_++;
        switch (e) {
            case '"': s.push_back('"'); return true;
            case '\\': s.push_back('\\'); return true;
            case '/': s.push_back('/'); return true;
            case 'b': s.push_back('\b'); return true;
            case 'f': s.push_back('\f'); return true;
            case 'n': s.push_back('\n'); return true;
            case 'r': s.push_back('\r'); return true;
            case 't': s.push_back('\t'); return true;
            case 'u': break;
            default: return false;
        }
        uint32_t cp = 0;
        if (!Hex4(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate on its own
        // A high surrogate counts only with a low one escaped right behind it; the pair makes one
        // code point.
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Each half gives ten bits: D83D and DE00 yield 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(s, cp);
        return true;
    }

    // Takes exactly four digits and moves p_ only when all are valid.
    bool Hex4(uint32_t& out) {
        if (end_ - p_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(p_[i]);
            if (h < 0) return false;
            out = out * 16 + uint32_t(h);
        }
        p_ += 4;
        return true;
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?: a negative integer is signed, a non-negative one
    // unsigned, anything with a fraction or an exponent a double, as Json::parse stores them.
    bool Number(Json& out) {
        // The scan below only checks the grammar; from_chars then converts the same characters
        // from start. It can't replace the scan, as it would accept forms like 01.
        const char* start = p_;
        const bool negative = p_ != end_ && *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_) return false;
        // No digit may follow a leading zero: 01 ends after the 0, and the caller then fails on
        // the 1.
        if (*p_ == '0') {
            ++p_;
        } else if (*p_ >= '1' && *p_ <= '9') {
            while (p_ != end_ && Digit(*p_)) ++p_;
        } else {
            return false;
        }
        bool integer = true;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
            integer = false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
            integer = false;
        }
        // Integers too large for 64 bits and doubles out of range are Json::parse's to decide.
        if (integer && negative) {
            int64_t v = 0;
            const auto r = std::from_chars(start, p_, v);
            if (r.ec != std::errc() || r.ptr != p_) return false;
            out = Json(v);
            return true;
        }
        if (integer) {
            // Holds up to 18446744073709551615; one more makes from_chars report an error.
            uint64_t v = 0;
            const auto r = std::from_chars(start, p_, v);
            if (r.ec != std::errc() || r.ptr != p_) return false;
            out = Json(v);
            return true;
        }
        double d = 0;
        const auto r = std::from_chars(start, p_, d);
        if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(d)) return false;
        out = Json(d);
        return true;
    }

    // The next unread character. It's compared with end_ before being read, so the text needs no
    // terminating null.
    const char* p_;
    const char* end_;
    // Members and items of the objects and arrays being read, innermost last; each container takes
    // its own once it is complete, so it is built once at its final size.
    std::vector<std::pair<std::string, Json>> members_;
    std::vector<Json> items_;
};

}  // namespace

bool ParseJsonFast(std::string_view text, Json& out) {
    Parser parser(text.data(), text.data() + text.size());
    // A separate tree is needed because Document can fail after filling it: "[1] x" has stored the
    // array before the x is found.
    Json doc;
    if (!parser.Document(doc)) return false;
    out = std::move(doc);
    return true;
}

// A refused document is read again from its start, so it costs both passes.
Json ParseJson(std::string_view text) {
    Json doc;
    if (ParseJsonFast(text, doc)) return doc;
    return Json::parse(text);
}

}  // namespace content
