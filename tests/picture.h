// Pictures of the screen for the unit suites: shots read back from PNG files, as RGB pixels or
// as the palette indices that show them, and the boxes the suites look at in them.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pc/graphics.h"
#include "png_reader.h"

namespace pictures {

// A rectangle of screen pixels, both corners included.
struct box {
    int left, top, right, bottom;
    bool operator==(const box&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const box& b) {
    return os << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

// A PNG shot as RGB pixels; empty (and a failed test) when it cannot be read.
inline rgb_picture read_png(const std::string& path) {
    rgb_picture p;
    std::string error;
    if (!load_png(path, p, error)) {
        ADD_FAILURE() << "no picture " << path << ": " << error;
        return {};
    }
    return p;
}

// One picture of the screen as palette indices.
struct picture {
    std::vector<std::uint8_t> px;
    int at(int x, int y) const { return px[static_cast<std::size_t>(y * pc::screen_w + x)]; }
    int count(box b, int color) const {
        int n = 0;
        for (int y = b.top; y <= b.bottom; ++y)
            for (int x = b.left; x <= b.right; ++x)
                if (at(x, y) == color) ++n;
        return n;
    }
    // Every pixel of the box's one-pixel border has this colour.
    bool outlined(box b, int color) const {
        for (int x = b.left; x <= b.right; ++x)
            if (at(x, b.top) != color || at(x, b.bottom) != color) return false;
        for (int y = b.top; y <= b.bottom; ++y)
            if (at(b.left, y) != color || at(b.right, y) != color) return false;
        return true;
    }
};

// The palette index an RGB pixel shows, or -1 for a colour of no entry.
inline int index_of(pc::rgb rgb) {
    for (int i = 0; i < 16; ++i)
        if (pc::palette_rgb(i) == rgb) return i;
    return -1;
}

// A PNG shot of the screen as palette indices: 255 for a colour of no entry, and everywhere
// (with a failed test) when the file cannot be read.
inline picture read_picture(const std::string& path) {
    const rgb_picture rgb = read_png(path);
    picture p;
    if (rgb.px.empty()) {
        p.px.assign(static_cast<std::size_t>(pc::screen_w) * pc::screen_h, 255);
        return p;
    }
    p.px.resize(rgb.px.size());
    for (std::size_t n = 0; n < rgb.px.size(); ++n)
        p.px[n] = static_cast<std::uint8_t>(index_of(rgb.px[n]));
    return p;
}

} // namespace pictures
