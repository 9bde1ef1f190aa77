#include "render/OcclusionBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

// An object must be this much farther (in normalised device z) than the occluder to count as hidden,
// so that depth rounding on the GPU can never show a pixel of it.
constexpr float kDepthMargin = 1e-5f;

// Buffer coordinates of a world point, and its depth; false when it lies behind the near plane.
bool Project(const glm::mat4& viewProjection, const glm::vec3& p, glm::ivec2 size, glm::vec2& xy, float& z) {
    const glm::vec4 c = viewProjection * glm::vec4(p, 1.0f);
    if (!(c.w > 0.0f) || c.z < -c.w) return false;
    xy = (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(size);
    z = c.z / c.w;
    return std::isfinite(xy.x) && std::isfinite(xy.y) && std::isfinite(z);
}

float Cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The first and last buffer column (or row) a span [lo, hi] of coordinates touches, clamped.
bool Span(float lo, float hi, int size, int& first, int& last) {
    lo = std::clamp(lo, -1.0f, static_cast<float>(size) + 1.0f);
    hi = std::clamp(hi, -1.0f, static_cast<float>(size) + 1.0f);
    first = std::max(0, static_cast<int>(std::floor(lo)));
    last = std::min(size - 1, static_cast<int>(std::floor(hi)));
    return first <= last;
}

}  // namespace

void OcclusionBuffer::Begin(const glm::mat4& viewProjection, glm::ivec2 size) {
    viewProjection_ = viewProjection;
    size_ = glm::max(size, glm::ivec2(1));
    depth_.assign(static_cast<size_t>(size_.x) * size_.y, std::numeric_limits<float>::infinity());
}

bool OcclusionBuffer::Hidden(const glm::vec3& lo, const glm::vec3& hi, float* span) const {
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) corners[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    return Hidden(corners, 8, span);
}

bool OcclusionBuffer::Hidden(const glm::vec3* points, size_t count, float* span) const {
    if (span) *span = 0.0f;
    if (count == 0 || count > kMaxPoints) return false;
    glm::vec2 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
    float nearest = std::numeric_limits<float>::max();
    for (size_t i = 0; i < count; ++i) {
        glm::vec2 xy;
        float z;
        if (!Project(viewProjection_, points[i], size_, xy, z)) return false;
        mn = glm::min(mn, xy);
        mx = glm::max(mx, xy);
        nearest = std::min(nearest, z);
    }
    if (span) *span = std::min(mx.x - mn.x, mx.y - mn.y);
    int x0, x1, y0, y1;
    if (!Span(mn.x, mx.x, size_.x, x0, x1) || !Span(mn.y, mx.y, size_.y, y0, y1)) return false;
    const float limit = nearest - kDepthMargin;
    for (int y = y0; y <= y1; ++y) {
        const float* row = &depth_[static_cast<size_t>(y) * size_.x];
        for (int x = x0; x <= x1; ++x)
            if (!(row[x] < limit)) return false;
    }
    return true;
}

void OcclusionBuffer::AddConvex(const glm::vec3* points, size_t count) {
    if (count < 3 || count > kMaxPoints) return;
    glm::vec2 p[kMaxPoints];
    float farthest = -std::numeric_limits<float>::max();
    for (size_t i = 0; i < count; ++i) {
        float z;
        if (!Project(viewProjection_, points[i], size_, p[i], z)) return;
        farthest = std::max(farthest, z);
    }
    // The silhouette: the convex hull of the projected corners, anticlockwise (monotone chain).
    std::sort(p, p + count,
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    glm::vec2 hull[2 * kMaxPoints];
    size_t k = 0;
    for (size_t i = 0; i < count; ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0f) --k;
        hull[k++] = p[i];
    }
    for (size_t i = count - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0f) --k;
        hull[k++] = p[i];
    }
    const size_t edges = k - 1;  // the last point repeats the first
    if (edges < 3) return;

    glm::vec2 mn = hull[0], mx = hull[0];
    for (size_t i = 1; i < edges; ++i) {
        mn = glm::min(mn, hull[i]);
        mx = glm::max(mx, hull[i]);
    }
    int x0, x1, y0, y1;
    if (!Span(mn.x, mx.x, size_.x, x0, x1) || !Span(mn.y, mx.y, size_.y, y0, y1)) return;

    // Edge functions, positive inside. A pixel is covered when even its worst corner is inside every
    // edge: the value at its centre less half the change across the pixel.
    struct Edge {
        float atStart, stepX, stepY;
    };
    Edge e[2 * kMaxPoints];
    const glm::vec2 start(static_cast<float>(x0) + 0.5f, static_cast<float>(y0) + 0.5f);
    for (size_t i = 0; i < edges; ++i) {
        const glm::vec2 a = hull[i], b = hull[i + 1];
        const float sx = -(b.y - a.y), sy = b.x - a.x;
        e[i] = {Cross(a, b, start) - 0.5f * (std::abs(sx) + std::abs(sy)), sx, sy};
    }
    // On each row the covered pixels form one run (the silhouette is convex): each edge bounds it on
    // one side. The run's ends are checked against every edge once more, so rounding in the division
    // can only make it shorter.
    auto inside = [&](float dx, float dy) {
        for (size_t i = 0; i < edges; ++i)
            if (e[i].atStart + e[i].stepX * dx + e[i].stepY * dy < 0.0f) return false;
        return true;
    };
    for (int y = y0; y <= y1; ++y) {
        const float dy = static_cast<float>(y - y0);
        float lo = 0.0f, hi = static_cast<float>(x1 - x0);
        for (size_t i = 0; i < edges && lo <= hi; ++i) {
            const float c = e[i].atStart + e[i].stepY * dy;
            const float sx = e[i].stepX;
            if (sx > 0.0f)
                lo = std::max(lo, std::ceil(-c / sx));
            else if (sx < 0.0f)
                hi = std::min(hi, std::floor(-c / sx));
            else if (c < 0.0f)
                hi = -1.0f;
        }
        if (!(lo <= hi)) continue;
        int first = static_cast<int>(lo), last = static_cast<int>(hi);
        while (first <= last && !inside(static_cast<float>(first), dy)) ++first;
        while (last >= first && !inside(static_cast<float>(last), dy)) --last;
        float* row = &depth_[static_cast<size_t>(y) * size_.x + x0];
        for (int x = first; x <= last; ++x) row[x] = std::min(row[x], farthest);
    }
}

}  // namespace eng
