// SPDX-License-Identifier: MIT
// The page looked up into a display's pixels at its view's size: at whole-number sizes exactly
// the page enlarged with hard pixels as the window has always shown it (at 640 x 480 the
// picture a person saves, files/aspect.h),
// between them every page pixel the same number of hard pixels with at most one blended pixel
// between two (spread.h); the vectorised lookups against the plain one; only the rows of changed
// page rows drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "display/blend.h"
#include "display/scale.h"
#include "display/spread.h"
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
std::vector<rgb> drawn(const display::view& v, const std::vector<std::uint8_t>& page,
                       const std::vector<rgb>& palette,
                       display::scaling how = display::scaling::fastest) {
    display::use_scaling(how);
    display::scaler s;
    display::scaler_for(s, v);
    std::vector<rgb> out(static_cast<std::size_t>(v.w) * v.h, 0xDEADBEEF);
    std::vector<display::band> bands;
    display::scale_page(s, page.data(), palette.data(), out.data(), v.w, nullptr, bands);
    display::use_scaling(display::scaling::fastest);
    EXPECT_EQ(bands.size(), 1u);
    if (!bands.empty()) {
        EXPECT_EQ(bands[0].first, 0);
        EXPECT_EQ(bands[0].count, v.h);
    }
    return out;
}

// Every way the lookups run: a pixel at a time, SSSE3 alone, and the fastest the processor has.
constexpr display::scaling every_way[] = {display::scaling::plain, display::scaling::ssse3,
                                          display::scaling::fastest};

const char* way_name(display::scaling how) {
    return how == display::scaling::plain   ? "plain"
           : how == display::scaling::ssse3 ? "SSSE3"
                                            : "fastest";
}

