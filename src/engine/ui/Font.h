#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/UICommon.h"

namespace eng {

// Single-channel glyph coverage (0 = empty, 255 = full), rows top first. It grows (height doubles) when
// full, and `version` changes whenever pixels or size change, so the renderer re-uploads it.
struct FontAtlas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint64_t version = 1;
};

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// One glyph placed by the layout. Positions are in layout units (the unit of the font size) with the
// origin at the bottom left of the layout box and y up.
struct LaidGlyph {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvBottomLeft{0.0f};
    glm::vec2 uvTopRight{0.0f};
    Color color{1.0f};
    const FontAtlas* atlas = nullptr;
    uint32_t codepoint = 0;
};

struct TextLayoutSettings {
    float fontSize = 14.0f;
    Color color{1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    // The box the text is aligned in; with wrap, lines break at box.x. A zero box aligns around the origin.
    glm::vec2 box{0.0f};
    bool wrap = true;
    bool truncate = false;  // drop lines that do not fit box.y (the first line always stays)
    float lineSpacing = 1.0f;
    bool bold = false;
    // Screen pixels per layout unit; picks the sharpest baked size. World labels can leave it at a
    // typical value.
    float pixelsPerUnit = 1.0f;
};

struct TextLine {
    float x = 0.0f;  // left end of the line after alignment
    float width = 0.0f;
    float baseline = 0.0f;  // y of the baseline
    float ascent = 0.0f;    // tallest run's ascent above the baseline
    float descent = 0.0f;   // deepest run's descent below the baseline (positive)
    size_t firstGlyph = 0;
    size_t glyphCount = 0;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    std::vector<TextLine> lines;
    glm::vec2 size{0.0f};  // extent of the laid-out lines (width of the widest, total height)
    int lineCount = 0;
};

class Font;
using FontRef = std::shared_ptr<Font>;

// A TrueType face rasterised into a coverage atlas at two sizes (small and large) and scaled from the
// nearer one. ASCII, Latin-1, Turkish letters, "€", "…" and U+FFFD are baked at load; any other code
// point the face has is added on first use; one it lacks shows as U+FFFD.
class Font {
public:
    static constexpr float kSmallBake = 24.0f;
    static constexpr float kLargeBake = 64.0f;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // nullptr (and `error` set) when the file is missing or not a font.
    static FontRef Load(const std::string& path, std::string* error = nullptr);
    static FontRef FromMemory(std::vector<uint8_t> ttf, std::string name, std::string* error = nullptr);
    // DejaVu Sans (or Bold) from the system font folder. Loaded once; nullptr after logging one clear line
    // when the font package is missing.
    static const FontRef& Default(bool bold = false);
    // Where Default() looks: $HOTEL_FONT_DIR, then /usr/share/fonts/truetype/dejavu (fonts-dejavu-core).
    static std::string DefaultPath(bool bold);

    const std::string& name() const { return name_; }
    const FontAtlas& atlas() const { return atlas_; }
    // Vertical metrics as fractions of the font size (ascent > 0, descent < 0).
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    // Horizontal advance and kerning as fractions of the font size.
    float Advance(char32_t cp);
    float Kerning(char32_t left, char32_t right);
    bool HasGlyph(char32_t cp) const;

    struct Glyph {
        glm::vec2 offset{0.0f};  // bitmap bottom-left relative to the pen on the baseline, em fractions
        glm::vec2 size{0.0f};    // em fractions
        glm::ivec2 atlasPos{0};  // top-left texel
        glm::ivec2 atlasSize{0};
        float advance = 0.0f;
        bool present = false;
    };
    // Baked glyph for a given pixel size (picks the bake level); substitutes U+FFFD when absent.
    const Glyph& GetGlyph(char32_t cp, float pixelSize);

private:
    Font() = default;
    struct Impl;
    bool Init(std::string* error);
    Glyph Bake(char32_t cp, int level);
    bool Reserve(glm::ivec2 size, glm::ivec2& pos);

    std::string name_;
    std::vector<uint8_t> data_;
    std::unique_ptr<Impl> impl_;
    FontAtlas atlas_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<uint64_t, Glyph> glyphs_;  // key: level << 32 | code point
    std::unordered_map<uint64_t, float> kerning_;
    std::unordered_map<char32_t, float> advance_;
    // Plain-ASCII fast paths (NaN / null: not looked up yet).
    std::vector<float> asciiAdvance_;
    std::vector<float> asciiKerning_;        // 128 x 128
    std::vector<const Glyph*> asciiGlyphs_;  // 2 levels x 128
    // shelf packer state
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
};

// Lays out styled runs: wraps at spaces (or inside a word longer than the box), breaks at line-break
// runs, aligns each line and the block. `regular` is required; `bold` falls back to `regular`.
TextLayout LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings, Font& regular,
                      Font* bold = nullptr);
// Convenience: plain or marked-up text with the default fonts; empty layout when no font is available.
TextLayout LayoutText(std::string_view text, const TextLayoutSettings& settings, bool richText = true);

}  // namespace eng
