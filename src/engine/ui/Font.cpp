/*
 * Turns a TrueType face into glyph bitmaps and metrics for text layout. Load reads the bytes,
 * FromMemory gives them to a new font, and Init parses them, prepares the caches and atlas, then
 * bakes the preload set at both sizes. Later lookups go through Advance, Kerning and GetGlyph,
 * which fill their caches on a miss; a glyph miss runs Bake, which asks Reserve for atlas space.
 * Metrics are stored as fractions of the em, so one value serves every font size. Even lookups
 * change the caches, and nothing here locks them.
 */
#include "engine/ui/Font.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "engine/ui/Utf8.h"

namespace eng {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 1024;
constexpr int kAtlasMaxHeight = 4096;
constexpr int kPad = 2;  // empty texels around each glyph so bilinear sampling never bleeds
// Indexed by bake level: 0 is small, 1 is large. LevelFor, the glyph key and the ASCII glyph table
// all rely on this order.
constexpr float kBakeSizes[2] = {Font::kSmallBake, Font::kLargeBake};

// What every label may need without a first-use stall: ASCII, Latin-1, the Turkish letters outside
// Latin-1, typographic punctuation, the euro sign and the replacement character.
std::vector<char32_t> PreloadSet() {
    std::vector<char32_t> cps;
    for (char32_t c = 0x20; c < 0x7F; ++c) cps.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) cps.push_back(c);
    for (char32_t c : {0x011E, 0x011F, 0x0130, 0x0131, 0x015E, 0x015F, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                       0x201D, 0x2022, 0x2026, 0x20AC, 0x20BA, 0xFFFD})
        cps.push_back(c);
    return cps;
}

// Switches at the midpoint of the two bakes, (24 + 64) / 2 = 44: a size of 44 still takes level 0,
// 45 takes level 1.
int LevelFor(float pixelSize) {
    return pixelSize > (kBakeSizes[0] + kBakeSizes[1]) * 0.5f ? 1 : 0;
}

}  // namespace

struct Font::Impl {
    stbtt_fontinfo info{};
    float emScale = 1.0f;  // font units -> em
};

// Defined here because destroying the unique_ptr needs the complete Impl type.
Font::~Font() = default;

FontRef Font::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "font file not found: " + path;
        return nullptr;
    }
    // Read at its exact size: read by growing, a face would keep up to a third more than it needs.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::vector<uint8_t> bytes;
    if (!ec) {
        bytes.resize(size_t(size));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Trims to what was really read. If the size query failed, the buffer stays empty and Init
        // rejects it as not a font.
        bytes.resize(size_t(in.gcount()));
    }
    return FromMemory(std::move(bytes), path, error);
}

FontRef Font::FromMemory(std::vector<uint8_t> ttf, std::string name, std::string* error) {
    // The constructor is private, so make_shared cannot be used.
    FontRef f(new Font());
    f->name_ = std::move(name);
    f->data_ = std::move(ttf);
    if (!f->Init(error)) return nullptr;
    return f;
}

bool Font::Init(std::string* error) {
    impl_ = std::make_unique<Impl>();
    // The length check comes first because the lookup reads the header without knowing the
    // buffer's size.
    int offset = data_.size() >= 12 ? stbtt_GetFontOffsetForIndex(data_.data(), 0) : -1;
    // The font info keeps a pointer into data_, so those bytes must stay unchanged for as long as
    // the font lives.
    if (offset < 0 || !stbtt_InitFont(&impl_->info, data_.data(), offset)) {
        if (error) *error = "not a TrueType font: " + name_;
        return false;
    }
    impl_->emScale = stbtt_ScaleForMappingEmToPixels(&impl_->info, 1.0f);
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&impl_->info, &asc, &desc, &gap);
    ascent_ = asc * impl_->emScale;
    descent_ = desc * impl_->emScale;
    lineGap_ = gap * impl_->emScale;
    // NaN marks an empty slot because zero is a valid kerning value. The tables and the atlas must
    // be ready before the preload loop, which goes through GetGlyph.
    asciiAdvance_.assign(128, std::numeric_limits<float>::quiet_NaN());
    asciiKerning_.assign(128 * 128, std::numeric_limits<float>::quiet_NaN());
    asciiGlyphs_.assign(2 * 128, nullptr);
    atlas_.width = kAtlasWidth;
    atlas_.height = kAtlasStartHeight;
    atlas_.pixels.assign(size_t(atlas_.width) * atlas_.height, 0);
    for (int level = 0; level < 2; ++level)
        for (char32_t cp : PreloadSet()) GetGlyph(cp, kBakeSizes[level]);
    return true;
}

