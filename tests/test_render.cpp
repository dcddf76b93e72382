// SPDX-License-Identifier: MIT
// The scene drawing and the statistics panel, checked on the pixels of both pages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "pc/graphics.h"
#include "render/render.h"
#include "state/state.h"

namespace {

// Screen pixel of a page.
int at(int page, int x, int y) { return pc::page_pixels(page)[y * pc::screen_w + x]; }
// Pixel of a page in the view area's coordinates, whose origin is screen (1, 1).
int view(int page, int x, int y) { return at(page, x + 1, y + 1); }

class render_test : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_state();
        derive_masa();
        int driver = pc::VGA;
        int mode = pc::VGAMED;
        pc::initgraph(&driver, &mode, ".");
        pc::settextstyle(pc::SMALL_FONT, pc::HORIZ_DIR, 4);
    }

    // Both pages filled with colour 5 in full, so that what a frame leaves alone shows.
    static void paint_pages() {
        for (int p = 0; p < 2; ++p) {
            pc::setactivepage(p);
            pc::setviewport(0, 0, 639, 349, 1);
            pc::setfillstyle(pc::SOLID_FILL, 5);
            pc::bar(0, 0, 639, 349);
        }
    }

    // The page the last crtanje call did not draw on, emptied inside the view area and made
    // ready for a picture drawn by hand.
    static int reference_page() {
        const int p = 1 - drawn_page();
        pc::setactivepage(p);
        pc::setviewport(1, 1, 638, 328, 1);
        pc::setfillstyle(pc::SOLID_FILL, 0);
        pc::bar(0, 0, 637, 327);
        return p;
    }

    // The pixels of a box (view-area coordinates) on both pages differ nowhere.
    static void expect_same(int left, int top, int right, int bottom) {
        int differing = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (view(0, x, y) != view(1, x, y)) ++differing;
        EXPECT_EQ(differing, 0);
    }
};

molrec at_rest(double x, double y, double z) { return molrec{x, y, z, 0.0, 0.0, 0.0}; }

// The three ellipses of one ball, drawn by hand with the given integer arguments.
struct ball {
    int cx, cy, rx, ry;   // body
    int hx, hy, lrx, lry; // large highlight
    int srx, sry;         // small highlight, same centre
};

void draw_ball(const ball& b) {
    pc::setfillstyle(pc::SOLID_FILL, 9);
    pc::setcolor(1);
    pc::fillellipse(b.cx, b.cy, b.rx, b.ry);
    pc::setfillstyle(pc::SOLID_FILL, 2);
    pc::setcolor(2);
    pc::fillellipse(b.hx, b.hy, b.lrx, b.lry);
    pc::setfillstyle(pc::SOLID_FILL, 3);
    pc::fillellipse(b.hx, b.hy, b.srx, b.sry);
}

// A centred molecule at three depths, in the default box.
TEST_F(render_test, CentredMoleculeIsDrawnAsThreeEllipsesOfItsDepth) {
    struct row {
        double z;
        ball expected;
    };
    const row rows[] = {
        {2500.0, {320, 175, 50, 37, 336, 158, 16, 12, 10, 7}},
        {1250.0, {320, 175, 25, 18, 328, 166, 8, 6, 5, 3}},
        {0.0, {320, 175, 0, 0, 320, 175, 0, 0, 0, 0}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.z);
        brmol = 1;
        brm = 1;
        molekul[0] = at_rest(8000.0, 4350.0, r.z);
        pr = -1;
        crtanje();
        reference_page();
        draw_ball(r.expected);
        expect_same(0, 0, 637, 327);
        EXPECT_NE(view(drawn_page(), 320, 175), 0);
    }
}

