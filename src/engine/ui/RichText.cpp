/*
 * Turns label markup into a flat list of styled runs in one pass from left to right. Text since
 * the last accepted tag is held as a range and emitted in the style in force before the next tag
 * changes it, while a stack keeps the style each closing tag returns to. Rejected tags just stay
 * in that range and come out as text. A closing tag that doesn't match the top of the stack
 * discards the runs and emits the entire input unparsed.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace eng {
namespace {

// Changes ASCII letters only, so the result doesn't depend on the locale and the bytes of
// multi-byte UTF-8 characters pass through intact.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Removes one matching pair of quotes; the length check keeps a single quote character from
// counting as both ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
        return v.substr(1, v.size() - 2);
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

enum class TagKind { Bold, Color, Size };

// Copied whole when a tag opens, so a nested tag inherits the fields it doesn't set.
struct Style {
    std::optional<Color> color;
    float sizeScale = 1.0f;
    float absoluteSize = 0.0f;
    bool plainFraction = false;
    bool bold = false;
};

struct OpenTag {
    TagKind kind;
    Style before;  // style to restore on close
};

// Largest accepted sizes; anything bigger is treated as a typo and shown as text.
constexpr float kMaxAbsoluteSize = 1000.0f;
constexpr float kMaxSizeScale = 10.0f;

// Writes to the style only after every check has passed, so a false return leaves it as it was.
bool ParseSize(std::string_view v, Style& style) {
    v = Unquote(v);
    enum { Plain, Percent, Em, Px } unit = Plain;
    std::string lower = Lower(v);
    std::string_view num = lower;
    if (num.ends_with("%")) {
        unit = Percent;
        num.remove_suffix(1);
    } else if (num.ends_with("em")) {
        unit = Em;
        num.remove_suffix(2);
    } else if (num.ends_with("px")) {
        unit = Px;
        num.remove_suffix(2);
    }
    if (num.empty()) return false;
    float x = 0;
    auto [ptr, ec] = std::from_chars(num.data(), num.data() + num.size(), x);
    // The number must use up the whole text, so 12abc fails. The finite check is needed because
    // from_chars also accepts inf and nan.
    if (ec != std::errc() || ptr != num.data() + num.size() || !std::isfinite(x) || x <= 0) return false;
    float scale = 0, absolute = 0;
    switch (unit) {
        case Percent:
            scale = x / 100.0f;
            break;
        case Em:
            scale = x;
            break;
        case Px:
            absolute = x;
            break;
        // Without a unit, 0.5 is a scale and 24 an absolute size; exactly 1 counts as a scale.
        case Plain:
            (x <= 1.0f ? scale : absolute) = x;
            break;
    }
    if (scale > kMaxSizeScale || absolute > kMaxAbsoluteSize) return false;
    // Sizes replace rather than multiply: 50% nested in 200% gives 0.5. An absolute size resets
    // the scale to 1.
    style.sizeScale = scale > 0 ? scale : 1.0f;
    style.absoluteSize = absolute;
    style.plainFraction = unit == Plain && scale > 0;
    return true;
}

// Joins text to the previous run when the styles are equal, as around a rejected tag or an empty
// pair. A new Style field has to be added both to this comparison and to the run built below.
void AppendText(std::vector<TextRun>& runs, std::string_view text, const Style& s) {
    if (text.empty()) return;
    if (!runs.empty() && !runs.back().lineBreak) {
        TextRun& last = runs.back();
        if (last.color == s.color && last.sizeScale == s.sizeScale && last.absoluteSize == s.absoluteSize &&
            last.plainFraction == s.plainFraction && last.bold == s.bold) {
            last.text.append(text);
            return;
        }
    }
    runs.push_back(
        TextRun{std::string(text), s.color, s.sizeScale, s.absoluteSize, s.bold, false, s.plainFraction});
}

// Text with line breaks turned into break runs.
void AppendLines(std::vector<TextRun>& runs, std::string_view text, const Style& s) {
    size_t start = 0;
    // Runs one step past the end so that the text after the last break is emitted too.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            AppendText(runs, text.substr(start, i - start), s);
            if (i < text.size()) {
                TextRun br;
                // A break keeps the size fields, so SizeFor still gives a size for a line without
                // text; colour and bold are left at their defaults.
                br.lineBreak = true;
                br.sizeScale = s.sizeScale;
                br.absoluteSize = s.absoluteSize;
                br.plainFraction = s.plainFraction;
                runs.push_back(br);
            }
            start = i + 1;
        }
    }
}

}  // namespace

std::optional<Color> RichText::HexColor(std::string_view hex) {
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
    std::array<float, 4> ch{0, 0, 0, 1};
    // Reads two digits per channel: for #ff8000, i = 0, 2 and 4 give 255, 128 and 0 over 255, and
    // alpha keeps its default of 1.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        int hi = HexDigit(hex[i + 1]), lo = HexDigit(hex[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color(ch[0], ch[1], ch[2], ch[3]);
}

std::optional<Color> RichText::NamedColor(std::string_view name) {
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"red", {1, 0, 0, 1}},    {"green", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}}, {"orange", {1, 0.5f, 0, 1}},     {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},  {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"cyan", {0, 1, 1, 1}},   {"magenta", {1, 0, 1, 1}},       {"purple", {0.63f, 0.13f, 0.94f, 1}},
    };
    // The table's names must be lower case, since they are compared with the lowered input.
    std::string lower = Lower(name);
    for (const Named& n : kNames)
        if (lower == n.name) return n.color;
    return std::nullopt;
}

std::vector<TextRun> RichText::Plain(std::string_view text) {
    std::vector<TextRun> runs;
    AppendLines(runs, text, Style{});
    return runs;
}

std::vector<TextRun> RichText::Parse(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<OpenTag> stack;
    Style style;
    size_t literalStart = 0;
    size_t i = 0;
    // Uses the style at the moment of the call, so it has to run before a tag changes it.
    const auto flushLiteral = [&](size_t end) {
        AppendLines(runs, text.substr(literalStart, end - literalStart), style);
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        // Stopping at another opening bracket or a newline as well keeps a tag on one line and
        // lets a real tag after a stray bracket be found.
        size_t close = text.find_first_of("<>\n", i + 1);
        if (close == std::string_view::npos || text[close] != '>') {
            ++i;  // a lone '<' is text
            continue;
        }
        // The value is lowered along with the name; HexDigit accepts either case. The views taken
        // below point into this string.
        std::string tag = Lower(text.substr(i + 1, close - i - 1));
        std::string_view body = tag;
        bool closing = body.starts_with('/');
        if (closing) body.remove_prefix(1);
        std::string_view name = body.substr(0, body.find('='));
        std::optional<TagKind> kind;
        if (name == "b")
            kind = TagKind::Bold;
        else if (name == "color")
            kind = TagKind::Color;
        else if (name == "size")
            kind = TagKind::Size;

        // Changes go to a copy, so a rejected tag leaves the current style alone.
        Style next = style;
        bool valid = kind.has_value();
        if (valid && closing) {
            valid = body == name;  // a closing tag carries no value
        } else if (valid) {
            bool hasValue = body.size() > name.size();
            std::string_view value = hasValue ? body.substr(name.size() + 1) : std::string_view{};
            // The value keeps its case for hex digits; names were lowered with the tag.
            switch (*kind) {
                case TagKind::Bold:
                    // A bold tag takes no value, so one with an equals sign stays text.
                    valid = !hasValue;
                    next.bold = true;
                    break;
                case TagKind::Color: {
                    value = Unquote(value);
                    auto c = value.starts_with('#') ? HexColor(value) : NamedColor(value);
                    valid = c.has_value();
                    if (valid) next.color = c;
                    break;
                }
                case TagKind::Size:
                    valid = ParseSize(value, next);
                    break;
            }
        }
        if (!valid) {  // unknown tag or bad value: ordinary text
            i = close + 1;
            continue;
        }
        flushLiteral(i);
        if (closing) {
            // Crossed nesting ends here: with b opened and then color, a closing b finds color on
            // top.
            if (stack.empty() || stack.back().kind != *kind) return Plain(text);
            style = stack.back().before;
            stack.pop_back();
        } else {
            stack.push_back({*kind, style});
            style = next;
        }
        i = close + 1;
        // The next literal starts after the tag, which keeps accepted tags out of the output.
        literalStart = i;
    }
    // Tags still open at the end close there (a label that sets a size for the rest of its text); only
    // tags that do not pair up make it plain.
    flushLiteral(text.size());
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    // Because this goes through Parse, tags that don't pair up remain in the result.
    for (const TextRun& r : Parse(text)) out += r.lineBreak ? std::string("\n") : r.text;
    return out;
}

}  // namespace eng
