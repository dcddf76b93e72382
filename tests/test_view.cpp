// SPDX-License-Identifier: MIT
// Where the window and the page show the picture: the largest 4:3 rectangle, centred, and the
// whole-number enlargement made with hard pixels before the rest is smoothed.
#include <gtest/gtest.h>

#include "display/view.h"
#include "pc/keymap.h"

namespace {

struct view_case {
    int area_w, area_h;
    int x, y, w, h, whole;
    bool exact;
};

TEST(View, PictureInTheArea) {
    const view_case cases[] = {
        {640, 480, 0, 0, 640, 480, 1, true},        // scale 1
        {1920, 1440, 0, 0, 1920, 1440, 3, true},    // scale 3
        {1920, 1080, 240, 0, 1440, 1080, 2, false}, // full screen on 1920 x 1080: 2.25
        {1366, 768, 171, 0, 1024, 768, 1, false},   // a laptop: 1.6
        {1000, 500, 167, 0, 666, 500, 1, false},    // dragged wide: borders left and right
        {640, 1000, 0, 260, 640, 480, 1, true},     // dragged tall: borders above and below
        {320, 240, 0, 0, 320, 240, 1, false},       // smaller than the picture
        {1281, 961, 0, 0, 1281, 960, 2, false},     // one pixel over a whole size
        {0, 0, 0, 0, 1, 1, 1, false},               // an area of nothing
    };
    for (const view_case& c : cases) {
        const display::view v = display::fit_view(c.area_w, c.area_h);
        SCOPED_TRACE(::testing::Message() << c.area_w << " x " << c.area_h);
        EXPECT_EQ(v.x, c.x);
        EXPECT_EQ(v.y, c.y);
        EXPECT_EQ(v.w, c.w);
        EXPECT_EQ(v.h, c.h);
        EXPECT_EQ(v.whole, c.whole);
        EXPECT_EQ(v.exact(), c.exact);
        // Never larger than the area, and the whole enlargement never larger than the picture.
        EXPECT_LE(v.x + v.w, std::max(c.area_w, 1));
        EXPECT_LE(v.y + v.h, std::max(c.area_h, 1));
        if (v.w >= 640) {
            EXPECT_LE(640 * v.whole, v.w);
        }
    }
}

TEST(View, FullScreenKeys) {
    using pc::keycode;
    struct key_case {
        keycode code;
        bool alt;
        bool full_screen;
    } cases[] = {
        {keycode::f11, false, true},    {keycode::f11, true, true},
        {keycode::enter, true, true},   {keycode::kp_enter, true, true},
        {keycode::enter, false, false}, {keycode::f12, false, false},
        {keycode::f10, true, false},    {keycode::space, true, false},
    };
    for (const key_case& c : cases) {
        pc::native_key k;
        k.code = c.code;
        k.alt = c.alt;
        EXPECT_EQ(pc::full_screen_key(k), c.full_screen) << static_cast<int>(c.code) << c.alt;
    }
}

} // namespace
