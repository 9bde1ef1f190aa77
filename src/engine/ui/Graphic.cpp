/*
 * Turns pictures and labels into screen-space quads. Image::BuildQuads shapes one quad and
 * Text::BuildQuads one per laid-out glyph, both in layout space; EmitQuad then maps the quad to
 * the screen, drops it if nothing would show, and appends it to the caller's list. Text lays
 * itself out through a cache: KeyFor collects the settings, and Compute runs when the key or the
 * string differs from last time. Laying out can change the font atlas, so the atlas versions in
 * the key are read again afterwards.
 */
#include "engine/ui/Graphic.h"

#include <cmath>
#include <numbers>

namespace eng {

// Three mapped corners are enough: c0 and the edge vectors ex and ey give the place, size and turn
// of the quad.
void Graphic::EmitQuad(const UIRect& rect, const UIDrawContext& ctx, UIQuad q, std::vector<UIQuad>& out) {
    if (q.color.w <= 0.0f) return;
    const UIMatrix& m = ctx.toScreen;
    glm::vec2 c0 = m.Apply(rect.min);
    glm::vec2 ex = m.Apply({rect.max.x, rect.min.y}) - c0;
    glm::vec2 ey = m.Apply({rect.min.x, rect.max.y}) - c0;
    constexpr float kEps = 1e-4f;
    if (std::abs(ex.y) < kEps && std::abs(ey.x) < kEps) {
        // Axis-aligned; a negative scale mirrors, which swaps the texture coordinates.
        glm::vec2 far = c0 + ex + ey;
        q.min = glm::min(c0, far);
        q.max = glm::max(c0, far);
        if (ex.x < 0) std::swap(q.uvBottomLeft.x, q.uvTopRight.x);
        if (ey.y < 0) std::swap(q.uvBottomLeft.y, q.uvTopRight.y);
    } else {
        // A turned quad is stored as its upright rect plus an angle about the centre. A 100 x 20
        // rect turned a quarter has ex = (0, 100) and ey = (-20, 0), so half is (50, 10) and
        // rotation is pi/2.
        glm::vec2 half(glm::length(ex) * 0.5f, glm::length(ey) * 0.5f);
        glm::vec2 centre = c0 + (ex + ey) * 0.5f;
        q.min = centre - half;
        q.max = centre + half;
        q.rotation = std::atan2(ex.y, ex.x);
        q.pivot = centre;
    }
    if (q.max.x - q.min.x < kEps || q.max.y - q.min.y < kEps) return;
    q.clipped = ctx.clipped;
    q.clip = ctx.clip;
    // The min/max of a turned quad are not its bounds on screen, so it is passed on with its clip
    // rect instead of being culled here.
    if (q.clipped && q.rotation == 0.0f && UIRect{q.min, q.max}.Intersect(q.clip).empty()) return;
    out.push_back(q);
}

void Image::SetNativeSize() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || !sprite) return;
    rt->sizeDelta = glm::vec2(sprite->width, sprite->height);
    // With both anchors in one place sizeDelta is the size itself; with anchors apart it would add
    // to the stretch between them.
    rt->anchorMax = rt->anchorMin;
}