display::view at_origin(int w, int h) {
    display::view v = display::fit_view(w, h);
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
    std::vector<rgb> picture(static_cast<std::size_t>(screen_w) * files::shown_h);
    files::stretch_rows(page_rgb.data(), picture.data());
    for (const display::scaling how : every_way)
        EXPECT_EQ(drawn(at_origin(640, 480), page, palette, how), picture) << way_name(how);
    // At k times that: each column k times, each row the page row under its centre.
    for (const int k : {1, 2, 3, 4, 5, 8}) {
        const display::view v = at_origin(640 * k, 480 * k);
        ASSERT_TRUE(v.exact());
        for (const display::scaling how : every_way) {
            SCOPED_TRACE(::testing::Message() << "scale " << k << " " << way_name(how));
            const auto out = drawn(v, page, palette, how);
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
        const display::view v = at_origin(size[0], size[1]);
        const auto plain = drawn(v, page, palette, display::scaling::plain);
        EXPECT_EQ(drawn(v, page, palette, display::scaling::ssse3), plain);
        EXPECT_EQ(drawn(v, page, palette, display::scaling::fastest), plain);
    }
}

// Full screen on 1920 x 1080: the page enlarged twice with hard pixels, then 1.125 times more.
// Along a row of page pixels that alternate between black and white, every page pixel is exactly
// two hard screen pixels, with at most one grey between two; down a column of alternating page
// rows, every page row as many hard screen rows as it has rows at 1280 x 960 (or one more, where
// a blend falls between two of its own), in order, with at most one grey between two.
TEST(Scale, BetweenWholeSizesEveryPixelTheSameHardWidth) {
    const rgb black = 0x000000, white = 0xFFFFFF;
    const std::vector<rgb> palette = {black, white, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<std::uint8_t> page(page_size);
    for (int y = 0; y < screen_h; ++y)
        for (int x = 0; x < screen_w; ++x)
            page[static_cast<std::size_t>(y) * screen_w + x] =
                static_cast<std::uint8_t>((x + y) & 1);
    const display::view v = display::fit_view(1920, 1080);
    ASSERT_EQ(v.whole, 2);
    ASSERT_FALSE(v.exact());
    for (const display::scaling how : every_way) {
        SCOPED_TRACE(way_name(how));
        const auto out = drawn(at_origin(1920, 1080), page, palette, how);
        // The lengths of the runs of black or white along a line of n screen pixels.
        auto runs_of = [&](auto pixel, int n, const char* what) {
            std::vector<int> runs;
            rgb colour = 1; // none yet
            bool grey_last = false;
            for (int i = 0; i < n; ++i) {
                const rgb p = pixel(i);
                if (p != black && p != white) {
                    EXPECT_FALSE(grey_last) << what << ": two greys in a row at " << i;
                    EXPECT_TRUE(p >> 16 == (p & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF))
                        << what << ": " << std::hex << p << " is no grey";
                    grey_last = true;
                    continue;
                }
                if (p != colour) {
                    runs.push_back(0);
                    colour = p;
                } else {
                    EXPECT_FALSE(grey_last) << what << ": a grey inside a run at " << i;
                }
                ++runs.back();
                grey_last = false;
            }
            return runs;
        };
        for (const int y : {0, 1, 2, 3, 500, 501, 502, 1079}) {
            const auto runs = runs_of(
                [&](int x) { return out[static_cast<std::size_t>(y) * v.w + x]; }, v.w, "row");
            ASSERT_EQ(runs.size(), static_cast<std::size_t>(screen_w)) << "row " << y;
            for (std::size_t c = 0; c < runs.size(); ++c)
                EXPECT_EQ(runs[c], 2) << "row " << y << ", page column " << c;
        }
        for (const int x : {0, 1, 700}) {
            const auto runs = runs_of(
                [&](int y) { return out[static_cast<std::size_t>(y) * v.w + x]; }, v.h, "column");
            ASSERT_EQ(runs.size(), static_cast<std::size_t>(screen_h)) << "column " << x;
            for (int r = 0; r < screen_h; ++r) {
                int shown = 0; // the rows of the page at 1280 x 960 that show page row r
                for (int y = 0; y < 960; ++y)
                    shown += row_under(y, 960) == r;
                EXPECT_GE(runs[static_cast<std::size_t>(r)], shown)
                    << "column " << x << ", row " << r;
                EXPECT_LE(runs[static_cast<std::size_t>(r)], shown + 1)
                    << "column " << x << ", row " << r;
            }
        }
    }
}

// The cases every drawing of the blend must pass (tests/blend_cases.json, which the page's test
// reads too): one case a line, its numbers after "a", "b", "next" and "blended".
struct blend_case {
    rgb a = 0, b = 0, blended = 0;
    std::uint16_t next = 0;
    std::string line;
};

std::vector<blend_case> blend_cases() {
    std::ifstream in(BLEND_CASES);
    std::vector<blend_case> cases;
    // The numbers of `key`'s value: one, or the three channels of a colour, red first.
    auto value = [](const std::string& line, const char* key, int count) {
        std::size_t at = line.find(std::string("\"") + key + "\":");
        EXPECT_NE(at, std::string::npos) << key << " in " << line;
        unsigned v = 0;
        for (int n = 0; n < count && at != std::string::npos; ++n) {
            at = line.find_first_of("0123456789", at);
            if (at == std::string::npos) break;
            std::size_t end = 0;
            v = v << 8 | static_cast<unsigned>(std::stoul(line.substr(at), &end));
            at += end;
        }
        return v;
    };
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"next\"") == std::string::npos) continue;
        cases.push_back({value(line, "a", 3), value(line, "b", 3), value(line, "blended", 3),
                         static_cast<std::uint16_t>(value(line, "next", 1)), line});
    }
    return cases;
}

