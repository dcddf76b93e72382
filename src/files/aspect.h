// SPDX-License-Identifier: MIT
// The screen as the monitor showed it: the 640 x 350 page at 4:3, 640 x 480, as the window shows
// it at scale 1. Each row of the 4:3 picture shows the row of the page under its centre, so some
// rows of the page are shown twice and the others once, in order.
#pragma once

#include <algorithm>
#include <cstddef>

#include "pc/graphics.h"

namespace files {

inline constexpr int shown_h = 480;

// The row of the page that row y (0 to 479) of the 4:3 picture shows.
constexpr int page_row(int y) { return ((2 * y + 1) * pc::screen_h) / (2 * shown_h); }

// The page's rows (screen_w pixels each, of any pixel type) into the 640 x 480 picture `out`.
template <typename pixel> void stretch_rows(const pixel* page, pixel* out) {
    for (int y = 0; y < shown_h; ++y) {
        const pixel* from = page + static_cast<std::size_t>(page_row(y)) * pc::screen_w;
        std::copy(from, from + pc::screen_w, out + static_cast<std::size_t>(y) * pc::screen_w);
    }
}

} // namespace files