// Balls cut by each edge of the view area; the frame around it and the strip below keep what
// they had, and the inside is cleared.
TEST_F(render_test, FrameClipsBallsAndSparesTheFrameAndTheStrip) {
    struct row {
        const char* edge;
        double x, y;              // on the near plane, where one unit is one pixel
        int inside_x, inside_y;   // a screen pixel of the ball just inside the frame
        int outside_x, outside_y; // the frame pixel next to it
    };
    // The near window spans x 7680..8320 and y 4175..4525 of the default box.
    const row rows[] = {
        {"left", 7680.0 - 20.0, 4350.0, 1, 176, 0, 176},
        {"right", 7680.0 + 660.0, 4350.0, 638, 176, 639, 176},
        {"top", 8000.0, 4175.0 - 20.0, 306, 1, 306, 0},
        {"bottom", 8000.0, 4175.0 + 340.0, 306, 328, 306, 329},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.edge);
        paint_pages();
        brmol = 1;
        brm = 1;
        molekul[0] = at_rest(r.x, r.y, 2500.0);
        pr = -1;
        crtanje();
        const int p = drawn_page();
        EXPECT_EQ(at(p, r.inside_x, r.inside_y), 9);
        EXPECT_EQ(at(p, r.outside_x, r.outside_y), 5);
        for (int x : {0, 639})
            for (int y : {0, 175, 329, 330, 349})
                EXPECT_EQ(at(p, x, y), 5) << x << "," << y;
        for (int y : {0, 329, 340, 349})
            EXPECT_EQ(at(p, 100, y), 5) << y;
        EXPECT_EQ(at(p, 100, 100), 0);
        EXPECT_EQ(at(p, 1, 1), 0);
        EXPECT_EQ(at(p, 638, 328), 0);
        EXPECT_EQ(at(1 - p, 100, 100), 5); // the shown page is not drawn on
    }
}

TEST_F(render_test, FramesAlternateBetweenThePages) {
    brmol = 1;
    brm = 1;
    molekul[0] = at_rest(8000.0, 4350.0, 2500.0);
    pr = -1;
    // The page carries over from frame to frame; start where the program starts, at 0.
    if (drawn_page() == 1) crtanje();
    ASSERT_EQ(drawn_page(), 0);
    paint_pages();

    crtanje();
    EXPECT_EQ(drawn_page(), 1);
    EXPECT_EQ(pc::getactivepage(), 1);
    EXPECT_EQ(pc::getvisualpage(), 0);
    EXPECT_EQ(view(1, 320, 175), 9);
    EXPECT_EQ(view(0, 320, 175), 5);

    crtanje();
    EXPECT_EQ(drawn_page(), 0);
    EXPECT_EQ(pc::getactivepage(), 0);
    EXPECT_EQ(pc::getvisualpage(), 1);
    EXPECT_EQ(view(0, 320, 175), 9);
}

TEST_F(render_test, DepthSortIsStableAndStaysWithinTheLiveRecords) {
    struct row {
        std::vector<double> z;
        std::vector<int> order; // original indices, in the order they must end in
    };
    const row rows[] = {
        {{}, {}},
        {{7.0}, {0}},
        {{5.0, 3.0, 5.0, 1.0, 3.0}, {3, 1, 4, 0, 2}},
        {{2.0, 2.0, 2.0, 2.0}, {0, 1, 2, 3}},
        {{4.0, 3.0, 2.0, 1.0, 0.0}, {4, 3, 2, 1, 0}},
        {{0.0, 1.0, 1.0, 2.0}, {0, 1, 2, 3}},
    };
    for (const row& r : rows) {
        const int n = static_cast<int>(r.z.size());
        // Each record marked in turn (and none): the mark goes with its record.
        for (int marked = -1; marked < n; ++marked) {
            SCOPED_TRACE(::testing::Message() << n << " records, marked " << marked);
            for (int i = 0; i < table_size; ++i)
                molekul[i] = molrec{static_cast<double>(i), 0.0, -1.0, 0.0, 0.0, 0.0};
            for (int i = 0; i < n; ++i)
                molekul[i].z = r.z[static_cast<std::size_t>(i)];
            brm = static_cast<std::int16_t>(n);
            marked_molecule = marked;
            povelicini();
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(molekul[i].x, r.order[static_cast<std::size_t>(i)]) << i;
            // The records beyond brm are shallower than all, and stay where they are.
            for (int i = n; i < table_size; ++i)
                EXPECT_EQ(molekul[i].x, i);
            if (marked < 0)
                EXPECT_EQ(marked_molecule, -1);
            else
                EXPECT_EQ(molekul[marked_molecule].x, marked);
        }
    }
    EXPECT_EQ(poredi(&molekul[0], &molekul[0]), -1);
}

