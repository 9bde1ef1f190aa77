#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// An RGBA8 picture for Image widgets, `width` x `height` pixels. Rows are stored top row first. Whoever
// changes the pixels calls MarkChanged() so the renderer re-uploads the texture (it caches by pointer and
// version).
//
// A sliced sprite stores less than it shows: a panel whose columns between its rounded corners are all
// alike keeps `sliceX` columns at each side and one middle column that stands for all the others (and
// likewise rows), so `pixels` holds storedWidth() x storedHeight() pixels. It looks exactly like the
// whole picture at any size it is drawn; a large panel costs a few kilobytes instead of megabytes.
//
// A picture the game draws itself can be drawn again, so it need not keep its pixels: one made with
// Painted() gets them on first use (EnsurePixels, or pixel()), and the renderer lets them go once the
// driver holds its own copy (ReleasePixels). Panels that stay hidden, and those already on screen, then
// cost nothing here, and a headless run never paints them. Such a picture is never drawn into later.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // storedWidth() * storedHeight() * 4 bytes
    uint64_t version = 1;
    int sliceX = -1;  // -1: not sliced
    int sliceY = -1;

    Sprite() = default;
    Sprite(std::string n, int w, int h)
        : name(std::move(n)), width(w), height(h), pixels(size_t(w) * h * 4, 0) {}
    // A sliced sprite of `w` x `h` pixels keeping `sx` columns and `sy` rows at each side; needs
    // 2 * sx + 1 <= w and 2 * sy + 1 <= h (else it is not valid).
    static Sprite Sliced(std::string n, int w, int h, int sx, int sy) {
        Sprite s = Unfilled(std::move(n), w, h, sx, sy);
        if (sx >= 0 && sy >= 0) s.pixels.assign(size_t(s.storedWidth()) * s.storedHeight() * 4, 0);
        return s;
    }

    // A picture whose stored pixels `fn` makes when they are needed, finding them zeroed; `sx` and `sy`
    // as for Sliced(), or -1 for a picture that keeps every pixel.
    static Sprite Painted(std::string n, int w, int h, int sx, int sy, std::function<void(Sprite&)> fn) {
        static std::atomic<uint64_t> paints{0};
        Sprite s = Unfilled(std::move(n), w, h, sx, sy);
        s.paint = std::move(fn);
        s.paintId = ++paints;
        return s;
    }
    bool painted() const { return !paint || !pixels.empty(); }
    void EnsurePixels() {
        if (painted()) return;
        pixels.assign(size_t(storedWidth()) * storedHeight() * 4, 0);
        paint(*this);
    }
    // Only a picture that can be painted again lets its pixels go.
    void ReleasePixels() {
        if (paint) std::vector<uint8_t>().swap(pixels);
    }
    // Tells this painted picture from any other, also one made later at the same address.
    uint64_t paintIdentity() const { return paintId; }

    bool sliced() const { return sliceX >= 0 || sliceY >= 0; }
    int storedWidth() const { return sliced() ? 2 * sliceX + 1 : width; }
    int storedHeight() const { return sliced() ? 2 * sliceY + 1 : height; }
    void MarkChanged() { ++version; }
    bool valid() const {
        if (width <= 0 || height <= 0) return false;
        if (sliced() && (sliceX < 0 || sliceY < 0 || storedWidth() > width || storedHeight() > height))
            return false;
        return !painted() || pixels.size() == size_t(storedWidth()) * storedHeight() * 4;
    }
    // A stored pixel (for a sliced sprite, x and y count stored columns and rows).
    uint8_t* pixel(int x, int y) {
        EnsurePixels();
        return &pixels[(size_t(y) * storedWidth() + x) * 4];
    }
    const uint8_t* pixel(int x, int y) const { return &pixels[(size_t(y) * storedWidth() + x) * 4]; }

private:
    static Sprite Unfilled(std::string n, int w, int h, int sx, int sy) {
        Sprite s;
        s.name = std::move(n);
        s.width = w;
        s.height = h;
        s.sliceX = sx;
        s.sliceY = sy;
        return s;
    }

    std::function<void(Sprite&)> paint;
    uint64_t paintId = 0;
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace eng
