// SPDX-License-Identifier: MIT
// The screen as the monitor showed it: the 640 x 350 page at 4:3, 640 x 480, as the window shows
// it at scale 1. Each row of the 4:3 picture shows the row of the page under its centre
// (display/view.h), so some rows of the page are shown twice and the others once, in order.
#pragma once

#include <algorithm>
#include <cstddef>

#include "display/view.h"
#include "pc/graphics.h"

namespace files {

inline constexpr int shown_h = 480;

// The page's rows (screen_w pixels each, of any pixel type) into the 640 x 480 picture `out`.
template <typename pixel> void stretch_rows(const pixel* page, pixel* out) {
    for (int y = 0; y < shown_h; ++y) {
        const pixel* from =
            page + static_cast<std::size_t>(display::page_row(y, shown_h)) * pc::screen_w;
        std::copy(from, from + pc::screen_w, out + static_cast<std::size_t>(y) * pc::screen_w);
    }
}

} // namespace files
