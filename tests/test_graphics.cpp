// SPDX-License-Identifier: MIT
// The emulated VGA graphics, its fonts and the console text, checked on the pixels of the pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixture.h"
#include "pc/console.h"
#include "pc/graphics.h"
#include "private/font.h"
#include "state/texts.h"

namespace {

using pictures::box;

constexpr box nothing = {1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};

bool empty(const box& b) { return b.left > b.right; }

box join(box a, const box& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool inside(const box& ink, const box& area) {
    return ink.left >= area.left && ink.right <= area.right && ink.top >= area.top &&
           ink.bottom <= area.bottom;
}

int at(int page, int x, int y) { return pc::page_pixels(page)[y * pc::screen_w + x]; }

constexpr box screen = {0, 0, pc::screen_w - 1, pc::screen_h - 1};

// Bounding box of the pixels of a page within `area` that differ from `background`, screen
// coordinates.
box ink_box(int page, int background, const box& area = screen) {
    box b = nothing;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x)
            if (at(page, x, y) != background) b = join(b, {x, y, x, y});
    return b;
}

int count(int page, int color) {
    int n = 0;
    for (int i = 0; i < pc::screen_w * pc::screen_h; ++i)
        n += pc::page_pixels(page)[i] == color;
    return n;
}

void start() {
    int driver = pc::VGA;
    int mode = pc::VGAMED;
    pc::initgraph(&driver, &mode, ".");
}

// The style the program draws all its texts in.
void small_font() { pc::settextstyle(pc::SMALL_FONT, pc::HORIZ_DIR, 4); }

// Ink of one text drawn alone on a black page 0 at screen position (x, y).
box text_ink(int x, int y, const std::string& text) {
    start();
    small_font();
    pc::setcolor(15);
    pc::outtextxy(x, y, text.c_str());
    return ink_box(0, 0);
}

class graphics_test : public ::testing::Test {
  protected:
    void SetUp() override { start(); }
};

// ---- primitives -----------------------------------------------------------------------------

struct shape_case {
    const char* name;
    void (*draw)();
    box filled; // every pixel inside drawn in colour 5, none outside (nothing: see hollow)
    box hollow; // for outlines: the interior left untouched
};

const shape_case shapes[] = {
    {"bar", [] { pc::bar(10, 20, 13, 24); }, {10, 20, 13, 24}, nothing},
    {"bar, corners swapped", [] { pc::bar(13, 24, 10, 20); }, {10, 20, 13, 24}, nothing},
    {"bar of one pixel", [] { pc::bar(7, 7, 7, 7); }, {7, 7, 7, 7}, nothing},
    {"rectangle", [] { pc::rectangle(10, 20, 13, 24); }, {10, 20, 13, 24}, {11, 21, 12, 23}},
    {"horizontal line", [] { pc::line(3, 9, 8, 9); }, {3, 9, 8, 9}, nothing},
    {"vertical line, upwards", [] { pc::line(4, 12, 4, 6); }, {4, 6, 4, 12}, nothing},
    {"putpixel", [] { pc::putpixel(30, 40, 5); }, {30, 40, 30, 40}, nothing},
};

TEST_F(graphics_test, PrimitivesCoverTheirRangesWithBothEndsIncluded) {
    for (const shape_case& c : shapes) {
        SCOPED_TRACE(c.name);
        start();
        pc::setcolor(5);
        pc::setfillstyle(pc::SOLID_FILL, 5);
        c.draw();
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                const bool in = inside({x, y, x, y}, c.filled) && !inside({x, y, x, y}, c.hollow);
                ASSERT_EQ(at(0, x, y), in ? 5 : 0) << "at (" << x << ", " << y << ")";
            }
    }
}

TEST_F(graphics_test, BarFillsInTheFillColourWithoutOutline) {
    pc::setcolor(4);
    pc::setfillstyle(pc::SOLID_FILL, 9);
    pc::bar(100, 100, 120, 110);
    EXPECT_EQ(count(0, 4), 0);
    EXPECT_EQ(count(0, 9), 21 * 11);
    pc::rectangle(100, 100, 120, 110);
    EXPECT_EQ(count(0, 4), 2 * 21 + 2 * 9);
    EXPECT_EQ(at(0, 110, 105), 9);
}

// Any slope: one pixel per step along the longer axis, never more than half a pixel from the
// ideal line, both ends drawn.
TEST_F(graphics_test, LinesOfAnySlopeFollowTheIdealLine) {
    const box lines[] = {{10, 10, 30, 17}, {30, 17, 10, 10}, {10, 10, 13, 40},
                         {50, 40, 20, 31}, {5, 5, 25, 25},   {40, 5, 20, 25}};
    for (const box& l : lines) {
        SCOPED_TRACE(::testing::Message() << "line " << l);
        start();
        pc::setcolor(14);
        pc::line(l.left, l.top, l.right, l.bottom);
        const int dx = l.right - l.left;
        const int dy = l.bottom - l.top;
        EXPECT_EQ(at(0, l.left, l.top), 14);
        EXPECT_EQ(at(0, l.right, l.bottom), 14);
        EXPECT_EQ(count(0, 14), std::max(std::abs(dx), std::abs(dy)) + 1);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                if (at(0, x, y) != 14) continue;
                // Distance from the line along the shorter axis.
                const double off = std::abs(dx) >= std::abs(dy)
                                       ? std::abs(l.top + double(dy) * (x - l.left) / dx - y)
                                       : std::abs(l.left + double(dx) * (y - l.top) / dy - x);
                EXPECT_LE(off, 0.5) << "at (" << x << ", " << y << ")";
            }
    }
}