TEST_F(render_test, OnlyTheFirstBrmolOfTheSortedRecordsAreDrawn) {
    brm = 3;
    brmol = 2;
    pr = -1;
    // Near-plane units are pixels at z = 2500; at other depths the centres are found below.
    molekul[0] = at_rest(8000.0, 4350.0, 2000.0); // nearest: sorted last, not drawn
    molekul[1] = at_rest(2000.0, 2000.0, 500.0);
    molekul[2] = at_rest(12000.0, 6000.0, 1000.0);
    crtanje();
    EXPECT_EQ(molekul[0].z, 500.0);
    EXPECT_EQ(molekul[1].z, 1000.0);
    EXPECT_EQ(molekul[2].z, 2000.0);
    const int p = drawn_page();
    // Centres: x' = (x - kx z/2500) 640 / (16000 - 2 kx z/2500), kx = 7680; likewise y, ky = 4175.
    EXPECT_EQ(view(p, 320, 175), 0);
    EXPECT_EQ(view(p, 22, 58), 9);   // (2000, 2000) at z = 500
    EXPECT_EQ(view(p, 579, 282), 9); // (12000, 6000) at z = 1000
}

// Pixels of a colour in a box of a page, view-area coordinates.
int count_view(int page, int left, int top, int right, int bottom, int color) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            n += view(page, x, y) == color;
    return n;
}

constexpr int yellow = 14;

// t marks the drawn molecule whose centre lies nearest the middle of the picture, which need not
// be the one nearest the box's centre; from the next frame its body is yellow, and no other
// pixel. t again ends it, and the frame is as if nothing had been marked.
TEST_F(render_test, TMarksTheDrawnMoleculeNearestTheMiddleOfThePicture) {
    brm = 3;
    brmol = 2;
    pr = -1;
    // At z = 500 the window is 1536..14464 wide: x 8242.4 is drawn at column 332, 12 pixels from
    // the middle, radius 10. At z = 2400 it is 7372.8..8627.2: x 8196 at column 420, radius 48,
    // nearer the box's centre but farther from the picture's middle. The third, in the very
    // middle, is the nearest and not drawn (brmol is 2).
    molekul[0] = at_rest(8196.0, 4350.0, 2400.0);
    molekul[1] = at_rest(8000.0, 4350.0, 2500.0);
    molekul[2] = at_rest(8242.4, 4350.0, 500.0);
    crtanje();
    const std::vector<std::uint8_t> unmarked(pc::page_pixels(drawn_page()),
                                             pc::page_pixels(drawn_page()) + 640 * 350);
    toggle_mark();
    ASSERT_EQ(marked_molecule, 0);
    EXPECT_EQ(molekul[0].z, 500.0);
    crtanje();
    int p = drawn_page();
    EXPECT_EQ(view(p, 327, 175), yellow);
    EXPECT_EQ(view(p, 420, 175), 9);
    // Yellow only within the marked body: its outline and fill, 21 x 15 pixels at most.
    EXPECT_EQ(count_view(p, 322, 168, 342, 182, yellow), count_view(p, 0, 0, 637, 327, yellow));
    EXPECT_GT(count_view(p, 322, 168, 342, 182, yellow), 100);

    toggle_mark();
    EXPECT_EQ(marked_molecule, -1);
    crtanje();
    crtanje(); // back on the page of the unmarked frame
    p = drawn_page();
    EXPECT_EQ(std::memcmp(pc::page_pixels(p), unmarked.data(), unmarked.size()), 0);
}

