// SPDX-License-Identifier: MIT
// The texts each page of the emulated PC keeps: what is drawn is kept with its ink box and its
// colours, a fill that covers it wholly loses it, and the pages keep theirs apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pc/console.h"
#include "pc/graphics.h"
#include "pc/ink.h"

namespace {

void start() {
    pc::keep_texts(true);
    int driver = pc::VGA;
    int mode = pc::VGAMED;
    pc::initgraph(&driver, &mode, ".");
    pc::settextstyle(pc::SMALL_FONT, pc::HORIZ_DIR, 4);
}

std::vector<std::string> strings(int page) {
    std::vector<std::string> v;
    for (const pc::shown_text& t : pc::page_texts(page))
        v.push_back(t.text);
    return v;
}

TEST(texts, ATextIsKeptWithItsInkBoxItsColourAndTheColourUnderIt) {
    start();
    pc::setfillstyle(pc::SOLID_FILL, 7);
    pc::bar(100, 40, 300, 80);
    pc::setviewport(100, 40, 300, 80, 1);
    pc::setcolor(4);
    pc::outtextxy(20, 10, "  Podesavanje"); // leading spaces carry no ink
    pc::setviewport(0, 0, 639, 349, 1);
    ASSERT_EQ(pc::page_texts(0).size(), 1u);
    const pc::shown_text& t = pc::page_texts(0)[0];
    // The ink box is where the pixels of colour 4 are, on the screen.
    struct {
        int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    } four;
    for (int y = 0; y < pc::screen_h; ++y)
        for (int x = 0; x < pc::screen_w; ++x)
            if (pc::page_pixels(0)[y * pc::screen_w + x] == 4) {
                four.left = std::min(four.left, x), four.right = std::max(four.right, x);
                four.top = std::min(four.top, y), four.bottom = std::max(four.bottom, y);
            }
    EXPECT_EQ(t.text, "  Podesavanje");
    EXPECT_EQ(t.left, four.left);
    EXPECT_EQ(t.right, four.right);
    EXPECT_EQ(t.top, four.top);
    EXPECT_EQ(t.bottom, four.bottom);
    EXPECT_EQ(t.left, 120 + 2 * pc::textwidth(" ")); // the viewport's corner, then the spaces
    EXPECT_EQ(t.color, 4);
    EXPECT_EQ(t.under, 7);
    EXPECT_FALSE(t.console);
    EXPECT_EQ(pc::page_texts(1).size(), 0u);
}

TEST(texts, AFillLosesTheTextsItCoversWhollyAndKeepsThoseItCoversInPart) {
    struct cover_case {
        const char* what;
        int left, top, right, bottom; // the bar, screen coordinates
        bool kept;
    };
    // The text's ink box, found first.
    start();
    pc::setcolor(14);
    pc::outtextxy(200, 100, "30");
    const pc::shown_text ink_of = pc::page_texts(0)[0];
    const cover_case cases[] = {
        {"the exact ink box", ink_of.left, ink_of.top, ink_of.right, ink_of.bottom, false},
        {"a larger bar", ink_of.left - 5, ink_of.top - 1, ink_of.right + 5, ink_of.bottom + 6,
         false},
        {"one column short", ink_of.left + 1, ink_of.top, ink_of.right, ink_of.bottom, true},
        {"one row short", ink_of.left, ink_of.top, ink_of.right, ink_of.bottom - 1, true},
        {"beside it", ink_of.right + 1, ink_of.top, ink_of.right + 30, ink_of.bottom, true},
        {"the whole screen", 0, 0, 639, 349, false},
    };
    for (const cover_case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        pc::setcolor(14);
        pc::outtextxy(200, 100, "30");
        pc::setfillstyle(pc::SOLID_FILL, 9);
        pc::bar(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(pc::page_texts(0).size(), c.kept ? 1u : 0u);
    }
    // A bar clipped to a viewport covers only what it fills.
    start();
    pc::setcolor(14);
    pc::outtextxy(200, 100, "30");
    pc::setviewport(0, 0, ink_of.right - 1, 349, 1);
    pc::bar(0, 0, 639, 349);
    EXPECT_EQ(pc::page_texts(0).size(), 1u) << "a clipped bar that misses its last column";
}

TEST(texts, DrawnAgainInItsPlaceATextTakesTheOldOnesPlaceAndDrawnInItsBackgroundItErasesIt) {
    start();
    pc::setcolor(9);
    pc::outtextxy(265, 100, "30");
    pc::outtextxy(265, 120, "30");
    pc::setcolor(14);
    pc::outtextxy(265, 100, "30");
    ASSERT_EQ(pc::page_texts(0).size(), 2u);
    EXPECT_EQ(pc::page_texts(0)[1].color, 14);
    EXPECT_EQ(pc::page_texts(0)[1].top, pc::page_texts(0)[0].top - 20);
    // Another text over it stays beside it: both can be seen.
    pc::outtextxy(265, 100, "50");
    EXPECT_EQ(pc::page_texts(0).size(), 3u);
    // Black on black: nothing more to read there.
    pc::setcolor(0);
    pc::outtextxy(265, 120, "30");
    EXPECT_EQ(strings(0), (std::vector<std::string>{"30", "50"}));
    // A text whose box is nearly all ink ("1"), drawn again over itself in its colour, as the
    // dialog draws its values each time a key moves the highlight: still on the grey it stood on.
    pc::setfillstyle(pc::SOLID_FILL, 7);
    pc::bar(260, 140, 295, 160);
    pc::setcolor(9);
    for (int n = 0; n < 3; ++n)
        pc::outtextxy(265, 142, "1");
    EXPECT_EQ(strings(0), (std::vector<std::string>{"30", "50", "1"}));
    EXPECT_EQ(pc::page_texts(0)[2].under, 7);
}

TEST(texts, ConsoleCharactersAreTextsOfTheirOwnAndACellLosesWhatItCovers) {
    start();
    pc::setcolor(14);
    pc::outtextxy(241, 254, "."); // stroked ink inside cell (31, 19)
    pc::gotoxy(31, 19);
    pc::putch('1');
    pc::putch('2');
    pc::putch(' '); // no ink: no text, but it clears its cell
    ASSERT_EQ(strings(0), (std::vector<std::string>{"1", "2"}));
    for (const pc::shown_text& t : pc::page_texts(0)) {
        EXPECT_TRUE(t.console);
        EXPECT_EQ(t.color, 15);
        EXPECT_EQ(t.under, 0);
    }
    // Each inside its cell: (31, 19) and (32, 19) are columns 240 to 255, rows 252 to 265.
    for (int c = 0; c < 2; ++c) {
        const pc::shown_text& t = pc::page_texts(0)[c];
        EXPECT_GE(t.left, 240 + pc::cell_w * c);
        EXPECT_LE(t.right, 247 + pc::cell_w * c);
        EXPECT_GE(t.top, 252);
        EXPECT_LE(t.bottom, 265);
    }
    // The entry field's backspace: a black bar over the last digit's ink.
    const pc::shown_text two = pc::page_texts(0)[1];
    pc::setfillstyle(pc::SOLID_FILL, 0);
    pc::bar(two.left, two.top, two.right, two.bottom);
    EXPECT_EQ(strings(0), (std::vector<std::string>{"1"}));
}

TEST(texts, NothingIsKeptUntilAsked) {
    start();
    pc::keep_texts(false);
    pc::setcolor(4);
    pc::outtextxy(10, 10, "zero");
    pc::gotoxy(1, 1);
    pc::putch('1');
    EXPECT_TRUE(strings(0).empty());
    pc::keep_texts(true);
}

TEST(texts, PagesKeepTheirOwnTextsAndInitgraphForgetsThemAll) {
    start();
    pc::setcolor(4);
    pc::setactivepage(1);
    pc::outtextxy(10, 10, "one");
    pc::setactivepage(0);
    pc::outtextxy(10, 10, "zero");
    pc::setfillstyle(pc::SOLID_FILL, 0);
    pc::bar(0, 0, 639, 349); // page 0 only
    EXPECT_TRUE(strings(0).empty());
    EXPECT_EQ(strings(1), (std::vector<std::string>{"one"}));
    const auto before = pc::texts_changes();
    start();
    EXPECT_TRUE(strings(1).empty());
    EXPECT_GT(pc::texts_changes(), before);
}

} // namespace