TEST_F(graphics_test, ColourNumbersCountModuloSixteen) {
    pc::putpixel(0, 0, 18);
    pc::setcolor(31);
    pc::line(1, 0, 1, 0);
    pc::setfillstyle(pc::SOLID_FILL, 16 + 9);
    pc::bar(2, 0, 2, 0);
    EXPECT_EQ(at(0, 0, 0), 2);
    EXPECT_EQ(at(0, 1, 0), 15);
    EXPECT_EQ(at(0, 2, 0), 9);
}

// ---- viewport -------------------------------------------------------------------------------

struct viewport_case {
    const char* name;
    int clip;
    void (*draw)();
    box expected; // screen coordinates of the pixels drawn in colour 6
};

const viewport_case viewports[] = {
    {"pixel at the origin", 1, [] { pc::putpixel(0, 0, 6); }, {100, 50, 100, 50}},
    {"bar clipped", 1, [] { pc::bar(-10, -10, 500, 500); }, {100, 50, 199, 99}},
    {"bar within", 1, [] { pc::bar(5, 6, 7, 8); }, {105, 56, 107, 58}},
    {"line clipped", 1, [] { pc::line(-20, 3, 300, 3); }, {100, 53, 199, 53}},
    {"bar without clipping", 0, [] { pc::bar(-10, -10, 5, 5); }, {90, 40, 105, 55}},
    {"bar without clipping, cut by the screen",
     0,
     [] { pc::bar(-200, -100, 1000, 1000); },
     {0, 0, 639, 349}},
    {"pixel off the screen", 0, [] { pc::putpixel(-101, 0, 6); }, nothing},
};

TEST_F(graphics_test, ViewportMovesTheOriginAndClipsWhenAsked) {
    for (const viewport_case& c : viewports) {
        SCOPED_TRACE(c.name);
        start();
        pc::setviewport(100, 50, 199, 99, c.clip);
        pc::setcolor(6);
        pc::setfillstyle(pc::SOLID_FILL, 6);
        c.draw();
        EXPECT_EQ(ink_box(0, 0), c.expected);
        if (!empty(c.expected)) {
            EXPECT_EQ(count(0, 6), (c.expected.right - c.expected.left + 1) *
                                       (c.expected.bottom - c.expected.top + 1));
        }
    }
}

TEST_F(graphics_test, GetpixelReadsTheActivePageInViewportCoordinates) {
    pc::setviewport(100, 50, 199, 99, 1);
    pc::putpixel(3, 4, 12);
    EXPECT_EQ(pc::getpixel(3, 4), 12);
    EXPECT_EQ(at(0, 103, 54), 12);
    pc::setactivepage(1);
    EXPECT_EQ(pc::getpixel(3, 4), 0);
}

// ---- pages and initgraph --------------------------------------------------------------------

TEST_F(graphics_test, DrawingGoesToTheActivePageAndTheVisualOneIsShown) {
    pc::setactivepage(1);
    pc::setvisualpage(0);
    pc::putpixel(10, 10, 4);
    EXPECT_EQ(at(1, 10, 10), 4);
    EXPECT_EQ(at(0, 10, 10), 0);

    std::vector<pc::rgb> shown(pc::screen_w * pc::screen_h);
    pc::convert_visual(shown.data());
    EXPECT_EQ(shown[10 * pc::screen_w + 10], 0x000000u);
    pc::setvisualpage(1);
    pc::convert_visual(shown.data());
    EXPECT_EQ(shown[10 * pc::screen_w + 10], 0xAA0000u);
    EXPECT_EQ(pc::getactivepage(), 1);
    EXPECT_EQ(pc::getvisualpage(), 1);
}

TEST_F(graphics_test, InitgraphWhileOnResetsEverything) {
    // Change every piece of state, on both pages.
    for (int page = 0; page < 2; ++page) {
        pc::setactivepage(page);
        pc::setfillstyle(pc::SOLID_FILL, 3);
        pc::bar(0, 0, 639, 349);
    }
    pc::setactivepage(1);
    pc::setvisualpage(1);
    pc::setviewport(100, 50, 199, 99, 1);
    pc::setcolor(4);
    pc::setfillstyle(pc::SOLID_FILL, 2);
    pc::setrgbpalette(2, 20, 40, 255);
    small_font();
    const int small_height = pc::textheight("H");

    start();
    EXPECT_TRUE(pc::graphics_on());
    EXPECT_EQ(count(0, 0), pc::screen_w * pc::screen_h);
    EXPECT_EQ(count(1, 0), pc::screen_w * pc::screen_h);
    EXPECT_EQ(pc::getactivepage(), 0);
    EXPECT_EQ(pc::getvisualpage(), 0);
    EXPECT_EQ(pc::palette_rgb(2), 0x00AA00u);
    // Full-screen viewport with clipping, drawing colour 15, solid fill in 15.
    pc::bar(-5, -5, 700, 0);
    pc::line(0, 349, 639, 349);
    EXPECT_EQ(count(0, 15), 2 * pc::screen_w);
    EXPECT_EQ(at(0, 0, 0), 15);
    // The default font again: the console's 14-row glyphs.
    EXPECT_EQ(pc::textheight("H"), 14);
    EXPECT_NE(small_height, 14);

    pc::closegraph();
    EXPECT_FALSE(pc::graphics_on());
}

