// The one PNG reader of the tests: a file's pixels as 0x00RRGGBB, row by row. The unit suites
// read it through picture.h, the end-to-end probe (e2e/pngprobe.cpp) directly.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace pictures {

struct rgb_picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> px; // 0x00RRGGBB, row by row
    // The pixel at (x, y); -1 outside the picture.
    int at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return -1;
        return static_cast<int>(px[static_cast<std::size_t>(y) * width + x]);
    }
    bool operator==(const rgb_picture&) const = default;
};

// Reads the PNG at `path`; on a fault answers false with libpng's reason in `error`.
inline bool load_png(const std::string& path, rgb_picture& p, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        error = image.message;
        return false;
    }
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.px.resize(bytes.size() / 3);
    for (std::size_t n = 0; n < p.px.size(); ++n)
        p.px[n] = static_cast<std::uint32_t>(bytes[3 * n]) << 16 |
                  static_cast<std::uint32_t>(bytes[3 * n + 1]) << 8 | bytes[3 * n + 2];
    return true;
}

} // namespace pictures