// The path: a line through the centres of the last 1000 frames, drawn over the balls and under
// the panel. The marked molecule lies on the near plane (one unit a pixel) and moves 0.35 units a
// frame along row 280, from column 200 under the panel's right edge.
TEST_F(render_test, PathOfTheLastThousandFramesOverTheBallsUnderThePanel) {
    brm = 3;
    brmol = 3;
    pr = 1;
    molekul[0] = at_rest(7680.0 + 200.0, 4175.0 + 280.0, 2500.0);
    // A ball the path crosses, drawn with its centre at (480, 290), radius 25: at z = 1250 the
    // window is 3840..12160 by 2087.5..6612.5.
    molekul[1] = at_rest(3840.0 + 480.0 * 13.0, 2087.5 + 290.0 * 4525.0 / 350.0, 1250.0);
    molekul[2] = at_rest(500.0, 500.0, 100.0); // in the far top left corner
    crtanje();
    ASSERT_EQ(molekul[2].z, 2500.0);
    toggle_mark();
    ASSERT_EQ(marked_molecule, 2);
    auto frames = [](int n) {
        for (int frame = 0; frame < n; ++frame) {
            molekul[2].x += 0.35;
            crtanje();
        }
    };
    frames(100);
    int p = drawn_page();
    // Under the panel (x 10 to 220), nothing of the path or the body.
    EXPECT_EQ(count_view(p, 10, 230, 220, 324, yellow), 0);
    EXPECT_EQ(view(p, 215, 280), 7);
    EXPECT_EQ(view(p, 221, 280), yellow);

    frames(1100);
    ASSERT_EQ(marked_molecule, 2);
    p = drawn_page();
    // Frames 201 to 1200: columns 270 to 620; the body, radius 50, covers 570 on.
    for (int x = 221; x < 270; ++x)
        ASSERT_EQ(view(p, x, 280), 0) << x;
    for (int x = 270; x <= 620; ++x)
        ASSERT_EQ(view(p, x, 280), yellow) << x;
    EXPECT_EQ(count_view(p, 221, 230, 569, 324, yellow), 570 - 270);
    // The ball lies under the path, which runs through it in one row.
    EXPECT_EQ(view(p, 470, 279), 9);
    EXPECT_EQ(view(p, 470, 281), 9);

    // t twice: the mark ends, and the next one, now the ball at (480, 290), starts a new path.
    toggle_mark();
    toggle_mark();
    EXPECT_EQ(marked_molecule, 1);
    crtanje();
    p = drawn_page();
    for (int x = 270; x < 455; ++x)
        ASSERT_NE(view(p, x, 280), yellow) << x;
    EXPECT_EQ(view(p, 470, 290), yellow);
    reset_mark();
}

TEST_F(render_test, PanelOnlyWhenPrIsOne) {
    brm = 2;
    brmol = 2;
    for (int v : {1, -1, 0, 2}) {
        pr = static_cast<std::int16_t>(v);
        crtanje();
        EXPECT_EQ(view(drawn_page(), 12, 300), v == 1 ? 7 : 0) << v;
    }
}

// The panel's number texts.
TEST(panel_numbers_test, IntegerPartAndTwoDecimalsAreCutNotRounded) {
    struct row {
        double value;
        int digits;
        const char* whole;
        const char* tenths;
        const char* hundredths;
    };
    const row rows[] = {
        {3.0 * std::sqrt(2.0), 2, "4", "2", "4"},
        {144.0 / 6.023, 3, "23", "9", "0"},
        {288.0 / 16.62, 3, "17", "3", "2"},
        {std::nextafter(4.25, 0.0), 2, "4", "2", "4"},
        {0.0, 2, "0", "0", "0"},
        {0.999, 3, "0", "9", "9"},
        {99.999, 2, "99", "9", "9"},
        {999.999, 3, "999", "9", "9"},
        // Too long for its place: thousands, millions, with one decimal and the power of ten,
        // which no one reads as a unit (a "k" next to T reads as kelvin).
        {100.0, 2, "0", "1", "e3"},
        {1000.0, 3, "1", "0", "e3"},
        {23908.47, 3, "23", "9", "e3"},
        {999999.9, 3, "999", "9", "e3"},
        {1.0e6, 3, "1", "0", "e6"},
        {4.56e11, 3, "456", "0", "e9"},
        {7.5e26, 3, "750", "0", "e24"},
        {1.0e30, 3, "*", "", ""},
        {INFINITY, 3, "*", "", ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.value);
        const panel_number n = number_texts(r.value, r.digits);
        EXPECT_STREQ(n.whole, r.whole);
        EXPECT_STREQ(n.tenths, r.tenths);
        EXPECT_STREQ(n.hundredths, r.hundredths);
    }
}

class panel_test : public render_test {
  protected:
    void SetUp() override {
        render_test::SetUp();
        pc::setactivepage(1);
        pc::setviewport(1, 1, 638, 328, 1);
    }