// ---- palette --------------------------------------------------------------------------------

TEST_F(graphics_test, DefaultPaletteIsTheSixteenEgaColours) {
    const pc::rgb ega[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                             0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                             0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pc::palette_rgb(i), ega[i]) << "entry " << i;
}

struct dac_case {
    int red, green, blue;
    pc::rgb shown;
};

// The DAC keeps v >> 2 of each channel; 6-bit v shows as (v * 255 + 31) / 63.
const dac_case dac_cases[] = {
    {20, 40, 255, 0x1428FF}, // 5, 10, 63
    {20, 55, 255, 0x1435FF}, // 5, 13, 63
    {3, 4, 7, 0x000404},     // 0, 1, 1: the low two bits are lost
    {252, 128, 0, 0xFF8200}, // 63, 32, 0
};

TEST_F(graphics_test, SetrgbpaletteKeepsTheTopSixBitsOfEachChannel) {
    for (const dac_case& c : dac_cases) {
        pc::setrgbpalette(2, c.red, c.green, c.blue);
        EXPECT_EQ(pc::palette_rgb(2), c.shown) << c.red << ", " << c.green << ", " << c.blue;
    }
    EXPECT_EQ(pc::palette_rgb(3), 0x00AAAAu); // the other entries stay
}

// Both conversions, 16 pixels at a time (on processors with SSSE3) and the plain one it falls
// back on, show every pixel of the visual page through the palette: every colour beside every
// other, on page 1 while page 0 is active.
TEST_F(graphics_test, ConvertVisualShowsEveryPixelThroughThePalette) {
    pc::setrgbpalette(2, 20, 40, 255);
    pc::setrgbpalette(15, 3, 130, 66);
    pc::setactivepage(1);
    for (int y = 0; y < pc::screen_h; ++y)
        for (int x = 0; x < pc::screen_w; ++x)
            pc::putpixel(x, y, (x * 7 + y * 3 + x / 16) % 16);
    pc::setactivepage(0);
    pc::setvisualpage(1);
    for (auto convert : {pc::convert_visual, pc::convert_visual_plain}) {
        std::vector<pc::rgb> shown(pc::screen_w * pc::screen_h, 0x123456);
        convert(shown.data());
        for (int i = 0; i < pc::screen_w * pc::screen_h; ++i)
            ASSERT_EQ(shown[i], pc::palette_rgb(pc::page_pixels(1)[i])) << "pixel " << i;
        EXPECT_EQ(shown[14], 0x1428FFu); // (14, 0) has colour 2
        EXPECT_EQ(shown[9], 0x008241u);  // (9, 0) has colour 15
    }
}

// ---- fillellipse ----------------------------------------------------------------------------

// The ellipse's pixels, written independently of the drawing code: centres strictly inside the
// ellipse whose edge runs half a pixel beyond its outermost pixels.
bool in_ellipse(int dx, int dy, int a, int b) {
    a = std::abs(a);
    b = std::abs(b);
    if (std::abs(dx) > a || std::abs(dy) > b) return false;
    const double u = dx / (a + 0.5);
    const double v = dy / (b + 0.5);
    return u * u + v * v < 1.0;
}

// What fillellipse(cx, cy, a, b) puts at (x, y): outline colour 1 where a pixel of the ellipse
// has a horizontal or vertical neighbour outside it, fill colour 9 elsewhere in it, -1 outside.
int ellipse_colour(int x, int y, int cx, int cy, int a, int b) {
    const int dx = x - cx;
    const int dy = y - cy;
    if (!in_ellipse(dx, dy, a, b)) return -1;
    const bool edge = !in_ellipse(dx - 1, dy, a, b) || !in_ellipse(dx + 1, dy, a, b) ||
                      !in_ellipse(dx, dy - 1, a, b) || !in_ellipse(dx, dy + 1, a, b);
    return edge ? 1 : 9;
}

void draw_ellipse(int cx, int cy, int a, int b) {
    pc::setfillstyle(pc::SOLID_FILL, 9);
    pc::setcolor(1);
    pc::fillellipse(cx, cy, a, b);
}

TEST_F(graphics_test, FillellipseFillsAndOutlinesTheEllipseOfItsRule) {
    // Radii of the scene's balls and highlights, small and degenerate ones, a negative one.
    const int radii[][2] = {{0, 0},  {0, 3},   {4, 0},   {1, 1},   {2, 1},  {5, 3},
                            {10, 7}, {16, 12}, {50, 37}, {25, 18}, {3, 11}, {-3, 2}};
    for (const auto& r : radii) {
        const int a = r[0];
        const int b = r[1];
        SCOPED_TRACE(::testing::Message() << "radii " << a << ", " << b);
        start();
        draw_ellipse(320, 175, a, b);
        int outline = 0;
        for (int y = 175 - 60; y <= 175 + 60; ++y)
            for (int x = 320 - 60; x <= 320 + 60; ++x) {
                const int want = ellipse_colour(x, y, 320, 175, a, b);
                outline += want == 1;
                ASSERT_EQ(at(0, x, y), want < 0 ? 0 : want) << "at (" << x << ", " << y << ")";
            }
        // Its extremes are on the outline.
        EXPECT_EQ(at(0, 320 - std::abs(a), 175), 1);
        EXPECT_EQ(at(0, 320 + std::abs(a), 175), 1);
        EXPECT_EQ(at(0, 320, 175 - b), 1);
        EXPECT_EQ(at(0, 320, 175 + b), 1);
        EXPECT_EQ(count(0, 1), outline);
    }
}