void Image::BuildQuads(const UIRect& layoutRect, const UIDrawContext& ctx, std::vector<UIQuad>& out) {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillMethod != FillMethod::None && amount <= 0.0f) return;
    UIRect r = layoutRect;
    UIQuad q;
    q.color = drawColor(ctx.alpha);
    if (sprite && sprite->valid()) {
        q.texture = UITexture::Sprite;
        q.sprite = sprite.get();
        if (preserveAspect && r.width() > 0 && r.height() > 0) {
            float aspect = float(sprite->width) / float(sprite->height);
            glm::vec2 size = r.size();
            // The side that is too long shrinks: a square sprite in a 200 x 100 rect gets 100 x
            // 100, centred at x 50 to 150.
            if (size.x / size.y > aspect)
                size.x = size.y * aspect;
            else
                size.y = size.x / aspect;
            glm::vec2 c = r.center();
            r = {c - size * 0.5f, c + size * 0.5f};
        }
    }
    // These refer into q. The cases below cut rect and texture coordinates by the same fraction,
    // so a partial fill crops the picture and does not squash it.
    glm::vec2& bl = q.uvBottomLeft;
    glm::vec2& tr = q.uvTopRight;
    switch (fillMethod) {
        case FillMethod::None:
            break;
        case FillMethod::Horizontal:
            if (fillOrigin == 1) {
                // The right edge stays put: a quarter of 0..200 leaves 150..200, and texture x
                // from 0..1 becomes 0.75..1.
                r.min.x = r.max.x - r.width() * amount;
                bl.x = tr.x - (tr.x - bl.x) * amount;
            } else {
                r.max.x = r.min.x + r.width() * amount;
                tr.x = bl.x + (tr.x - bl.x) * amount;
            }
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 1) {
                r.min.y = r.max.y - r.height() * amount;
                bl.y = tr.y + (bl.y - tr.y) * amount;
            } else {
                r.max.y = r.min.y + r.height() * amount;
                tr.y = bl.y + (tr.y - bl.y) * amount;
            }
            break;
        case FillMethod::Radial360: {
            constexpr float kPi = std::numbers::pi_v<float>;
            static constexpr float kStart[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
            q.radialAmount = amount;
            // Radial fill keeps the whole rect and passes the pie on as numbers. The clamp keeps
            // an origin outside 0..3 from reading past the table.
            q.radialStart = kStart[std::clamp(fillOrigin, 0, 3)];
            q.radialClockwise = fillClockwise;
            break;
        }
    }
    EmitQuad(r, ctx, q, out);
}

// Must hold every setting that Compute reads apart from the string, or a change to it would go on
// showing the old layout. The fonts are stored after the fallback, so a different default font
// also counts as a change.
Text::CacheKey Text::KeyFor(glm::vec2 box, float pixelsPerUnit, bool wrap) const {
    const FontRef& regular = font ? font : Font::Default(false);
    const FontRef& boldFace = boldFont ? boldFont : Font::Default(true);
    CacheKey key;
    key.fontSize = fontSize;
    key.lineSpacing = lineSpacing;
    key.ppu = pixelsPerUnit;
    key.box = box;
    key.alignment = alignment;
    key.rich = richText;
    key.bold = bold;
    key.wrap = wrap;
    key.truncate = verticalOverflow == VerticalWrap::Truncate;
    key.bestFit = resizeTextForBestFit;
    key.minSize = resizeTextMinSize;
    key.regular = regular.get();
    key.boldFace = boldFace.get();
    // Colour is part of the key because it is laid into the glyphs; tint and group alpha are
    // applied at drawing time and cost no new layout.
    key.color = color;
    key.atlasVersions = AtlasVersions(key);
    return key;
}

uint64_t Text::AtlasVersions(const CacheKey& key) {
    return (key.regular ? key.regular->atlas().version : 0) +
           (key.boldFace ? key.boldFace->atlas().version : 0);
}

// Takes box, wrapping, truncation and pixel scale from the key and the rest from the members, so
// the key must describe the present state. The size is separate so that best fit can try several.
TextLayout Text::Compute(const CacheKey& key, float size) const {
    const FontRef& regular = font ? font : Font::Default(false);
    const FontRef& boldFace = boldFont ? boldFont : Font::Default(true);
    if (!regular) return {};
    TextLayoutSettings s;
    s.fontSize = size;
    s.color = color;
    s.alignment = alignment;
    s.box = key.box;
    s.wrap = key.wrap;
    s.truncate = key.truncate;
    s.lineSpacing = lineSpacing;
    s.bold = bold;
    s.pixelsPerUnit = key.ppu;
    return LayoutText(richText ? RichText::Parse(text) : RichText::Plain(text), s, *regular, boldFace.get());
}

