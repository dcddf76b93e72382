// SPDX-License-Identifier: MIT
// The page's picture after the whole-number enlargement: every pixel of the picture the same
// number of hard screen pixels, at most one blended pixel between two, none drifting from its
// place.
#include <gtest/gtest.h>

#include <cstdlib>

#include "display/spread.h"
#include "display/view.h"

namespace {

struct spread_case {
    int count, shown;
};

TEST(Spread, EveryPixelTheSameHardWidth) {
    // The page at 1366 x 768 and 1920 x 1080, full screen on both, a whole size, one over it,
    // and the rows of each.
    const spread_case cases[] = {{640, 808},  {640, 1224}, {640, 1024}, {640, 1440}, {640, 1280},
                                 {640, 1281}, {640, 640},  {480, 606},  {480, 918},  {480, 1080},
                                 {480, 961},  {2, 3},      {1, 5}};
    for (const spread_case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " into " << c.shown);
        const int whole = std::max(c.shown / c.count, 1);
        const std::vector<display::sample> s = display::spread(c.count, whole, c.shown);
        ASSERT_EQ(static_cast<int>(s.size()), c.shown);
        std::vector<int> hard(static_cast<std::size_t>(c.count), 0);
        int blends = 0;
        for (int j = 0; j < c.shown; ++j) {
            const display::sample& x = s[static_cast<std::size_t>(j)];
            ASSERT_GE(x.from, 0);
            ASSERT_LT(x.from, c.count);
            if (j > 0) {
                const display::sample& before = s[static_cast<std::size_t>(j - 1)];
                // In order, and a blend only between two hard runs.
                EXPECT_TRUE(x.from == before.from || x.from == before.from + 1) << j;
                if (before.next != 0) {
                    EXPECT_EQ(x.next, 0) << j;
                    EXPECT_EQ(x.from, before.from + 1) << j;
                }
            }
            if (x.next == 0) {
                ++hard[static_cast<std::size_t>(x.from)];
            } else {
                ++blends;
                EXPECT_GE(x.next, 64);
                EXPECT_LE(x.next, 192);
            }
        }
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(hard[static_cast<std::size_t>(i)], whole) << "pixel " << i;
        EXPECT_EQ(blends, c.shown - c.count * whole);
        // Each pixel's hard run stays within half a column of where the pixel's centre belongs.
        for (int i = 0, j = 0; i < c.count; ++i) {
            while (s[static_cast<std::size_t>(j)].from != i || s[static_cast<std::size_t>(j)].next)
                ++j;
            const double centre = j + whole / 2.0, ideal = (i + 0.5) * c.shown / c.count;
            EXPECT_LE(std::abs(centre - ideal), 0.5 + 1e-9) << "pixel " << i;
            j += whole;
        }
    }
}

TEST(Spread, ByTheViewsWholeNumber) {
    // The view's whole number, one short of what the width alone allows, still gives every
    // pixel the same hard width.
    const display::view v = display::fit_view(1281, 961);
    const std::vector<display::sample> s = display::spread(640, v.whole, v.w);
    ASSERT_EQ(static_cast<int>(s.size()), v.w);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(s[static_cast<std::size_t>(j)].from, j / 2);
}

TEST(Spread, SmallerThanThePicture) {
    // Half the size: each column the two pixels under it, half and half, in order.
    const std::vector<display::sample> s = display::spread(640, 1, 320);
    ASSERT_EQ(s.size(), 320u);
    for (int j = 0; j < 320; ++j) {
        EXPECT_EQ(s[static_cast<std::size_t>(j)].from, 2 * j);
        EXPECT_EQ(s[static_cast<std::size_t>(j)].next, 128);
    }
    const std::vector<display::sample> one = display::spread(3, 1, 1);
    EXPECT_EQ(one[0].from, 1);
}

} // namespace