TEST_F(graphics_test, FillellipseOfRadiusZeroIsOnePixelInTheDrawingColour) {
    draw_ellipse(100, 100, 0, 0);
    EXPECT_EQ(at(0, 100, 100), 1);
    EXPECT_EQ(count(0, 0), pc::screen_w * pc::screen_h - 1);
}

// The outline is one closed curve: walking from its leftmost pixel through neighbouring outline
// pixels reaches all of them, and it shuts the fill off from the outside.
TEST_F(graphics_test, FillellipseOutlineIsOneClosedCurve) {
    draw_ellipse(200, 150, 37, 21);
    std::vector<std::pair<int, int>> todo = {{200 - 37, 150}};
    std::vector<bool> seen(pc::screen_w * pc::screen_h, false);
    seen[150 * pc::screen_w + 163] = true;
    int reached = 0;
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        ++reached;
        for (int ny = y - 1; ny <= y + 1; ++ny)
            for (int nx = x - 1; nx <= x + 1; ++nx)
                if (at(0, nx, ny) == 1 && !seen[ny * pc::screen_w + nx]) {
                    seen[ny * pc::screen_w + nx] = true;
                    todo.push_back({nx, ny});
                }
    }
    EXPECT_EQ(reached, count(0, 1));
    // And it closes: no fill pixel has a horizontal or vertical neighbour outside the ellipse.
    int fill = 0;
    for (int y = 150 - 21; y <= 150 + 21; ++y)
        for (int x = 200 - 37; x <= 200 + 37; ++x) {
            if (at(0, x, y) != 9) continue;
            ++fill;
            for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
                EXPECT_NE(at(0, nx, ny), 0) << "at (" << x << ", " << y << ")";
        }
    EXPECT_GT(fill, 0);
}

// The scene's viewport (1, 1)-(638, 328) with clipping: an ellipse over any edge is drawn only
// inside it, and inside it exactly as without clipping.
TEST_F(graphics_test, FillellipseIsClippedAtEveryEdge) {
    const int centres[][2] = {{0, 150},  {637, 150}, {300, 0},   {300, 327},
                              {-10, -5}, {645, 333}, {-60, 100}, {300, 400}};
    for (const auto& c : centres) {
        SCOPED_TRACE(::testing::Message() << "centre " << c[0] << ", " << c[1]);
        start();
        pc::setfillstyle(pc::SOLID_FILL, 8);
        pc::bar(0, 0, 639, 349);
        pc::setviewport(1, 1, 638, 328, 1);
        draw_ellipse(c[0], c[1], 30, 22);
        for (int y = 0; y < pc::screen_h; ++y)
            for (int x = 0; x < pc::screen_w; ++x) {
                const bool in_view = x >= 1 && x <= 638 && y >= 1 && y <= 328;
                const int want = ellipse_colour(x, y, c[0] + 1, c[1] + 1, 30, 22);
                ASSERT_EQ(at(0, x, y), in_view && want >= 0 ? want : 8)
                    << "at (" << x << ", " << y << ")";
            }
    }
}

// Every pixel of the screen after one ellipse on a black page, against the rule.
::testing::AssertionResult screen_shows_ellipse(int cx, int cy, int a, int b) {
    for (int y = 0; y < pc::screen_h; ++y)
        for (int x = 0; x < pc::screen_w; ++x) {
            const int want = std::max(ellipse_colour(x, y, cx, cy, a, b), 0);
            if (at(0, x, y) != want)
                return ::testing::AssertionFailure()
                       << "at (" << x << ", " << y << "): " << at(0, x, y) << ", not " << want;
        }
    return ::testing::AssertionSuccess();
}

// Tall, wide and huge ellipses, whole or running off the screen on any side.
TEST_F(graphics_test, FillellipseOfAnySizeFollowsItsRule) {
    const struct {
        int cx, cy, a, b;
    } cases[] = {
        {320, 175, 5, 150},    {320, 175, 300, 20},   {320, 175, 400, 30},
        {100, -150, 8, 200},   {500, 480, 120, 170},  {320, 175, 20000, 100},
        {320, 175, 90, 30000}, {-200, 175, 260, 300}, {320, 175, 32767, 32767},
        {700, -20, 100, 64},   {-30, 340, 256, 63},
    };
    for (const auto& c : cases) {
        start();
        draw_ellipse(c.cx, c.cy, c.a, c.b);
        EXPECT_TRUE(screen_shows_ellipse(c.cx, c.cy, c.a, c.b))
            << "centre " << c.cx << ", " << c.cy << ", radii " << c.a << ", " << c.b;
    }
}