    // Every live molecule with a velocity of length sqrt(2), along a different axis pair each.
    static void moving(int n) {
        brmol = static_cast<std::int16_t>(n);
        brm = brmol;
        const double r = std::sqrt(2.0);
        const molrec kinds[] = {
            {0, 0, 0, 1.0, 1.0, 0.0}, {0, 0, 0, 0.0, -r, 0.0}, {0, 0, 0, -1.0, 0.0, 1.0}};
        for (int i = 0; i < n; ++i)
            molekul[i] = kinds[i % 3];
    }

    // Panels with another brmol and then this one: the references are those of this table.
    static void fresh_references() {
        const std::int16_t n = brmol;
        brmol = n == 100 ? 99 : 100;
        dijagram();
        brmol = n;
        dijagram();
    }

    // The top row of the bar in a column, found upwards from its bottom edge at 320 up to the
    // panel's grey; 321 when row 320 is grey.
    static int bar_top(int x) {
        int y = 321;
        while (y > 230 && view(1, x, y - 1) != 7)
            --y;
        return y;
    }
};

TEST_F(panel_test, ExampleValuesTextsAndBars) {
    moving(30);
    fresh_references();
    EXPECT_NEAR(Vsr, 3.0 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(Ek * 1e23, 9.0 * 16.0 / 6.023, 1e-9);
    EXPECT_NEAR(T, 18.0 * 16.0 / 16.62, 1e-9);

    // The text row, drawn by hand on page 0.
    pc::setactivepage(0);
    pc::setfillstyle(pc::SOLID_FILL, 7);
    pc::bar(10, 230, 220, 324);
    pc::setcolor(4);
    struct text {
        int x;
        const char* s;
    };
    const text texts[] = {{23, "Vsr="},  {47, "4"},   {57, "."},  {61, "2"},  {69, "4"},
                          {83, " Ek="},  {107, "23"}, {125, "."}, {129, "9"}, {138, "0"},
                          {143, "  T="}, {167, "17"}, {185, "."}, {189, "3"}, {198, "2"}};
    for (const text& t : texts)
        pc::outtextxy(t.x, 235, t.s);
    expect_same(0, 225, 637, 260);

    // Box corners, and the bars: Vsr and Ek at 50 pixels on the first frame, T from 319.
    EXPECT_EQ(view(1, 10, 230), 7);
    EXPECT_EQ(view(1, 220, 324), 7);
    EXPECT_EQ(view(1, 9, 300), 0);
    EXPECT_EQ(view(1, 221, 300), 0);
    EXPECT_EQ(view(1, 10, 325), 0);
    struct bar {
        int left, right, color, top;
    };
    for (const bar& b : {bar{34, 54, 1, 270}, bar{100, 120, 9, 270}, bar{165, 185, 4, 319}}) {
        SCOPED_TRACE(b.color);
        for (int x : {b.left, b.right}) {
            EXPECT_EQ(bar_top(x), b.top);
            EXPECT_EQ(view(1, x, b.top), b.color);
            EXPECT_EQ(view(1, x, 320), b.color);
            EXPECT_EQ(view(1, x, 321), 7);
        }
        EXPECT_EQ(view(1, b.left - 1, 320), 7);
        EXPECT_EQ(view(1, b.right + 1, 320), 7);
    }
}

TEST_F(panel_test, BarsCompareWithTheReference) {
    // Vsr grows with brzmol, Ek and T with its square; T = 17.33 at the reference.
    struct row {
        double brzmol;
        int vsr_top, ek_top, t_top;
    };
    const row rows[] = {
        {60.0, 265, 263, 314}, // twice: Ek four times
        {15.0, 280, 300, 320}, // half: Ek a quarter
        {27.0, 271, 272, 319}, // 0.9: Ek 0.81
        {33.0, 270, 269, 318}, // 1.1: Ek 1.21
    };
    moving(30);
    fresh_references();
    for (const row& r : rows) {
        SCOPED_TRACE(r.brzmol);
        brzmol = r.brzmol;
        dijagram();
        EXPECT_EQ(bar_top(44), r.vsr_top);
        EXPECT_EQ(bar_top(110), r.ek_top);
        EXPECT_EQ(bar_top(175), r.t_top);
    }
    // A tenth of the reference puts the top edges at 360 and 1260, below the bottom edge: the
    // bars are requested as they are, and nothing of them shows above it.
    brzmol = 3.0;
    dijagram();
    EXPECT_EQ(view(1, 44, 319), 7);
    EXPECT_EQ(view(1, 110, 319), 7);
}

TEST_F(panel_test, ReferencesAreRenewedOnlyWhenBrmolChanges) {
    moving(30);
    fresh_references();
    struct row {
        double brzmol;
        std::int16_t Mr;
        std::int16_t brmol;
        int vsr_top, ek_top;
    };
    const row rows[] = {
        {60.0, 16, 30, 265, 263}, // speed factor: the references stay
        {30.0, 32, 30, 270, 265}, // twice the mass: twice the energy
        {30.0, 32, 20, 270, 270}, // another count: new references
        {30.0, 16, 20, 270, 280}, // and they are kept from then on
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.brmol);
        brzmol = r.brzmol;
        Mr = r.Mr;
        derive_masa();
        brmol = r.brmol;
        dijagram();
        EXPECT_EQ(bar_top(44), r.vsr_top);
        EXPECT_EQ(bar_top(110), r.ek_top);
    }
}