namespace {
// The slack keeps rounding from counting as overflow.
bool Fits(const TextLayout& l, glm::vec2 box) {
    constexpr float kSlack = 0.01f;
    return l.size.x <= box.x + kSlack && l.size.y <= box.y + kSlack;
}
}  // namespace

const TextLayout& Text::Layout(const UIRect& rect, float pixelsPerUnit) {
    CacheKey key = KeyFor(rect.size(), pixelsPerUnit, horizontalOverflow == HorizontalWrap::Wrap);
    if (cacheValid_ && key == cacheKey_ && text == cachedText_) return cache_;
    laidOutSize_ = fontSize;
    cache_ = Compute(key, fontSize);
    // A minimum above fontSize is cut to it, so best fit never enlarges the text.
    const float minSize = std::min(resizeTextMinSize, fontSize);
    if (resizeTextForBestFit && !Fits(cache_, key.box) && minSize > 0 && cache_.size.x > 0 &&
        cache_.size.y > 0) {
        // Without wrapping the text scales with the font, so the ratio is nearly the answer; the glyphs
        // of another baked size can be a little wider, so it steps down until it fits. Wrapped text
        // reflows, so it is searched by halves.
        float lo = minSize, hi = fontSize;
        // Text of 200 x 25 at size 20 in a 100 x 50 box gives ratios 0.5 and 2; the smaller one
        // wins and hi becomes 10.
        if (!key.wrap)
            hi = std::clamp(fontSize * std::min(key.box.x / cache_.size.x, key.box.y / cache_.size.y), lo,
                            fontSize);
        // If even the minimum size does not fit, this layout is kept and overflows.
        TextLayout best = Compute(key, lo);
        float bestSize = lo;
        if (Fits(best, key.box)) {
            for (int i = 0; i < 10 && hi - lo > 0.25f; ++i) {
                // Without wrapping the first try is the estimate itself, and a fit there ends the
                // search.
                const float mid = i == 0 && !key.wrap ? hi : (lo + hi) * 0.5f;
                TextLayout l = Compute(key, mid);
                if (Fits(l, key.box)) {
                    // lo is always a size that fits, and best is the layout made at it.
                    lo = bestSize = mid;
                    best = std::move(l);
                    if (i == 0 && !key.wrap) break;
                } else {
                    hi = mid;
                }
            }
        }
        cache_ = std::move(best);
        laidOutSize_ = bestSize;
    }
    // Baking glyphs for this text may have grown the atlas; key on the state after the layout.
    key.atlasVersions = AtlasVersions(key);
    cacheKey_ = key;
    cachedText_ = text;
    cacheValid_ = true;
    return cache_;
}

glm::vec2 Text::PreferredSize() {
    // Wrapping off and a zero box differ from what Layout uses, so sharing one cache would make
    // the two evict each other.
    CacheKey key = KeyFor(glm::vec2(0.0f), 1.0f, false);
    if (preferredValid_ && key == preferredKey_ && text == preferredText_) return preferredSize_;
    preferredSize_ = Compute(key, fontSize).size;
    key.atlasVersions = AtlasVersions(key);
    preferredKey_ = key;
    preferredText_ = text;
    preferredValid_ = true;
    return preferredSize_;
}

void Text::BuildQuads(const UIRect& rect, const UIDrawContext& ctx, std::vector<UIQuad>& out) {
    if (text.empty()) return;
    const TextLayout& layout = Layout(rect, ctx.pixelsPerUnit);
    for (const LaidGlyph& g : layout.glyphs) {
        UIQuad q;
        q.texture = UITexture::Font;
        q.atlas = g.atlas;
        q.uvBottomLeft = g.uvBottomLeft;
        q.uvTopRight = g.uvTopRight;
        // g.color already includes the label's own colour, so drawColor would apply it twice.
        q.color = g.color * tint;
        q.color.w *= ctx.alpha;
        // Glyph positions are relative to rect.min, which is why a label that moves without
        // resizing reuses its layout.
        EmitQuad({rect.min + g.min, rect.min + g.max}, ctx, q, out);
    }
}

}  // namespace eng
