#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// A picture read back from the GPU: RGB8, top row first (as image files store it).
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    bool empty() const { return width <= 0 || height <= 0; }
    // Pixel with the origin at the bottom left, like GL and the UI.
    const uint8_t* At(int x, int yFromBottom) const {
        return &rgb[(static_cast<size_t>(height - 1 - yFromBottom) * width + x) * 3];
    }
};

// GL returns rows bottom first; image files want them top first.
void FlipRows(std::vector<uint8_t>& pixels, int width, int height, int channels);

// PNG bytes of an RGB8 picture; empty when the picture is empty.
std::string EncodePng(const FrameImage& image);

// Writes `image` as a PNG to exactly `path`: no shell and no rewriting of the path. The name must end
// in ".png" and its folder must exist; the bytes go to a temporary file beside it that is renamed over
// the target, so a failed write leaves any old file untouched. False with `error` set on failure.
bool WritePng(const std::string& path, const FrameImage& image, std::string* error);

}  // namespace eng