std::string Font::DefaultPath(bool bold) {
    std::string dir = "/usr/share/fonts/truetype/dejavu";
    if (const char* env = std::getenv("HOTEL_FONT_DIR"); env && *env) dir = env;
    return dir + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

const FontRef& Font::Default(bool bold) {
    static FontRef cache[2];
    static bool tried[2] = {false, false};
    int i = bold ? 1 : 0;
    if (!tried[i]) {
        // Set before loading, so a failure is remembered too: later calls return null without
        // trying or logging again.
        tried[i] = true;
        std::string error;
        cache[i] = Load(DefaultPath(bold), &error);
        if (!cache[i])
            spdlog::error("UI font missing ({}): install the fonts-dejavu-core package or set HOTEL_FONT_DIR",
                          error);
    }
    return cache[i];
}

bool Font::HasGlyph(char32_t cp) const {
    // Glyph index 0 is the face's missing-glyph entry.
    return stbtt_FindGlyphIndex(&impl_->info, int(cp)) != 0;
}

float Font::Advance(char32_t cp) {
    if (cp < 128 && !std::isnan(asciiAdvance_[cp])) return asciiAdvance_[cp];
    auto it = advance_.find(cp);
    if (it != advance_.end()) return it->second;
    // The replacement's advance is cached under the requested code point, matching the glyph
    // GetGlyph substitutes.
    char32_t use = HasGlyph(cp) ? cp : utf8::kReplacement;
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&impl_->info, int(use), &adv, &lsb);
    float a = adv * impl_->emScale;
    advance_.emplace(cp, a);
    if (cp < 128) asciiAdvance_[cp] = a;
    return a;
}

float Font::Kerning(char32_t left, char32_t right) {
    const bool ascii = left < 128 && right < 128;
    // Row is the left character, column the right: 'A' (65) before 'V' (86) is slot 65 * 128 + 86
    // = 8406.
    if (ascii && !std::isnan(asciiKerning_[left * 128 + right])) return asciiKerning_[left * 128 + right];
    uint64_t key = (uint64_t(left) << 32) | right;
    auto it = kerning_.find(key);
    if (it != kerning_.end()) return it->second;
    float k = stbtt_GetCodepointKernAdvance(&impl_->info, int(left), int(right)) * impl_->emScale;
    kerning_.emplace(key, k);
    if (ascii) asciiKerning_[left * 128 + right] = k;
    return k;
}

const Font::Glyph& Font::GetGlyph(char32_t cp, float pixelSize) {
    int level = LevelFor(pixelSize);
    if (cp < 128 && asciiGlyphs_[level * 128 + cp]) return *asciiGlyphs_[level * 128 + cp];
    uint64_t key = (uint64_t(level) << 32) | cp;
    auto it = glyphs_.find(key);
    if (it == glyphs_.end()) {
        Glyph g;
        if (HasGlyph(cp)) g = Bake(cp, level);
        // The recursion goes one level deep, as the replacement never substitutes itself. The copy
        // is stored under the requested key, so a failed bake is not tried again.
        if (!g.present && cp != utf8::kReplacement) g = GetGlyph(utf8::kReplacement, pixelSize);
        it = glyphs_.emplace(key, g).first;
    }
    // Map nodes never move, so the pointer stays valid.
    if (cp < 128) asciiGlyphs_[level * 128 + cp] = &it->second;
    return it->second;
}

// Packs left to right in shelves as tall as their tallest glyph. At x = 1010 in a 1024 wide atlas,
// a 20 wide glyph would end at 1030, so it opens a new shelf at x = 0.
bool Font::Reserve(glm::ivec2 size, glm::ivec2& pos) {
    if (size.x > atlas_.width) return false;
    if (shelfX_ + size.x > atlas_.width) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    while (shelfY_ + size.y > atlas_.height) {
        // Height goes 1024, 2048, 4096; the next doubling would pass the limit, so the request
        // fails.
        if (atlas_.height * 2 > kAtlasMaxHeight) return false;
        atlas_.height *= 2;  // rows are appended, so existing texels keep their place
        atlas_.pixels.resize(size_t(atlas_.width) * atlas_.height, 0);
    }
    pos = {shelfX_, shelfY_};
    shelfX_ += size.x;
    shelfH_ = std::max(shelfH_, size.y);
    return true;
}

Font::Glyph Font::Bake(char32_t cp, int level) {
    Glyph g;
    const float px = kBakeSizes[level];
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, px);
    int glyph = stbtt_FindGlyphIndex(&impl_->info, int(cp));
    int adv, lsb;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &adv, &lsb);
    g.advance = adv * impl_->emScale;
    g.present = true;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // It stays present, so a space is not replaced by U+FFFD, and it takes no atlas room.
    if (w <= 0 || h <= 0) return g;  // blank glyph (space): advance only
    glm::ivec2 pos;
    if (!Reserve({w + 2 * kPad, h + 2 * kPad}, pos)) {
        spdlog::warn("font atlas of {} is full; U+{:04X} is not drawn", name_, uint32_t(cp));
        g.present = false;
        return g;
    }
    pos += glm::ivec2(kPad);
    // The address is taken only after Reserve, which may have reallocated the pixels by growing
    // the atlas.
    stbtt_MakeGlyphBitmap(&impl_->info, &atlas_.pixels[size_t(pos.y) * atlas_.width + pos.x], w, h,
                          atlas_.width, scale, scale, glyph);
    ++atlas_.version;
    g.atlasPos = pos;
    g.atlasSize = {w, h};
    // The bitmap box has y pointing down, so its bottom edge is y1 and is negated. With y1 = 16 at
    // the 64 pixel bake, the glyph reaches 16 / 64 = 0.25 em below the baseline and offset.y is
    // -0.25.
    g.offset = glm::vec2(x0, -y1) / px;
    g.size = glm::vec2(w, h) / px;
    return g;
}

}  // namespace eng
