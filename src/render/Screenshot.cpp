/*
 * Turns a frame's RGB8 pixels into PNG bytes and stores them on disk. FlipRows reverses row order
 * in place; rows that come bottom first need it before encoding, because EncodePng writes them in
 * the order given. WritePng checks the path first, then encodes in memory, and only then hands the
 * bytes to storage, so a rejected path or a failed encode writes nothing.
 */
#include "render/Screenshot.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include "engine/storage/FileStore.h"

namespace eng {

namespace {

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

bool EndsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    // The lambda takes unsigned char because tolower is undefined for negative char values, which
    // non-ASCII bytes in a path can give.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png";
}

}  // namespace

void FlipRows(std::vector<uint8_t>& pixels, int width, int height, int channels) {
    const size_t stride = static_cast<size_t>(width) * channels;
    if (pixels.size() < stride * height) return;
    // Stopping at half the height swaps each pair once and leaves an odd middle row alone: with
    // height 5, row 0 trades with 4, row 1 with 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + y * stride, pixels.begin() + (y + 1) * stride,
                         pixels.begin() + (height - 1 - y) * stride);
}

std::string EncodePng(const FrameImage& image) {
    std::string out;
    // empty() looks only at the dimensions, so the byte count is checked too: the encoder reads
    // width * height * 3 bytes.
    if (image.empty() || image.rgb.size() < static_cast<size_t>(image.width) * image.height * 3) return out;
    auto sink = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(sink, &out, image.width, image.height, 3, image.rgb.data(), image.width * 3))
        out.clear();
    return out;
}

bool WritePng(const std::string& path, const FrameImage& image, std::string* error) {
    namespace fs = std::filesystem;
    if (path.empty()) return Fail(error, "no screenshot file name given");
    if (path.find('\0') != std::string::npos) return Fail(error, "the screenshot file name is not valid");
    if (!EndsWithPng(path)) return Fail(error, "the screenshot file '" + path + "' must end in .png");
    std::error_code ec;
    fs::path target(path);
    if (fs::is_directory(target, ec)) return Fail(error, "the screenshot path '" + path + "' is a folder");
    fs::path folder = target.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec))
        return Fail(error, "cannot write the screenshot '" + path + "': folder '" + folder.string() +
                               "' does not exist");
    if (image.empty()) return Fail(error, "no frame has been drawn yet, so there is no screenshot to write");
    std::string png = EncodePng(image);
    if (png.empty()) return Fail(error, "the screenshot could not be encoded as PNG");
    Storage::WriteResult r = Storage::WriteFileAtomic(target, png);
    if (!r) return Fail(error, "cannot write the screenshot '" + path + "': " + r.error);
    return true;
}

}  // namespace eng