// Shapes drawn one after another, in two orders and first cut by the edge of the screen, each
// come out as their own rule says: none takes the rows of one drawn before it.
TEST_F(graphics_test, FillellipseShapesAfterOneAnother) {
    std::vector<std::pair<int, int>> radii;
    for (int a = 0; a <= 24; ++a)
        for (int b = 0; b <= 24; ++b)
            radii.push_back({a, b});
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [a, b] : radii) {
            start();
            draw_ellipse(3, -8, a, b);
            start();
            draw_ellipse(320, 175, a, b);
            for (int y = 175 - 25; y <= 175 + 25; ++y)
                for (int x = 320 - 25; x <= 320 + 25; ++x)
                    ASSERT_EQ(at(0, x, y), std::max(ellipse_colour(x, y, 320, 175, a, b), 0))
                        << "radii " << a << ", " << b << " at (" << x << ", " << y << ")";
        }
        std::reverse(radii.begin(), radii.end());
    }
}

// The two ways fillellipse draws its rows, in blocks of 32 pixels (on processors with AVX2, for
// ellipses up to 63 pixels either side of their centre) and a run of pixels at a time, leave the
// same page: on a page of every colour, so that a block writing back anything but what it read
// shows, with ellipses up to and beyond the blocks' widest, over every edge of the screen (the
// last row's last pixels too) and of a clipping viewport, and without clipping.
TEST_F(graphics_test, FillellipseInBlocksLeavesThePageOfRunsAtATime) {
    const struct {
        int left, top, right, bottom, clip;
    } views[] = {
        {0, 0, 639, 349, 1}, {1, 1, 638, 328, 1}, {100, 40, 300, 200, 1}, {100, 40, 300, 200, 0}};
    auto draw = [&](bool plain) {
        start();
        pc::use_plain_drawing(plain);
        for (int y = 0; y < pc::screen_h; ++y)
            for (int x = 0; x < pc::screen_w; ++x)
                pc::putpixel(x, y, (x * 5 + y * 11 + x / 7) % 16);
        unsigned seed = 12345;
        auto next = [&](int n) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
        };
        for (const auto& v : views) {
            pc::setviewport(v.left, v.top, v.right, v.bottom, v.clip);
            for (int n = 0; n < 400; ++n) {
                pc::setfillstyle(pc::SOLID_FILL, next(16));
                pc::setcolor(next(16));
                const int a = next(72) - 2;
                pc::fillellipse(next(800) - 80 - v.left, next(520) - 80 - v.top, a, next(70));
            }
            // Ellipses whose blocks reach past the end of the screen's last row.
            pc::fillellipse(639 - v.left, 349 - v.top, 3, 2);
            pc::fillellipse(630 - v.left, 348 - v.top, 40, 5);
        }
        pc::use_plain_drawing(false);
        return std::vector<std::uint8_t>(pc::page_pixels(0),
                                         pc::page_pixels(0) + pc::screen_w * pc::screen_h);
    };
    const std::vector<std::uint8_t> runs = draw(true);
    const std::vector<std::uint8_t> blocks = draw(false);
    for (std::size_t i = 0; i < runs.size(); ++i)
        ASSERT_EQ(blocks[i], runs[i])
            << "at (" << i % pc::screen_w << ", " << i / pc::screen_w << ")";
}

// ---- text -----------------------------------------------------------------------------------

// Texts with a capital, a tall lowercase letter or a digit: the ink's top-left corner is (x, y).
TEST_F(graphics_test, TextIsPlacedByTheTopLeftCornerOfItsInk) {
    const char* texts[] = {"OK", "DESK", "Vsr=", "16000", "b", "Los unos", "PODESAVANJE:"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const box ink = text_ink(200, 100, t);
        EXPECT_EQ(ink.left, 200);
        EXPECT_EQ(ink.top, 100);
        EXPECT_LT(ink.right, 200 + pc::textwidth(t));
        EXPECT_LT(ink.bottom, 100 + pc::textheight(t));
    }
}

TEST_F(graphics_test, TextIsDrawnInTheDrawingColourOnly) {
    small_font();
    pc::setfillstyle(pc::SOLID_FILL, 7);
    pc::bar(0, 0, 199, 29);
    pc::setcolor(4);
    pc::outtextxy(5, 5, "Simulacija 0123456789");
    EXPECT_GT(count(0, 4), 50);
    EXPECT_EQ(count(0, 4) + count(0, 7), 200 * 30);
}

// Each printable character covers the pixels of its strokes, lines joined point to point and
// points alone, and nothing else: the same on page 1 as the strokes drawn with line and putpixel
// on page 0, through a viewport that clips the glyphs on its edges.
TEST_F(graphics_test, TextCoversThePixelsOfItsStrokes) {
    small_font();
    for (int page = 0; page < 2; ++page) {
        pc::setactivepage(page);
        pc::setviewport(3, 2, 600, 300, 1);
        pc::setcolor(12);
        for (int c = pc::first_glyph; c <= pc::last_glyph; ++c) {
            const int x = (c - pc::first_glyph) % 16 * 40 - 5;
            const int y = (c - pc::first_glyph) / 16 * 50 - 4;
            if (page == 1) {
                const char text[] = {static_cast<char>(c), '\0'};
                pc::outtextxy(x, y, text);
                continue;
            }
            const pc::stroke_glyph& g = pc::stroke_glyphs[c - pc::first_glyph];
            const pc::stroke_point* p = pc::stroke_points + g.first;
            for (int i = 0; i < g.count; ++i)
                if (p[i].pen_down)
                    pc::line(x + p[i - 1].x, y + p[i - 1].y, x + p[i].x, y + p[i].y);
                else if (i + 1 == g.count || !p[i + 1].pen_down)
                    pc::putpixel(x + p[i].x, y + p[i].y, 12);
        }
    }
    EXPECT_GT(count(0, 12), 1000);
    for (int i = 0; i < pc::screen_w * pc::screen_h; ++i)
        ASSERT_EQ(pc::page_pixels(1)[i], pc::page_pixels(0)[i])
            << "at (" << i % pc::screen_w << ", " << i / pc::screen_w << ")";
}

