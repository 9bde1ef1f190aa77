#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICommon.h"
#include "engine/ui/UIDrawList.h"

namespace eng {

// What a graphic needs to turn itself into quads.
struct UIDrawContext {
    UIMatrix toScreen;   // layout space of the graphic -> screen pixels
    float alpha = 1.0f;  // product of the enclosing canvas groups
    bool clipped = false;
    UIRect clip;              // screen pixels
    float pixelsPerUnit = 1;  // screen pixels per layout unit (for text sharpness)
    double time = 0;          // unscaled seconds (caret blink)
};

// Base of everything drawn. `color` is multiplied by a selectable's tint and by canvas-group alpha.
class Graphic : public Component {
public:
    Color color{1.0f};
    bool raycastTarget = true;

    bool wantsUpdate() const override { return false; }

    // Appends this graphic's quads for the laid-out rect `rect` (layout space).
    virtual void BuildQuads(const UIRect& rect, const UIDrawContext& ctx, std::vector<UIQuad>& out) = 0;

    // Set each frame by the selectable that targets this graphic (normal/pressed/disabled tint).
    Color tint{1.0f};
    Color drawColor(float groupAlpha) const {
        Color c = color * tint;
        c.w *= groupAlpha;
        return c;
    }

    // Emits one quad for a layout rect, transformed to the screen (skipped when invisible or clipped away).
    static void EmitQuad(const UIRect& rect, const UIDrawContext& ctx, UIQuad q, std::vector<UIQuad>& out);
};

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

// A rectangle of colour, optionally textured with a sprite and partly filled.
// fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top,
// 3 left (where the pie starts).
class Image : public Graphic {
public:
    SpriteRef sprite;
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool preserveAspect = false;

    void SetNativeSize();
    void BuildQuads(const UIRect& rect, const UIDrawContext& ctx, std::vector<UIQuad>& out) override;
};

enum class HorizontalWrap : uint8_t { Wrap, Overflow };
enum class VerticalWrap : uint8_t { Truncate, Overflow };

// A label. With richText on, the markup of RichText is interpreted; otherwise it is shown as typed.
// Labels do not take touches unless raycastTarget is set.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    FontRef font;            // empty: DejaVu Sans (Bold when `bold`)
    FontRef boldFont;        // for <b> and `bold`; empty: DejaVu Sans Bold
    float fontSize = 14.0f;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1.0f;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow = VerticalWrap::Truncate;
    bool bold = false;
    // Shrinks the font from fontSize down to at most resizeTextMinSize until the text fits the rect
    // (a counter whose number can grow long, in a badge of fixed size).
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10.0f;

    // Size the text needs without wrapping, canvas units (at fontSize).
    glm::vec2 PreferredSize();
    // Layout in the widget's layout space for a rect (cached while nothing changes).
    const TextLayout& Layout(const UIRect& rect, float pixelsPerUnit);
    // The font size of the last layout (below fontSize when best fit shrank it).
    float laidOutFontSize() const { return laidOutSize_; }
    float lastPixelsPerUnit() const { return cacheValid_ ? cacheKey_.ppu : 1.0f; }
    void BuildQuads(const UIRect& rect, const UIDrawContext& ctx, std::vector<UIQuad>& out) override;

private:
    struct CacheKey {  // everything the layout depends on except the text
        float fontSize = 0, lineSpacing = 0, ppu = 0;
        glm::vec2 box{0.0f};
        TextAnchor alignment{};
        bool rich = false, bold = false, wrap = false, truncate = false, bestFit = false;
        float minSize = 0;
        const Font* regular = nullptr;
        const Font* boldFace = nullptr;
        Color color{0.0f};
        uint64_t atlasVersions = 0;
        bool operator==(const CacheKey&) const = default;
    };
    std::string cachedText_;
    CacheKey cacheKey_;
    // PreferredSize, kept apart so layout groups asking every frame redo nothing.
    std::string preferredText_;
    CacheKey preferredKey_;
    glm::vec2 preferredSize_{0.0f};
    bool preferredValid_ = false;
    CacheKey KeyFor(glm::vec2 box, float pixelsPerUnit, bool wrap) const;
    static uint64_t AtlasVersions(const CacheKey& key);
    TextLayout Compute(const CacheKey& key, float size) const;
    float laidOutSize_ = 0.0f;
    TextLayout cache_;
    bool cacheValid_ = false;
};

}  // namespace eng
