#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// An RGBA8 picture for Image widgets. Rows are stored top row first. Whoever changes the pixels calls
// MarkChanged() so the renderer re-uploads the texture (it caches by pointer and version).
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes
    uint64_t version = 1;

    Sprite() = default;
    Sprite(std::string n, int w, int h)
        : name(std::move(n)), width(w), height(h), pixels(size_t(w) * h * 4, 0) {}

    void MarkChanged() { ++version; }
    bool valid() const { return width > 0 && height > 0 && pixels.size() == size_t(width) * height * 4; }
    uint8_t* pixel(int x, int y) { return &pixels[(size_t(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &pixels[(size_t(y) * width + x) * 4]; }
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace eng