TEST_F(graphics_test, TextIsProportionalWithAGapBetweenGlyphs) {
    EXPECT_GT(text_ink(0, 0, "m").right, text_ink(0, 0, "i").right);
    // Two glyphs side by side keep a blank column between their inks.
    for (const char* pair : {"ab", "OK", "00", "W1", "jj", "14"}) {
        SCOPED_TRACE(pair);
        const box first = text_ink(50, 50, std::string(1, pair[0]));
        const int second_left = 50 + pc::textwidth(std::string(1, pair[0]).c_str());
        EXPECT_LT(first.right + 1, second_left);
    }
}

// One glyph as the screens draw it: its advance's columns and the font's rows, relative to the
// point it is placed at. Rows: 0 the top of the capitals and ascenders, 2 the top of the small
// letters, 7 the baseline, 8 and 9 the descenders.
struct glyph {
    char ch;
    int width = 0;
    std::vector<std::string> rows; // '#' ink, '.' blank

    bool ink(int x, int y) const {
        return x >= 0 && x < width && y >= 0 && y < int(rows.size()) && rows[y][x] == '#';
    }
    int left() const {
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < int(rows.size()); ++y)
                if (ink(x, y)) return x;
        return -1;
    }
    int right() const {
        for (int x = width - 1; x >= 0; --x)
            for (int y = 0; y < int(rows.size()); ++y)
                if (ink(x, y)) return x;
        return -1;
    }
    // The column with the most ink: the stem of a letter that has one.
    int stem() const {
        int best = -1, most = 0;
        for (int x = 0; x < width; ++x) {
            int n = 0;
            for (int y = 0; y < int(rows.size()); ++y)
                n += ink(x, y);
            if (n > most) best = x, most = n;
        }
        return best;
    }
    bool column_full(int x, int y0, int y1) const {
        for (int y = y0; y <= y1; ++y)
            if (!ink(x, y)) return false;
        return true;
    }
    bool column_blank(int x, int y0, int y1) const {
        for (int y = y0; y <= y1; ++y)
            if (ink(x, y)) return false;
        return true;
    }
    bool row_full(int y, int x0, int x1) const {
        for (int x = x0; x <= x1; ++x)
            if (!ink(x, y)) return false;
        return true;
    }
    bool row_blank(int y, int x0, int x1) const {
        for (int x = x0; x <= x1; ++x)
            if (ink(x, y)) return false;
        return true;
    }
    int count() const {
        int n = 0;
        for (const std::string& r : rows)
            n += int(std::count(r.begin(), r.end(), '#'));
        return n;
    }
};

std::ostream& operator<<(std::ostream& os, const glyph& g) {
    os << "'" << g.ch << "':";
    for (const std::string& r : g.rows)
        os << "\n  " << r;
    return os;
}

glyph drawn(char ch) {
    const std::string text(1, ch);
    const int x0 = 100, y0 = 100;
    start();
    small_font();
    pc::setcolor(15);
    pc::outtextxy(x0, y0, text.c_str());
    glyph g{ch, pc::textwidth(text.c_str()), {}};
    for (int y = 0; y < pc::textheight(text.c_str()); ++y) {
        std::string r;
        for (int x = 0; x < g.width; ++x)
            r += at(0, x0 + x, y0 + y) ? '#' : '.';
        g.rows.push_back(r);
    }
    return g;
}

constexpr int x_top = 2, baseline = 7, bottom = 9;