TEST_F(panel_test, TemperatureFollowsTheLastRecord) {
    brmol = 2;
    brm = 2;
    // The same mean speed in both tables; the last record is twice or half as fast.
    const molrec slow{0, 0, 0, 1.0, 0.0, 0.0};
    const molrec fast{0, 0, 0, 0.0, 2.0, 0.0};
    molekul[0] = slow;
    molekul[1] = fast;
    dijagram();
    EXPECT_NEAR(T, 36.0 * 16.0 / 16.62, 1e-9);
    const double vsr = Vsr;
    molekul[0] = fast;
    molekul[1] = slow;
    dijagram();
    EXPECT_NEAR(T, 9.0 * 16.0 / 16.62, 1e-9);
    EXPECT_EQ(Vsr, vsr);
}

// Values too large for an int in the bar formulas: the injection gives a molecule a depth
// velocity of up to zmax / kx, 2500 in a box 642 units wide, so at the greatest speed factor
// and molecular mass the T bar is 3.8 * 10^10 pixels high; and a mean energy taken as the
// reference then, against one at the least speed factor, puts the Ek bar's top 3 * 10^11
// pixels low. The bars are drawn as their formulas ask: T up to the view's top, Ek not above
// its bottom edge.
TEST_F(panel_test, BarsBeyondAnIntAreClipped) {
    brmol = 2;
    brm = 2;
    Mr = 10000;
    derive_masa();
    brzmol = 100.0;
    molekul[0] = molrec{0, 0, 0, 1.0, 1.0, 0.0};
    molekul[1] = molrec{0, 0, 0, 0.0, 0.0, 2500.0};
    fresh_references();
    const double reference = Ek;
    EXPECT_GT(T / 10.0, 2147483647.0);
    for (int y : {0, 100, 229, 320})
        EXPECT_EQ(view(1, 175, y), 4) << y;

    brzmol = 1.0;
    molekul[1] = molekul[0];
    dijagram();
    EXPECT_GT((reference / Ek - 1.0) * 10.0, 2147483647.0);
    EXPECT_EQ(view(1, 110, 319), 7);
    EXPECT_EQ(bar_top(175), 319); // T = 12.03
}

// A mean of 0 divides by zero in the bar formula: it counts as equal to a reference of 0 and as
// sunk below any other.
TEST_F(panel_test, MeanOfZeroGivesFiniteBars) {
    brmol = 10;
    brm = 10;
    for (int i = 0; i < 10; ++i)
        molekul[i] = at_rest(0, 0, 0);
    fresh_references();
    EXPECT_EQ(Vsr, 0.0);
    EXPECT_EQ(Ek, 0.0);
    EXPECT_EQ(T, 0.0);
    EXPECT_EQ(bar_top(44), 270);
    EXPECT_EQ(bar_top(110), 270);
    EXPECT_EQ(bar_top(175), 320);

    moving(10);
    fresh_references();
    for (int i = 0; i < 10; ++i)
        molekul[i] = at_rest(0, 0, 0);
    dijagram();
    EXPECT_EQ(Vsr, 0.0);
    EXPECT_EQ(view(1, 44, 319), 7);
    EXPECT_EQ(view(1, 110, 319), 7);
}

} // namespace
