// SPDX-License-Identifier: MIT
// The shell's screen: frame, strip and menu bar on both pages, and the blocking key read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "fixture.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "shell/shell.h"

namespace {

using pictures::box;

// How many pixels of `color` lie in the box (screen coordinates, inclusive) of a page.
int count(int page, box b, int color) {
    const std::uint8_t* p = pc::page_pixels(page);
    int n = 0;
    for (int y = b.top; y <= b.bottom; ++y)
        for (int x = b.left; x <= b.right; ++x)
            if (p[y * pc::screen_w + x] == color) ++n;
    return n;
}

int at(int page, int x, int y) { return pc::page_pixels(page)[y * pc::screen_w + x]; }

// The text part of menu cell k: inside its borders, below the strip's top row.
box cell_inside(int k) { return {160 * (k - 1) + 1, 331, std::min(160 * k, 640) - 1, 349}; }

class shell_test : public ::testing::Test {
  protected:
    void SetUp() override {
        grafika();
        okvir();
        pc::settextstyle(pc::SMALL_FONT, pc::HORIZ_DIR, 4);
    }
};

// A cell is highlighted when its background is light blue with yellow text; plain when grey with
// red text.
void expect_highlighted(int page, int k) {
    SCOPED_TRACE(::testing::Message() << "page " << page << " cell " << k);
    EXPECT_GT(count(page, cell_inside(k), 14), 0);
    EXPECT_EQ(count(page, cell_inside(k), 4), 0);
    EXPECT_EQ(count(page, cell_inside(k), 7), 0);
    EXPECT_EQ(at(page, 160 * (k - 1) + 2, 331), 9);
}

void expect_plain(int page, int k) {
    SCOPED_TRACE(::testing::Message() << "page " << page << " cell " << k);
    EXPECT_GT(count(page, cell_inside(k), 4), 0);
    EXPECT_EQ(count(page, cell_inside(k), 14), 0);
    EXPECT_EQ(count(page, cell_inside(k), 9), 0);
}

TEST_F(shell_test, FrameAndStripOnBothPagesWithAnEmptyViewArea) {
    menu1(1, 0);
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        for (int x : {0, 320, 639}) {
            EXPECT_EQ(at(page, x, 0), 9);
            EXPECT_EQ(at(page, x, 329), 9);
        }
        for (int y : {0, 165, 329}) {
            EXPECT_EQ(at(page, 0, y), 9);
            EXPECT_EQ(at(page, 639, y), 9);
        }
        EXPECT_EQ(count(page, {1, 1, 638, 328}, 0), 638 * 328);
        EXPECT_EQ(at(page, 0, 330), at(page, 0, 349)); // strip runs to the last row
    }
    EXPECT_EQ(pc::getactivepage(), 0);
    EXPECT_EQ(pc::getvisualpage(), 0);
}

TEST_F(shell_test, PageZeroHighlightsTheItemAndPageOneAlwaysSimulacija) {
    struct step {
        int item, previtem;
    };
    // The moves of the key loop: Right, Right, Right, Left.
    const step moves[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {3, 4}};
    for (const step& s : moves) {
        SCOPED_TRACE(::testing::Message() << "item " << s.item);
        menu1(s.item, s.previtem);
        for (int k = 1; k <= 4; ++k) {
            if (k == s.item)
                expect_highlighted(0, k);
            else
                expect_plain(0, k);
            if (k == 3)
                expect_highlighted(1, k);
            else
                expect_plain(1, k);
        }
    }
}

TEST_F(shell_test, HighlightCoversBothBorderColumnsOfItsCell) {
    menu1(2, 1);
    EXPECT_EQ(at(0, 160, 330), 9);
    EXPECT_EQ(at(0, 320, 330), 9);
    EXPECT_EQ(at(0, 159, 330), 7);
    EXPECT_EQ(at(0, 321, 330), 7);
    menu1(4, 3); // cell 4 runs to x = 640, which the screen's edge clips
    EXPECT_EQ(at(0, 480, 349), 9);
    EXPECT_EQ(at(0, 639, 349), 9);
}

TEST_F(shell_test, LabelsStayInsideTheStrip) {
    menu1(1, 0);
    // Nothing of the labels spills into the view area or its frame.
    EXPECT_EQ(count(0, {1, 1, 638, 328}, 14) + count(0, {1, 1, 638, 328}, 4), 0);
    for (int x = 0; x < 640; ++x)
        ASSERT_EQ(at(0, x, 329), 9);
}

TEST(scan_test, AnswersTheScanCodeOfTheNextKey) {
    pc::reset_keyboard();
    const std::uint16_t words[] = {0x4B00, 0x4D36, 0x1C0D, 0x011B, 0x2064};
    for (std::uint16_t w : words)
        pc::push_key(w);
    for (std::uint16_t w : words)
        EXPECT_EQ(scan(), w >> 8);
}

} // namespace
