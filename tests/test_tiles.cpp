// SPDX-License-Identifier: MIT
// What a frame changed, as boxes: runs of changed groups of columns, the boxes of 16 x 16 tiles
// that hold every change and nothing more than their tiles, and a page box as the pixels of a
// view that show it, blends reaching one pixel further included.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "display/display.h"
#include "display/spread.h"
#include "display/tiles.h"
#include "pc/graphics.h"

namespace display {
void PrintTo(const box& b, std::ostream* os) {
    *os << "{" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << "}";
}
} // namespace display

namespace {

using display::box;
using display::changed_rows;

std::vector<std::pair<int, int>> runs_of(std::uint64_t bits) {
    std::vector<std::pair<int, int>> runs;
    display::each_run(bits, [&](int first, int last) { runs.emplace_back(first, last); });
    return runs;
}

TEST(Tiles, RunsOfBitsLowestFirst) {
    const std::uint64_t all = ~std::uint64_t{0};
    const struct {
        std::uint64_t bits;
        std::vector<std::pair<int, int>> runs;
    } cases[] = {
        {0, {}},
        {1, {{0, 0}}},
        {std::uint64_t{1} << 63, {{63, 63}}},
        {all, {{0, 63}}},
        {all << 1, {{1, 63}}},
        {0b1011'0110, {{1, 2}, {4, 5}, {7, 7}}},
        {(std::uint64_t{3} << 62) | 1, {{0, 0}, {62, 63}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runs_of(c.bits), c.runs) << std::hex << c.bits;
}

// The rows and groups of columns a frame changed, from the pixels it changed.
changed_rows changes_at(const std::vector<std::pair<int, int>>& pixels) {
    changed_rows c;
    c.first = pc::screen_h;
    c.last = -1;
    for (const auto& [x, y] : pixels) {
        c.row[y] = true;
        c.groups[y] |= std::uint64_t{1} << (x / changed_rows::group_w);
        c.first = std::min(c.first, y);
        c.last = std::max(c.last, y);
    }
    return c;
}

std::vector<box> boxes_of(const changed_rows& c) {
    std::vector<box> out;
    display::changed_boxes(c, out);
    return out;
}

TEST(Tiles, ChangedPixelsMakeBoxesOfTiles) {
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> pixels;
        std::vector<box> boxes;
    } cases[] = {
        {"one pixel: its tile's columns, its row", {{300, 200}}, {{288, 200, 303, 200}}},
        {"a tile's last column and the next tile's first: one box",
         {{15, 3}, {16, 3}},
         {{0, 3, 31, 3}}},
        {"two tiles apart in a band: two boxes",
         {{0, 0}, {40, 9}},
         {{0, 0, 15, 0}, {32, 9, 47, 9}}},
        {"the rows of a band only where its changes are", {{5, 17}, {5, 30}}, {{0, 17, 15, 30}}},
        {"the same columns in the band below: one box", {{5, 15}, {5, 16}}, {{0, 15, 15, 16}}},
        {"other columns in the band below: a box each",
         {{5, 15}, {20, 16}},
         {{0, 15, 15, 15}, {16, 16, 31, 16}}},
        {"the last pixel", {{639, 349}}, {{624, 349, 639, 349}}},
        {"a whole row",
         {{0, 100}, {639, 100}, {320, 100}},
         {{0, 100, 15, 100}, {320, 100, 335, 100}, {624, 100, 639, 100}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(boxes_of(changes_at(c.pixels)), c.boxes) << c.what;
    std::vector<std::pair<int, int>> row;
    for (int x = 0; x < pc::screen_w; ++x)
        row.emplace_back(x, 100);
    EXPECT_EQ(boxes_of(changes_at(row)), (std::vector<box>{{0, 100, 639, 100}})) << "a row across";
}

// Frames of scattered changes: every changed group of every changed row lies in one box alone,
// no box reaches beyond the tiles of its changes (its edges each hold one), none overlaps another.
TEST(Tiles, BoxesHoldEveryChangeOnceAndNoMore) {
    std::mt19937 gen(7);
    for (int frame = 0; frame < 200; ++frame) {
        std::vector<std::pair<int, int>> pixels;
        const int n = static_cast<int>(gen() % 300);
        for (int i = 0; i < n; ++i)
            pixels.emplace_back(gen() % pc::screen_w, gen() % pc::screen_h);
        if (pixels.empty()) continue;
        const changed_rows c = changes_at(pixels);
        const std::vector<box> boxes = boxes_of(c);
        for (const auto& [x, y] : pixels) {
            int holding = 0;
            for (const box& b : boxes)
                holding += x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
            ASSERT_EQ(holding, 1) << "frame " << frame << ", pixel " << x << ", " << y;
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const box& b = boxes[i];
            const auto changed_in = [&](int y, int left, int right) {
                return c.row[y] && (c.groups[y] >> (left / 16) &
                                    ((std::uint64_t{2} << ((right - left) / 16)) - 1)) != 0;
            };
            EXPECT_TRUE(changed_in(b.top, b.left, b.right) && changed_in(b.bottom, b.left, b.right))
                << "frame " << frame << ": a box's top and bottom rows changed";
            bool left = false, right = false;
            for (int y = b.top; y <= b.bottom; ++y) {
                left = left || changed_in(y, b.left, b.left);
                right = right || changed_in(y, b.right, b.right);
            }
            EXPECT_TRUE(left && right)
                << "frame " << frame << ": a box's first and last tiles changed";
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const box& o = boxes[j];
                EXPECT_TRUE(o.left > b.right || o.right < b.left || o.top > b.bottom ||
                            o.bottom < b.top)
                    << "frame " << frame << ": boxes overlap";
            }
        }
    }
}

// A column of a view as the page's display tabulates it: page pixel a, and b where it blends.
struct tap {
    int a = 0, b = 0;
};

std::vector<tap> taps_of(int count, int whole, int shown) {
    std::vector<tap> taps;
    for (const display::sample& s : display::spread(count, whole, shown))
        taps.push_back({s.from, s.next == 0 ? s.from : s.from + 1});
    return taps;
}

// At sizes with blended columns, wider and narrower than the page: the view columns view_box
// gives a run of page columns are exactly those that show any of them, alone or blended.
TEST(Tiles, AViewBoxIsThePixelsThatShowThePageBox) {
    const struct {
        int whole, shown;
    } sizes[] = {{1, 888}, {2, 1324}, {1, 1125}, {1, 420}, {1, 640}};
    std::mt19937 gen(3);
    for (const auto& size : sizes) {
        const std::vector<tap> taps = taps_of(pc::screen_w, size.whole, size.shown);
        const display::reach r = display::reach_of(taps, pc::screen_w);
        for (int i = 0; i < 300; ++i) {
            int left = static_cast<int>(gen() % pc::screen_w),
                right = static_cast<int>(gen() % pc::screen_w);
            if (left > right) std::swap(left, right);
            const box v = display::view_box({left, 0, right, 0}, r, r);
            for (int j = 0; j < size.shown; ++j) {
                const tap& t = taps[static_cast<std::size_t>(j)];
                const bool shows = (t.a >= left && t.a <= right) || (t.b >= left && t.b <= right);
                ASSERT_EQ(shows, j >= v.left && j <= v.right)
                    << size.shown << " wide, page columns " << left << " to " << right
                    << ", view column " << j;
            }
        }
    }
}

} // namespace
