#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UICommon.h"

namespace eng {

// One stretch of text with a single style. A run never contains a line break: line breaks are runs
// with `lineBreak` set and empty text.
struct TextRun {
    std::string text;
    std::optional<Color> color;  // empty: the label's colour
    float sizeScale = 1.0f;      // multiplier of the label's font size
    float absoluteSize = 0.0f;   // > 0: font size in canvas units, overriding sizeScale
    bool bold = false;
    bool lineBreak = false;
    // sizeScale came from a plain number <= 1 (`<size=0.1>`): on a label of at most one unit (a world
    // label, sized in metres) that number is a size in the label's units, not a multiple.
    bool plainFraction = false;

    bool operator==(const TextRun&) const = default;
    // The font size of this run for a label of `baseSize`.
    float SizeFor(float baseSize) const {
        if (absoluteSize > 0) return absoluteSize;
        if (plainFraction && baseSize <= 1.0f) return sizeScale;
        return baseSize * sizeScale;
    }
};

// The label markup:
//   <color=NAME> ... </color>    NAME: red green orange yellow white black blue grey gray cyan magenta purple
//   <color=#rrggbb> / <color=#rrggbbaa>
//   <size=X> ... </size>         X <= 1 or "Xem": multiplier of the label size; "X%": percent;
//                                X > 1: absolute size in canvas units. On a label of at most one unit
//                                (a world label in metres) a plain X <= 1 is a size in metres.
//   <b> ... </b>
//   '\n' (the character) breaks the line.
// Tag and colour names are case-insensitive. A tag that is not one of these (or has a bad value) is
// ordinary text. Tags left open at the end of the label close there. If the known tags do not pair up
// (a closing tag without its opening tag, or crossed nesting) the whole label is plain text with its
// tags visible.
class RichText {
public:
    static std::vector<TextRun> Parse(std::string_view text);
    // No markup at all: the text split at line breaks only.
    static std::vector<TextRun> Plain(std::string_view text);
    static std::optional<Color> NamedColor(std::string_view name);
    // "#rrggbb" or "#rrggbbaa".
    static std::optional<Color> HexColor(std::string_view hex);
    // The text with known markup removed (what the player reads), joined with '\n'.
    static std::string StripTags(std::string_view text);
};

}  // namespace eng
