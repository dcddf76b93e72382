// SPDX-License-Identifier: MIT
// Where a display shows the picture: the page at 4:3 in the largest 4:3 rectangle that fits its
// area, centred, black around it. The page is first enlarged with hard pixels to 640 x 480 times
// the largest whole number that fits (each column repeated, each row of the enlargement showing
// the page row under its centre), and only the remaining fraction is smoothed, so that every
// pixel of the page covers the same area and edges stay crisp. At a whole-number size the
// smoothing does nothing and the picture is the one the window has always shown. The window and
// the page both place the picture by this rule.
#pragma once

#include <algorithm>

#include "pc/graphics.h"

namespace display {

// The row of the page that row y of the page stretched to `rows` rows (480 times a whole number)
// shows: the one under its centre, as the window has always shown it. The window at every size,
// the page in the browser and the pictures a person saves (files/aspect.h) take their rows by it.
constexpr int page_row(int y, int rows) { return ((2 * y + 1) * pc::screen_h) / (2 * rows); }

struct view {
    int x = 0, y = 0; // the picture's top-left corner in the area
    int w = 0, h = 0; // its size, 4:3 within a pixel
    int whole = 1;    // the whole-number enlargement of 640 x 480 made with hard pixels, >= 1
    // True when the picture is exactly that enlargement: nothing is left to smooth.
    constexpr bool exact() const { return w == 640 * whole && h == 480 * whole; }
};

// The picture's place in an area of area_w x area_h pixels (each at least 1).
constexpr view fit_view(int area_w, int area_h) {
    area_w = std::max(area_w, 1);
    area_h = std::max(area_h, 1);
    view v;
    if (area_w * 3 <= area_h * 4) {
        v.w = area_w;
        v.h = std::max(area_w * 3 / 4, 1);
    } else {
        v.h = area_h;
        v.w = std::max(area_h * 4 / 3, 1);
    }
    v.x = (area_w - v.w) / 2;
    v.y = (area_h - v.h) / 2;
    v.whole = std::max(std::min(v.w / 640, v.h / 480), 1);
    return v;
}

} // namespace display
