// The one PNG reader of the tests: a file's pixels as 0x00RRGGBB, row by row, and the rows of a
// page a taller picture of it shows. The unit suites read it through picture.h, the end-to-end
// probe (e2e/pngprobe.cpp) directly.
#pragma once

#include <png.h>

#include <algorithm>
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

// The rows of `page` that the rows of `shown` show, as the monitor shows a page at another
// height: every row of `shown` is a row of `page` of the same width, in order (the first row
// shows the page's first, each next one the same row again or the next one, the last row the
// page's last). Empty when `shown` is not such a picture of `page`. Of rows that are alike,
// either may be the one shown.
inline std::vector<int> rows_shown(const rgb_picture& shown, const rgb_picture& page) {
    if (shown.width != page.width || page.height == 0 || shown.height < page.height) return {};
    const auto w = static_cast<std::size_t>(page.width);
    auto same = [&](int y, int r) {
        return std::equal(shown.px.begin() + static_cast<std::ptrdiff_t>(y * w),
                          shown.px.begin() + static_cast<std::ptrdiff_t>((y + 1) * w),
                          page.px.begin() + static_cast<std::ptrdiff_t>(r * w));
    };
    // can[y][r]: rows 0 to y of `shown` can show rows 0 to r of the page, row y showing row r.
    const auto rows = static_cast<std::size_t>(page.height);
    std::vector<std::vector<char>> can(static_cast<std::size_t>(shown.height),
                                       std::vector<char>(rows, 0));
    can[0][0] = same(0, 0);
    for (int y = 1; y < shown.height; ++y)
        for (int r = 0; r < page.height && r <= y; ++r) {
            const auto ur = static_cast<std::size_t>(r);
            const bool from = can[y - 1][ur] || (r > 0 && can[y - 1][ur - 1]);
            can[static_cast<std::size_t>(y)][ur] = from && same(y, r);
        }
    if (!can.back().back()) return {};
    std::vector<int> map(static_cast<std::size_t>(shown.height));
    int r = page.height - 1;
    for (int y = shown.height - 1; y >= 0; --y) {
        map[static_cast<std::size_t>(y)] = r;
        if (y > 0 && !can[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(r)]) --r;
    }
    return map;
}

} // namespace pictures
