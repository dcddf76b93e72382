// SPDX-License-Identifier: MIT
// The high-contrast look: every text of every screen stands at least 4.5:1 against what is under
// it, measured from the pixels of each picture shown through its palette; the pictures are the
// program's own, index for index, and only the colour of the grey under the texts differs. The
// program's own look has texts below 4.5:1, which the same measure finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "display/display.h"
#include "fixture.h"
#include "host/keyscript.h"
#include "host/options.h"
#include "host/runtime.h"
#include "pc/graphics.h"
#include "pc/ink.h"
#include "program/program.h"

namespace {

// WCAG 2.1's contrast ratio of two colours.
double luminance(pc::rgb c) {
    auto channel = [](unsigned v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c >> 16 & 255) + 0.7152 * channel(c >> 8 & 255) +
           0.0722 * channel(c & 255);
}
double contrast(pc::rgb a, pc::rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every picture the program showed: its palette indices, its colours and the texts on it.
struct shown {
    std::vector<std::uint8_t> page;
    std::array<pc::rgb, 16> palette{};
    std::vector<pc::shown_text> texts;
};
std::vector<shown> pictures;

void present(const std::uint8_t* page, const pc::rgb* palette, const display::changed_rows&) {
    shown s;
    s.page.assign(page, page + pc::screen_w * pc::screen_h);
    std::copy(palette, palette + 16, s.palette.begin());
    s.texts = pc::page_texts(pc::getvisualpage());
    pictures.push_back(std::move(s));
}

std::uint64_t clock_ms = 0;
bool wanted(const display::setup&) { return true; }
bool open(const display::setup&, std::string&) { return true; }
std::uint64_t ticks_ms() { return clock_ms; }
void sleep_ms(std::uint32_t ms) { clock_ms += ms; }

// A display that keeps every picture it is shown.
constexpr display::backend keeper = display::checked({
    .name = "keeper",
    .wanted = wanted,
    .fails = "cannot keep",
    .open = open,
    .present = present,
    .ticks_ms = ticks_ms,
    .sleep_ms = sleep_ms,
    .types = false,
});

// Every screen with text: the menu with each item, the about box, the dialog with each row,
// the entry field with digits, "Los unos", the animation with its panel, the menu after it; then
// "Kraj", so the program returns.
constexpr const char* walk =
    "right right right left left left enter enter right enter down down down down down down "
    "up up up up up up enter \"15\" backspace \"50\" enter space enter \"99\" esc esc "
    "right enter wait 5 d wait 3 d wait 3 esc right right right enter";

// The pictures of the walk in the look `look`.
std::vector<shown> walked(const char* look) {
    pictures.clear();
    reset_program();
    pc::keep_texts(true);
    host::options o;
    o.seed = 7;
    o.look = look;
    host::use_script(fixtures::parsed(walk));
    host::start_display(keeper, o);
    program_main();
    pc::set_look(pc::look::standard);
    return pictures;
}

// The lowest contrast of a text's ink against the colour most of the rest of its box shows, over
// every text of every picture, and how many texts were measured.
struct measure {
    double lowest = 100.0;
    int texts = 0;
    std::string where;
};
measure measured(const std::vector<shown>& seen) {
    measure m;
    for (std::size_t n = 0; n < seen.size(); ++n) {
        const shown& s = seen[n];
        for (const pc::shown_text& t : s.texts) {
            std::map<int, int> counts;
            int ink = 0;
            for (int y = t.top; y <= t.bottom; ++y)
                for (int x = t.left; x <= t.right; ++x) {
                    const int i = s.page[static_cast<std::size_t>(y * pc::screen_w + x)] & 15;
                    if (i == t.color)
                        ++ink;
                    else
                        ++counts[i];
                }
            if (ink == 0 || counts.empty()) continue;
            const int under = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                  return a.second < b.second;
                              })->first;
            ++m.texts;
            const double c = contrast(s.palette[static_cast<std::size_t>(t.color)],
                                      s.palette[static_cast<std::size_t>(under)]);
            if (c < m.lowest) {
                m.lowest = c;
                m.where = "picture " + std::to_string(n) + ", \"" + t.text + "\"";
            }
        }
    }
    return m;
}

TEST(look_test, EveryTextOfEveryScreenAtLeastFourAndAHalfToOneInTheHighContrastLook) {
    const std::vector<shown> contrast_look = walked("contrast");
    const std::vector<shown> own_look = walked("default");
    ASSERT_GT(contrast_look.size(), 40u);
    ASSERT_EQ(contrast_look.size(), own_look.size());

    const measure high = measured(contrast_look);
    EXPECT_GT(high.texts, 300);
    EXPECT_GE(high.lowest, 4.5) << high.where;
    // The program's own look: the dialog's blue on grey, as the measure finds it.
    const measure own = measured(own_look);
    EXPECT_LT(own.lowest, 2.5) << own.where;
    std::printf("lowest contrast of %d texts in %zu pictures: %.2f:1 in the high-contrast look "
                "(%s), %.2f:1 in the program's own (%s)\n",
                high.texts, contrast_look.size(), high.lowest, high.where.c_str(), own.lowest,
                own.where.c_str());

    // The same pictures index for index; of the colours, only the grey's is another.
    for (std::size_t n = 0; n < own_look.size(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(contrast_look[n].page, own_look[n].page);
        for (int i = 0; i < 16; ++i) {
            if (i == 7) continue;
            EXPECT_EQ(contrast_look[n].palette[static_cast<std::size_t>(i)],
                      own_look[n].palette[static_cast<std::size_t>(i)]);
        }
        EXPECT_NE(contrast_look[n].palette[7], own_look[n].palette[7]);
    }
}

} // namespace
