/*
 * Turns styled text runs into positioned glyph quads, with y pointing up from the bottom of the
 * box. Characters are first collected into lines, wrapping as they go; each line is then measured,
 * lines that do not fit may be cut, and the rest are placed from the top down. Alignment needs the
 * total height of the kept lines, so placement waits until the cut is done. The string overload
 * parses the text and supplies the default fonts.
 */
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace eng {
namespace {

struct Item {
    char32_t cp = 0;
    Font* font = nullptr;
    float size = 0;
    Color color{1.0f};
    float advance = 0;  // pen movement after the glyph
    float kern = 0;     // pen movement before it (kerning with the previous item)
    bool space = false;
};

// `pen` must stay equal to the sum over `items`, since the wrap test relies on it; code that moves
// items between lines recomputes it.
struct Line {
    std::vector<Item> items;
    float pen = 0;        // sum of kern + advance of the items
    float breakSize = 0;  // size of an empty line (from its line-break run)
};

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

float Width(const std::vector<Item>& items, size_t end) {
    // Trailing spaces do not count towards the width.
    while (end > 0 && items[end - 1].space) --end;
    float w = 0;
    for (size_t i = 0; i < end; ++i) w += items[i].kern + items[i].advance;
    return w;
}

}  // namespace

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& s, Font& regular,
                      Font* bold) {
    TextLayout out;
    const bool wrap = s.wrap && s.box.x > 0;
    // One line exists from the start, so empty text still has the height of a line.
    std::vector<Line> lines(1);
    lines[0].breakSize = s.fontSize;

    for (const TextRun& run : runs) {
        const float size = run.SizeFor(s.fontSize);
        if (run.lineBreak) {
            // An empty line has no glyphs to take a height from, so it takes the size of the break
            // that ends it.
            lines.back().breakSize = lines.back().items.empty() ? size : lines.back().breakSize;
            lines.emplace_back().breakSize = size;
            continue;
        }
        Font* font = (run.bold || s.bold) && bold ? bold : &regular;
        Color color = run.color ? *run.color : s.color;
        color.w *= run.color ? s.color.w : 1.0f;  // fading a label fades its coloured runs too
        for (size_t pos = 0; pos < run.text.size();) {
            char32_t cp = utf8::Next(run.text, pos);
            // A newline inside the text is dropped here as well; forced breaks come only from
            // lineBreak runs.
            if (cp < 0x20 && cp != '\t') continue;  // other control characters draw nothing
            Line* line = &lines.back();
            Item it{cp, font, size, color, font->Advance(cp) * size, 0.0f, IsSpace(cp)};
            const auto kernAfter = [&](const Line& l) {
                const Item* prev = l.items.empty() ? nullptr : &l.items.back();
                return prev && prev->font == font && prev->size == size ? font->Kerning(prev->cp, cp) * size
                                                                        : 0.0f;
            };
            it.kern = kernAfter(*line);
            // A space never starts a new line but hangs over the edge, where Width() ignores it.
            // The first item of a line never wraps, so a glyph wider than the box is still placed.
            if (wrap && !it.space && !line->items.empty() && line->pen + it.kern + it.advance > s.box.x) {
                // Break after the last space; a word longer than the box breaks where it overflows.
                size_t breakAt = line->items.size();
                // In "ab cd" the space is item 2, so breakAt is 3 and "cd" moves down. Without a
                // space nothing moves, and only the new glyph starts the next line.
                for (size_t k = line->items.size(); k-- > 0;)
                    if (line->items[k].space) {
                        breakAt = k + 1;
                        break;
                    }
                Line next;
                next.breakSize = size;
                next.items.assign(line->items.begin() + breakAt, line->items.end());
                line->items.resize(breakAt);
                if (!next.items.empty()) next.items.front().kern = 0;
                for (const Item& carried : next.items) next.pen += carried.kern + carried.advance;
                line->pen = 0;
                for (const Item& kept : line->items) line->pen += kept.kern + kept.advance;
                lines.push_back(std::move(next));
                // push_back may move the lines in memory, which would leave the old pointer
                // dangling. The kerning is redone because the item before this one has changed.
                line = &lines.back();
                it.kern = kernAfter(*line);
            }
            line->pen += it.kern + it.advance;
            line->items.push_back(it);
        }
    }

    // Vertical metrics per line.
    struct Metrics {
        float ascent, descent, height, width;
    };
    std::vector<Metrics> metrics;
    metrics.reserve(lines.size());
    for (const Line& l : lines) {
        Metrics m{0, 0, 0, Width(l.items, l.items.size())};
        if (l.items.empty()) {
            m.ascent = regular.ascent() * l.breakSize;
            // Font descent is negated so that ascent and descent are both distances from the
            // baseline and can be compared with max.
            m.descent = -regular.descent() * l.breakSize;
            m.height = regular.lineHeight() * l.breakSize;
        }
        for (const Item& it : l.items) {
            m.ascent = std::max(m.ascent, it.font->ascent() * it.size);
            m.descent = std::max(m.descent, -it.font->descent() * it.size);
            m.height = std::max(m.height, it.font->lineHeight() * it.size);
        }
        metrics.push_back(m);
    }

    // Lines that do not fit the box are dropped when truncating (the first always stays).
    size_t keep = lines.size();
    if (s.truncate && s.box.y > 0) {
        float used = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            // The last line needs no spacing below it: with height 20, spacing 1.5 and a box of
            // 50, the second line ends at 30 + 20 = 50 and stays, while a third is cut.
            float bottom = used + metrics[i].height;
            if (i > 0 && bottom > s.box.y + 1e-3f) {
                keep = i;
                break;
            }
            used += metrics[i].height * s.lineSpacing;
        }
    }
    float total = 0, widest = 0;
    for (size_t i = 0; i < keep; ++i) {
        total += i + 1 < keep ? metrics[i].height * s.lineSpacing : metrics[i].height;
        widest = std::max(widest, metrics[i].width);
    }
    out.size = {widest, total};
    out.lineCount = int(keep);

    // Alignment values count row by row through a 3 x 3 grid: 5 gives column 2 and row 1, so right
    // and middle.
    const int col = int(s.alignment) % 3, row = int(s.alignment) / 3;
    float top = row == 0 ? s.box.y : row == 1 ? (s.box.y + total) * 0.5f : total;
    // Top edge of the current line. With height 24, ascent 15 and descent 5, the spare 4 is halved
    // and the baseline lies 2 + 15 = 17 below it.
    float y = top;
    for (size_t i = 0; i < keep; ++i) {
        const Metrics& m = metrics[i];
        TextLine tl;
        tl.width = m.width;
        tl.x = col == 0 ? 0.0f : col == 1 ? (s.box.x - m.width) * 0.5f : s.box.x - m.width;
        tl.ascent = m.ascent;
        tl.descent = m.descent;
        // Spread the line's own height around its ascent/descent like the font's line gap does.
        tl.baseline = y - (m.height - m.ascent - m.descent) * 0.5f - m.ascent;
        tl.firstGlyph = out.glyphs.size();
        float x = tl.x;
        for (const Item& it : lines[i].items) {
            x += it.kern;
            // The glyph is requested at its size in pixels, while its offset and extent are scaled
            // by the size in layout units.
            const Font::Glyph& g = it.font->GetGlyph(it.cp, it.size * s.pixelsPerUnit);
            // A glyph without a picture, such as a space, adds no quad but still moves the pen.
            if (g.atlasSize.x > 0) {
                const FontAtlas& atlas = it.font->atlas();
                LaidGlyph lg;
                lg.min = {x + g.offset.x * it.size, tl.baseline + g.offset.y * it.size};
                lg.max = lg.min + g.size * it.size;
                glm::vec2 texel(1.0f / atlas.width, 1.0f / atlas.height);
                // Atlas y grows downwards, so the bottom edge of the glyph is at y plus height.
                lg.uvBottomLeft = glm::vec2(g.atlasPos.x, g.atlasPos.y + g.atlasSize.y) * texel;
                lg.uvTopRight = glm::vec2(g.atlasPos.x + g.atlasSize.x, g.atlasPos.y) * texel;
                lg.color = it.color;
                lg.atlas = &atlas;
                lg.codepoint = it.cp;
                out.glyphs.push_back(lg);
            }
            x += it.advance;
        }
        tl.glyphCount = out.glyphs.size() - tl.firstGlyph;
        out.lines.push_back(tl);
        y -= m.height * s.lineSpacing;
    }
    return out;
}

TextLayout LayoutText(std::string_view text, const TextLayoutSettings& settings, bool richText) {
    FontRef regular = Font::Default(false);
    // Without a regular font the layout is empty; a missing bold font is replaced by the regular
    // one.
    if (!regular) return {};
    FontRef bold = Font::Default(true);
    return LayoutText(richText ? RichText::Parse(text) : RichText::Plain(text), settings, *regular,
                      bold.get());
}

}  // namespace eng
