// SPDX-License-Identifier: MIT
// The page looked up into a display's pixels at its view's size: at whole-number sizes exactly
// the page enlarged with hard pixels as the window has always shown it (at 640 x 480 the
// picture a person saves, files/aspect.h),
// between them every page pixel the same area with at most one blended pixel at each of its
// edges; the vectorised lookups against the plain one; only the rows of changed page rows drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "display/scale.h"
#include "display/view.h"
#include "files/aspect.h"
#include "pc/graphics.h"

namespace {

using pc::rgb;
using pc::screen_h;
using pc::screen_w;

constexpr std::size_t page_size = static_cast<std::size_t>(screen_w) * screen_h;

std::vector<std::uint8_t> random_page(unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<std::uint8_t> page(page_size);
    for (std::uint8_t& p : page)
        p = static_cast<std::uint8_t>(gen()); // the high bits must not count
    return page;
}

std::vector<rgb> random_palette(unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<rgb> palette(16);
    for (rgb& c : palette)
        c = gen() & 0x00FFFFFFu;
    return palette;
}

// The view drawn whole into a buffer of its own size.
std::vector<rgb> drawn(const host::view& v, const std::vector<std::uint8_t>& page,
                       const std::vector<rgb>& palette, bool plain) {
    host::use_plain_scaling(plain);
    host::scaler s;
    host::scaler_for(s, v);
    std::vector<rgb> out(static_cast<std::size_t>(v.w) * v.h, 0xDEADBEEF);
    std::vector<host::band> bands;
    host::scale_page(s, page.data(), palette.data(), out.data(), v.w, nullptr, bands);
    host::use_plain_scaling(false);
    EXPECT_EQ(bands.size(), 1u);
    if (!bands.empty()) {
        EXPECT_EQ(bands[0].first, 0);
        EXPECT_EQ(bands[0].count, v.h);
    }
    return out;
}

host::view at_origin(int w, int h) {
    host::view v = host::fit_view(w, h);
    v.x = v.y = 0;
    return v;
}

// The page row that row y of the page stretched to `rows` rows shows: the one under its centre.
int row_under(int y, int rows) { return ((2 * y + 1) * screen_h) / (2 * rows); }

TEST(Scale, WholeNumberSizesAreThePageWithHardPixels) {
    const auto page = random_page(1);
    const auto palette = random_palette(2);
    std::vector<rgb> page_rgb(page_size);
    for (std::size_t i = 0; i < page_size; ++i)
        page_rgb[i] = palette[page[i] & 15];
    // At 640 x 480, the picture a person saves.
    std::vector<rgb> picture(static_cast<std::size_t>(screen_w) * host::shown_h);
    host::stretch_rows(page_rgb.data(), picture.data());
    for (const bool plain : {true, false})
        EXPECT_EQ(drawn(at_origin(640, 480), page, palette, plain), picture);
    // At k times that: each column k times, each row the page row under its centre.
    for (const int k : {1, 2, 3, 4, 5, 8}) {
        const host::view v = at_origin(640 * k, 480 * k);
        ASSERT_TRUE(v.exact());
        for (const bool plain : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "scale " << k << (plain ? " plain" : ""));
            const auto out = drawn(v, page, palette, plain);
            int wrong = 0;
            for (int y = 0; y < v.h; ++y)
                for (int x = 0; x < v.w; ++x)
                    if (out[static_cast<std::size_t>(y) * v.w + x] !=
                        page_rgb[static_cast<std::size_t>(row_under(y, v.h)) * screen_w + x / k])
                        ++wrong;
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(Scale, VectorisedLookupsMatchThePlainOne) {
    const auto page = random_page(3);
    const auto palette = random_palette(4);
    const int sizes[][2] = {{640, 480},  {1280, 960}, {1920, 1440}, {2560, 1920}, {1440, 1080},
                            {1024, 768}, {666, 500},  {320, 240},   {1281, 961}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size[0] << " x " << size[1]);
        const host::view v = at_origin(size[0], size[1]);
        EXPECT_EQ(drawn(v, page, palette, false), drawn(v, page, palette, true));
    }
}

// Full screen on 1920 x 1080: 2.25 screen pixels to a pixel of the picture, each way. Along a
// row of page pixels that alternate between black and white, the screen pixels are read back as
// the area each page pixel covers (a grey one counts for both of its neighbours by its shade):
// every page pixel covers the same 2.25, with at most one blended pixel at each edge and its
// colour alone between them; down a column of alternating page rows, the same for every row of
// the page enlarged to 1280 x 960 (a page row shown in three of its rows covers 3.375).
TEST(Scale, BetweenWholeSizesEveryPixelCoversTheSameArea) {
    const rgb black = 0x000000, white = 0xFFFFFF;
    const std::vector<rgb> palette = {black, white, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<std::uint8_t> page(page_size);
    for (int y = 0; y < screen_h; ++y)
        for (int x = 0; x < screen_w; ++x)
            page[static_cast<std::size_t>(y) * screen_w + x] =
                static_cast<std::uint8_t>((x + y) & 1);
    const host::view v = host::fit_view(1920, 1080);
    ASSERT_EQ(v.whole, 2);
    ASSERT_FALSE(v.exact());
    const auto out = drawn(at_origin(1920, 1080), page, palette, false);
    // The areas of the page pixels along a line of n screen pixels.
    auto areas_of = [&](auto pixel, int n, const char* what) {
        std::vector<double> areas(1, 0.0);
        rgb colour = pixel(0);
        bool blended_last = false;
        for (int i = 0; i < n; ++i) {
            const rgb p = pixel(i);
            EXPECT_TRUE(p >> 16 == (p & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF))
                << what << ": " << std::hex << p << " is no grey";
            if (p == black || p == white) {
                if (p != colour) {
                    EXPECT_FALSE(blended_last) << what << ": a blend that is not an edge, at " << i;
                    areas.push_back(0.0);
                    colour = p;
                }
                areas.back() += 1.0;
                blended_last = false;
                continue;
            }
            EXPECT_FALSE(blended_last) << what << ": two blended pixels in a row at " << i;
            const double white_share = (p & 0xFF) / 255.0;
            const double own = colour == white ? white_share : 1.0 - white_share;
            areas.back() += own;
            areas.push_back(1.0 - own);
            colour = colour == white ? black : white;
            blended_last = true;
        }
        return areas;
    };
    // Rows and columns of the screen that lie within one row (column) of the picture.
    int rows = 0;
    for (const int y : {0, 1, 2, 3, 500, 501, 502, 1079}) {
        const rgb first = out[static_cast<std::size_t>(y) * v.w];
        if (first != black && first != white) continue;
        ++rows;
        const auto areas =
            areas_of([&](int x) { return out[static_cast<std::size_t>(y) * v.w + x]; }, v.w, "row");
        ASSERT_EQ(areas.size(), static_cast<std::size_t>(screen_w)) << "row " << y;
        for (std::size_t c = 0; c < areas.size(); ++c)
            EXPECT_NEAR(areas[c], 2.25, 0.01) << "row " << y << ", page column " << c;
    }
    EXPECT_GE(rows, 4);
    for (const int x : {0, 1, 700}) {
        const auto areas = areas_of(
            [&](int y) { return out[static_cast<std::size_t>(y) * v.w + x]; }, v.h, "column");
        ASSERT_EQ(areas.size(), static_cast<std::size_t>(screen_h)) << "column " << x;
        for (int r = 0; r < screen_h; ++r) {
            // The rows of the page at twice 640 x 480 that show it, 1.125 screen rows each.
            int shown = 0;
            for (int y = 0; y < 960; ++y)
                shown += row_under(y, 960) == r;
            EXPECT_NEAR(areas[static_cast<std::size_t>(r)], 1.125 * shown, 0.01)
                << "column " << x << ", page row " << r;
        }
    }
}

TEST(Scale, OnlyTheRowsOfChangedPageRows) {
    const auto palette = random_palette(5);
    for (const int size : {640, 1440}) {
        SCOPED_TRACE(size);
        const host::view v = at_origin(size, size * 3 / 4);
        auto page = random_page(6);
        auto before = drawn(v, page, palette, false);
        // One page row changes: only the rows of the view that show it are drawn again, and the
        // view is then the same as one drawn whole from the new page.
        const int changed_row = 200;
        for (int x = 0; x < screen_w; ++x)
            page[static_cast<std::size_t>(changed_row) * screen_w + x] ^= 5;
        bool changed[screen_h] = {};
        changed[changed_row] = true;
        host::scaler s;
        host::scaler_for(s, v);
        std::vector<host::band> bands;
        host::scale_page(s, page.data(), palette.data(), before.data(), v.w, changed, bands);
        EXPECT_EQ(before, drawn(v, page, palette, false));
        ASSERT_EQ(bands.size(), 1u);
        // Rows of the page at the whole-number size that show page row 200, at this view's size.
        const int rows = 480 * v.whole;
        int first = -1, last = -1;
        for (int y = 0; y < rows; ++y)
            if (row_under(y, rows) == changed_row) {
                if (first < 0) first = y;
                last = y;
            }
        EXPECT_LE(bands[0].first, first * v.h / rows);
        EXPECT_GE(bands[0].first + bands[0].count, (last + 1) * v.h / rows);
        EXPECT_LE(bands[0].count, (last - first + 1) * v.h / rows + 2);
    }
}

} // namespace