TEST(Scale, TheBlendPassesItsTableOfCasesEveryWay) {
    const std::vector<blend_case> cases = blend_cases();
    ASSERT_GE(cases.size(), 10u) << BLEND_CASES;
    for (const blend_case& c : cases)
        EXPECT_EQ(display::blend(c.a, c.b, c.next), c.blended) << c.line;
    // Eight at a time and a pixel at a time, the table three times over: whole blocks of eight
    // and the pixels left after them, each case in every place of a block.
    std::vector<rgb> a, b, want;
    std::vector<std::uint16_t> next;
    for (int round = 0; round < 3; ++round)
        for (const blend_case& c : cases) {
            a.push_back(c.a);
            b.push_back(c.b);
            next.push_back(c.next);
            want.push_back(c.blended);
        }
    for (const display::scaling how : every_way) {
        SCOPED_TRACE(way_name(how));
        display::use_scaling(how);
        std::vector<rgb> out(a.size(), 0xDEADBEEF);
        display::blend_pixels(a.data(), b.data(), next.data(), static_cast<int>(a.size()),
                              out.data());
        display::use_scaling(display::scaling::fastest);
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i], want[i]) << cases[i % cases.size()].line;
    }
}

// The window's own path weighs the second of two columns as spread says: in a window 1000 pixels
// wide (the blends' weights from 64 to 192), each column of a row of colours that all differ is
// the blend of its two page pixels.
TEST(Scale, TheSpreadColumnsAreBlendedByTheSecondsWeight) {
    std::vector<rgb> palette(16);
    for (int i = 0; i < 16; ++i)
        palette[static_cast<std::size_t>(i)] = static_cast<rgb>(i * 0x0F1111 + 0x000203);
    std::vector<std::uint8_t> page(page_size);
    for (std::size_t i = 0; i < page_size; ++i)
        page[i] = static_cast<std::uint8_t>(i % 16);
    const display::view v = at_origin(1000, 750);
    const std::vector<display::sample> columns = display::spread(screen_w, v.whole, v.w);
    int blended = 0;
    for (const display::scaling how : every_way) {
        const auto out = drawn(v, page, palette, how);
        for (int x = 0; x < v.w; ++x) {
            const display::sample& c = columns[static_cast<std::size_t>(x)];
            const rgb first = palette[static_cast<std::size_t>(c.from % 16)];
            const rgb second = palette[static_cast<std::size_t>((c.from + 1) % 16)];
            EXPECT_EQ(out[static_cast<std::size_t>(x)], display::blend(first, second, c.next))
                << way_name(how) << ", column " << x;
            blended += c.next != 0;
        }
    }
    EXPECT_GT(blended, 100);
}

TEST(Scale, OnlyTheRowsOfChangedPageRows) {
    const auto palette = random_palette(5);
    for (const int size : {640, 1440}) {
        SCOPED_TRACE(size);
        const display::view v = at_origin(size, size * 3 / 4);
        auto page = random_page(6);
        auto before = drawn(v, page, palette);
        // One page row changes: only the rows of the view that show it are drawn again, and the
        // view is then the same as one drawn whole from the new page.
        const int changed_row = 200;
        for (int x = 0; x < screen_w; ++x)
            page[static_cast<std::size_t>(changed_row) * screen_w + x] ^= 5;
        bool changed[screen_h] = {};
        changed[changed_row] = true;
        display::scaler s;
        display::scaler_for(s, v);
        std::vector<display::band> bands;
        display::scale_page(s, page.data(), palette.data(), before.data(), v.w, changed, bands);
        EXPECT_EQ(before, drawn(v, page, palette));
        ASSERT_EQ(bands.size(), 1u);
        // Rows of the page at the whole-number size that show page row 200, at this view's size.
        const int rows = 480 * v.whole;
        int first = -1, last = -1;
        for (int y = 0; y < rows; ++y)
            if (row_under(y, rows) == changed_row) {
                if (first < 0) first = y;
                last = y;
            }
        // Spread rows stand within one row of where they would fall in proportion.
        EXPECT_LE(bands[0].first, first * v.h / rows + 1);
        EXPECT_GE(bands[0].first + bands[0].count, (last + 1) * v.h / rows - 1);
        EXPECT_LE(bands[0].count, (last - first + 1) * v.h / rows + 2);
    }
}

} // namespace