// Letters, digits and marks that the eye confuses at this size: the first of each pair has the
// feature that tells it from the second, which lacks it.
TEST_F(graphics_test, ConfusableGlyphsDifferInTheFeatureThatTellsThemApart) {
    using feature = bool (*)(const glyph&);
    // A stem on the right from the middle of the x-height into the baseline row ("o", "c", "e"
    // round off their corners).
    const feature right_stem_to_baseline = [](const glyph& g) {
        return g.column_full(g.right(), x_top + 1, baseline);
    };
    // Two storeys: the left side open above the bowl, over the upper half of the x-height.
    const feature open_above_the_bowl = [](const glyph& g) {
        return g.column_blank(g.left(), x_top, x_top + 2);
    };
    const feature stem_from_ascender_to_baseline = [](const glyph& g) {
        return g.column_full(g.right(), 0, baseline);
    };
    const feature stem_into_descender = [](const glyph& g) {
        return g.column_full(g.right(), x_top, baseline + 1);
    };
    const feature descender_hooks_left = [](const glyph& g) {
        return !g.row_blank(bottom, g.left(), g.right() - 1);
    };
    const feature straight_descender = [](const glyph& g) {
        return g.column_full(g.right(), x_top, bottom);
    };
    // Closed on the right: the right side holds every middle row of the x-height.
    const feature closed_right = [](const glyph& g) {
        return g.column_full(g.right(), x_top + 1, baseline - 1);
    };
    // A bar across the middle, from the left side to the right.
    const feature middle_bar = [](const glyph& g) {
        for (int y = x_top + 1; y < baseline; ++y)
            if (g.row_full(y, g.left(), g.right())) return true;
        return false;
    };
    const feature ascender = [](const glyph& g) { return !g.row_blank(0, 0, g.width - 1); };
    // An arch: closed at the top between the stems, open at the baseline.
    const feature arch = [](const glyph& g) {
        return g.row_full(x_top, g.left() + 1, g.right() - 1) &&
               g.row_blank(baseline, g.left() + 1, g.right() - 1);
    };
    const feature cup = [](const glyph& g) {
        return g.row_blank(x_top, g.left() + 1, g.right() - 1) &&
               g.row_full(baseline, g.left() + 1, g.right() - 1);
    };
    // Arms that meet: both outer columns blank over the three rows down to the baseline.
    const feature arms_meet = [](const glyph& g) {
        return g.column_blank(g.left(), baseline - 2, baseline) &&
               g.column_blank(g.right(), baseline - 2, baseline);
    };
    // Straight stems: the left one down to the row above the baseline, the right one into it.
    const feature straight_stems = [](const glyph& g) {
        return g.column_full(g.left(), x_top, baseline - 1) &&
               g.column_full(g.right(), x_top, baseline);
    };
    // A dot over the stem: a blank row between the top row and a stem of the whole x-height.
    const feature dot = [](const glyph& g) {
        return !g.row_blank(0, 0, g.width - 1) && g.row_blank(1, 0, g.width - 1) &&
               g.column_full(g.stem(), x_top, baseline);
    };
    // A tail: the stem runs from the top and its baseline ink turns right of it.
    const feature tail = [](const glyph& g) {
        return g.column_full(g.stem(), 0, baseline - 1) && g.row_blank(baseline, 0, g.stem()) &&
               !g.row_blank(baseline, g.stem() + 1, g.width - 1);
    };
    // A flag: ink left of a full-height stem near the top, none lower down.
    const feature flag = [](const glyph& g) {
        return g.stem() > 0 && g.column_full(g.stem(), 0, baseline) &&
               !g.row_blank(1, 0, g.stem() - 1) && g.column_blank(0, x_top + 1, bottom);
    };
    const feature below_baseline = [](const glyph& g) {
        return !g.row_blank(baseline + 1, 0, g.width - 1) || !g.row_blank(bottom, 0, g.width - 1);
    };
    const feature single_dot_on_baseline = [](const glyph& g) {
        return g.count() == 1 && !g.row_blank(baseline, 0, g.width - 1);
    };

    const struct {
        char has, lacks;
        const char* what;
        feature f;
    } pairs[] = {
        {'a', 'o', "a stem on the right into the baseline row", right_stem_to_baseline},
        {'a', 'o', "two storeys, open above the bowl", open_above_the_bowl},
        {'a', 'c', "two storeys, open above the bowl", open_above_the_bowl},
        {'a', 'e', "two storeys, open above the bowl", open_above_the_bowl},
        {'d', 'o', "a stem from the ascender to the baseline", stem_from_ascender_to_baseline},
        {'d', 'c', "a stem from the ascender to the baseline", stem_from_ascender_to_baseline},
        {'d', 'a', "a stem from the ascender to the baseline", stem_from_ascender_to_baseline},
        {'g', 'o', "a stem into the descender", stem_into_descender},
        {'g', 'e', "a stem into the descender", stem_into_descender},
        {'q', 'o', "a stem into the descender", stem_into_descender},
        {'q', 'c', "a stem into the descender", stem_into_descender},
        {'g', 'q', "a descender that hooks left", descender_hooks_left},
        {'q', 'g', "a straight descender", straight_descender},
        {'o', 'c', "closed on the right", closed_right},
        {'o', 'e', "closed on the right", closed_right},
        {'e', 'c', "a bar across the middle", middle_bar},
        {'e', 'o', "a bar across the middle", middle_bar},
        {'h', 'n', "an ascender", ascender},
        {'n', 'u', "an arch, open at the bottom", arch},
        {'u', 'n', "a cup, open at the top", cup},
        {'v', 'u', "arms that meet above the baseline", arms_meet},
        {'u', 'v', "straight stems down to the baseline", straight_stems},
        {'i', 'l', "a dot over the stem", dot},
        {'i', '1', "a dot over the stem", dot},
        {'l', 'i', "a tail at the baseline", tail},
        {'l', '1', "a tail at the baseline", tail},
        {'1', 'l', "a flag", flag},
        {'1', 'i', "a flag", flag},
        {',', '.', "ink below the baseline", below_baseline},
        {',', 'i', "ink below the baseline", below_baseline},
        {'.', ',', "a single dot on the baseline", single_dot_on_baseline},
    };
    for (const auto& p : pairs) {
        const glyph has = drawn(p.has), lacks = drawn(p.lacks);
        EXPECT_TRUE(p.f(has)) << has << "\nlacks " << p.what;
        EXPECT_FALSE(p.f(lacks)) << lacks << "\nhas " << p.what << ", which tells '" << p.has
                                 << "' from it";
    }
}

