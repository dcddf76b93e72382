// SPDX-License-Identifier: MIT
// The about box: what it shows while it waits, the keys that close it, and the screen after.
#include <gtest/gtest.h>

#include <vector>

#include "fixture.h"
#include "host/keyscript.h"
#include "pc/graphics.h"
#include "shell/shell.h"
#include "state/state.h"

namespace {

using pictures::box;
using pictures::picture;

constexpr box panel = {175, 100, 490, 225};
constexpr box button = {315, 190, 335, 203};

class about_test : public ::testing::Test {
  protected:
    void SetUp() override {
        grafika();
        okvir();
        pc::settextstyle(pc::SMALL_FONT, pc::HORIZ_DIR, 4);
        menu1(1, 0);
    }
    void TearDown() override {
        host::use_script({});
        pc::reset_keyboard();
    }
};

TEST_F(about_test, ShowsThePanelTitleCreditsAndButton) {
    keyed::run r;
    r.shot().key(keyed::enter).start();
    desk();
    r.expect_all_taken();
    const picture p = r.picture_at(0);
    EXPECT_TRUE(p.outlined(panel, 9));
    const box inside = {panel.left + 1, panel.top + 1, panel.right - 1, panel.bottom - 1};
    // Grey with light-blue text and the button; the button's text is its only yellow.
    EXPECT_EQ(p.count(inside, 7) + p.count(inside, 9) + p.count(inside, 14), 314 * 124);
    EXPECT_TRUE(
        keyed::shows_text(p, {176, 101, 489, 145}, 245, 125, "Simulacija Braunovog kretanja", 9));
    EXPECT_EQ(p.count(button, 9) + p.count(button, 14), 21 * 14);
    EXPECT_TRUE(keyed::shows_text(p, button, 320, 192, "OK", 14));
    EXPECT_EQ(p.count(inside, 14), p.count(button, 14));
    // Above the button, the light-blue ink falls into three bands of rows apart from each other
    // (the title and the two credits lines), each starting at its line's row, and clear of the
    // panel's outline by a grey column on either side.
    std::vector<int> band_tops;
    bool in_band = false;
    for (int y = inside.top; y < button.top; ++y) {
        const bool ink = p.count({inside.left, y, inside.right, y}, 9) > 0;
        if (ink && !in_band) band_tops.push_back(y);
        in_band = ink;
    }
    EXPECT_FALSE(in_band) << "the last line touches the button";
    ASSERT_EQ(band_tops.size(), 3u);
    const int line_y[3] = {125, 150, 170};
    for (int n = 0; n < 3; ++n)
        EXPECT_NEAR(band_tops[static_cast<std::size_t>(n)], line_y[n], 2) << "line " << n;
    EXPECT_EQ(p.count({inside.left, inside.top, inside.left, inside.bottom}, 9), 0);
    EXPECT_EQ(p.count({inside.right, inside.top, inside.right, inside.bottom}, 9), 0);
    // Nothing drawn outside the panel.
    EXPECT_EQ(p.count({1, 1, 638, panel.top - 1}, 0), 638 * 99);
    EXPECT_EQ(p.count({1, panel.bottom + 1, 638, 328}, 0), 638 * 103);
    EXPECT_EQ(p.count({1, panel.top, panel.left - 1, panel.bottom}, 0), 174 * 126);
    EXPECT_EQ(p.count({panel.right + 1, panel.top, 638, panel.bottom}, 0), 148 * 126);
}

TEST_F(about_test, OnlyAKeyWithScanCode28ClosesIt) {
    // Esc, arrows, a letter, Space, F1, keypad 4 with NumLock on, and Ctrl+M, whose character is
    // Enter's but whose scan code is not.
    const std::uint16_t others[] = {0x011B, 0x4800, 0x4B00, 0x1E61, 0x3920, 0x3B00, 0x4B34, 0x320D};
    // Enter (and the keypad's Enter), Ctrl+Enter.
    const std::uint16_t closers[] = {0x1C0D, 0x1C0A};
    for (std::uint16_t closer : closers) {
        SCOPED_TRACE(closer);
        keyed::run r;
        for (std::uint16_t w : others)
            r.key(w);
        r.key(closer).start();
        desk();
        r.expect_all_taken();
        EXPECT_EQ(inkey, 28);
    }
}

TEST_F(about_test, LeavesItsAreaBlackAndTheFrameAndStripAsTheyWere) {
    const std::vector<std::uint8_t> before(pc::page_pixels(0),
                                           pc::page_pixels(0) + pc::screen_w * pc::screen_h);
    // Something under the panel, to see that the box paints its whole area black.
    pc::setfillstyle(pc::SOLID_FILL, 1);
    pc::bar(panel.left, panel.top, panel.right, panel.bottom);
    keyed::run r;
    r.key(keyed::enter).start();
    desk();
    r.expect_all_taken();
    int wrong = 0;
    for (int y = 0; y < pc::screen_h; ++y)
        for (int x = 0; x < pc::screen_w; ++x) {
            const bool in_panel =
                x >= panel.left && x <= panel.right && y >= panel.top && y <= panel.bottom;
            const int want = in_panel ? 0 : before[static_cast<std::size_t>(y * pc::screen_w + x)];
            wrong += pc::page_pixels(0)[y * pc::screen_w + x] != want ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0);
}

} // namespace
