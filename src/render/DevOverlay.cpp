/*
 * Turns a frame's statistics into quads for the UI draw list: the figures become text, the text is
 * laid out as glyphs, and each glyph becomes a textured quad added after a dark panel.
 */
#include "render/DevOverlay.h"

#include <cstdio>

#include "engine/ui/Font.h"
#include "engine/ui/UIDrawList.h"

namespace eng {

std::string OverlayText(const FrameStats& s) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "FPS %.1f\nFrame %.2f ms\nDraw calls %d\nTriangles %lld", s.fps, s.frameMs,
                  s.drawCalls, s.triangles);
    return buf;
}

void BuildOverlay(const FrameStats& stats, glm::ivec2 screen, UIDrawList& out) {
    constexpr float kMargin = 8.0f, kPad = 6.0f, kFontPx = 18.0f;
    TextLayoutSettings s;
    s.fontSize = kFontPx;
    s.alignment = TextAnchor::LowerLeft;
    s.wrap = false;
    s.pixelsPerUnit = 1.0f;
    TextLayout layout = LayoutText(OverlayText(stats), s, false);
    if (layout.glyphs.empty()) return;

    // y grows upwards and the origin is the text's lower-left corner, so the text height comes off
    // too: with a screen 720 high and text 80 high, y is 720 - 8 - 6 - 80 = 626.
    const glm::vec2 origin(kMargin + kPad, static_cast<float>(screen.y) - kMargin - kPad - layout.size.y);
    UIQuad panel;
    panel.min = origin - kPad;
    panel.max = origin + layout.size + kPad;
    panel.color = {0.0f, 0.0f, 0.0f, 0.6f};
    out.quads.push_back(panel);
    for (const LaidGlyph& g : layout.glyphs) {
        UIQuad q;
        q.min = origin + g.min;
        q.max = origin + g.max;
        q.uvBottomLeft = g.uvBottomLeft;
        q.uvTopRight = g.uvTopRight;
        q.texture = UITexture::Font;
        q.atlas = g.atlas;
        q.color = g.color;
        out.quads.push_back(q);
    }
}

}  // namespace eng