TEST_F(graphics_test, UnknownCharactersDrawNothingAndAdvanceLikeASpace) {
    small_font();
    EXPECT_EQ(pc::textwidth("\x01"), pc::textwidth(" "));
    EXPECT_EQ(pc::textwidth("\xC8"), pc::textwidth(" "));
    EXPECT_EQ(text_ink(10, 10, "\x7F\x01"), nothing);
    EXPECT_EQ(text_ink(10, 10,
                       "A\x7F"
                       "B"),
              text_ink(10, 10, "A B"));
}

// The statistics panel's fifteen texts at y = 235 in the scene's viewport: each slot holds any
// number the panel can show there and its label in every language, and neighbouring slots keep a
// blank column between inks.
TEST_F(graphics_test, StatisticsPanelTextsNeverTouch) {
    struct slot {
        int x;
        std::vector<std::string> texts;
    };
    auto numbers = [](int upto) {
        std::vector<std::string> v;
        for (int n = 0; n <= upto; ++n)
            v.push_back(std::to_string(n));
        return v;
    };
    const std::vector<std::string> digit = numbers(9);
    // A label's slot holds its text in every language.
    auto label = [](int n) {
        std::vector<std::string> v;
        for (int l = 0; l < language_count(); ++l)
            v.push_back(tr_in(l, static_cast<word>(static_cast<int>(word::panel_speed) + n)));
        return v;
    };
    const slot slots[] = {
        {23, label(0)},  {47, numbers(99)},   {57, {"."}},  {61, digit},  {69, digit},
        {83, label(1)},  {107, numbers(999)}, {125, {"."}}, {129, digit}, {138, digit},
        {143, label(2)}, {167, numbers(999)}, {185, {"."}}, {189, digit}, {198, digit},
    };
    std::vector<box> reach; // the union of each slot's inks, viewport coordinates
    for (const slot& s : slots) {
        box all = nothing;
        for (const std::string& t : s.texts) {
            start();
            small_font();
            pc::setviewport(1, 1, 638, 328, 1);
            pc::outtextxy(s.x, 235, t.c_str());
            const box ink = ink_box(0, 0, {0, 200, pc::screen_w - 1, 280});
            ASSERT_FALSE(empty(ink)) << t;
            all = join(all, {ink.left - 1, ink.top - 1, ink.right - 1, ink.bottom - 1});
        }
        reach.push_back(all);
    }
    for (std::size_t i = 0; i < reach.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "slot at x " << slots[i].x);
        EXPECT_TRUE(inside(reach[i], {10, 230, 220, 324})) << reach[i];
        if (i + 1 < reach.size()) {
            EXPECT_LT(reach[i].right + 1, reach[i + 1].left);
        }
    }
}

// ---- console text ---------------------------------------------------------------------------

TEST_F(graphics_test, PutchWritesAGlyphCellAtTheCursorAndMovesOn) {
    pc::setfillstyle(pc::SOLID_FILL, 7);
    pc::bar(0, 0, 639, 349);
    pc::setviewport(300, 300, 400, 340, 1); // the console ignores the viewport
    pc::gotoxy(31, 19);
    pc::putch('4');
    pc::putch('2');
    // Two cells at (240, 252) and (248, 252), white on black; nothing else touched.
    EXPECT_EQ(ink_box(0, 7), (box{240, 252, 255, 265}));
    EXPECT_GT(count(0, 15), 10);
    EXPECT_EQ(count(0, 15) + count(0, 0), 16 * 14);
    bool differ = false;
    for (int y = 252; y <= 265; ++y)
        for (int x = 0; x < 8; ++x)
            differ |= at(0, 240 + x, y) != at(0, 248 + x, y);
    EXPECT_TRUE(differ);
}

TEST_F(graphics_test, PutchDrawsOnTheActivePage) {
    pc::setactivepage(1);
    pc::gotoxy(1, 1);
    pc::putch('8');
    EXPECT_GT(count(1, 15), 0);
    EXPECT_EQ(count(0, 15), 0);
}

TEST_F(graphics_test, DigitGlyphsKeepTheLastColumnAndTheBackspaceRowsFree) {
    for (char d = '0'; d <= '9'; ++d) {
        SCOPED_TRACE(d);
        start();
        pc::gotoxy(2, 3); // cell at (8, 28)
        pc::putch(d);
        const box ink = ink_box(0, 0);
        ASSERT_FALSE(empty(ink));
        EXPECT_LE(ink.right, 8 + 6);
        // The entry field's Backspace clears rows 2 to 12 of the cell.
        EXPECT_GE(ink.top, 28 + 2);
        EXPECT_LE(ink.bottom, 28 + 12);
    }
}

TEST_F(graphics_test, PutchOfACharacterWithoutGlyphLeavesABlackCell) {
    pc::setfillstyle(pc::SOLID_FILL, 7);
    pc::bar(0, 0, 639, 349);
    pc::gotoxy(3, 2);
    pc::putch(1);
    EXPECT_EQ(ink_box(0, 7), (box{16, 14, 23, 27}));
    EXPECT_EQ(count(0, 0), 8 * 14);
}

} // namespace
