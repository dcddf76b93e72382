// SPDX-License-Identifier: MIT
// The plot's SVG text: every text that goes into it escaped, whatever it holds; a plot of more
// frames than points keeps a bounded part of the run and a one-frame spike in its pixel column.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "files/plot.h"

namespace {

files::plot_style style_with(const char* text) {
    return files::plot_style{{text, text, text},
                             {text, text, text},
                             text,
                             text,
                             text,
                             text,
                             text,
                             text,
                             {0x0000AA, 0x5555FF, 0xAA0000}};
}

TEST(plot_test, TextIsEscapedForXml) {
    struct row {
        const char* text;
        const char* escaped;
    };
    const row rows[] = {
        {"Vsr", "Vsr"},
        {"a<b>c", "a&lt;b&gt;c"},
        {"R&D", "R&amp;D"},
        {"\"q\" 'a'", "&quot;q&quot; &apos;a&apos;"},
        {"\x01\x1b[2Jx\x7f", "[2Jx\x7f"},
        {"ka\xc5\xbe", "ka\xc5\xbe"},
    };
    for (const row& r : rows)
        EXPECT_EQ(files::svg_text(r.text), r.escaped) << r.text;
}

TEST(plot_test, EveryTextOfTheStyleIsEscaped) {
    files::plot_data data;
    for (int n = 0; n < 20; ++n)
        files::plot_add(data, 1 + n / 10, {4.0 + n, 23.0, 17.0});
    const std::string svg = files::plot_svg(data, style_with("<x&y>"));
    EXPECT_EQ(svg.find("<x"), std::string::npos);
    EXPECT_EQ(svg.find("&y"), std::string::npos);
    EXPECT_NE(svg.find("&lt;x&amp;y&gt;"), std::string::npos);
}

// However long the run, the plot keeps a bounded part of it, and a one-frame spike and a
// one-frame dip each stay in the pixel column of their frame, once.
TEST(plot_test, OneFrameSpikeAndDipStayInTheirColumns) {
    for (const long frames : {3 * files::max_plot_points, 1'000'000L}) {
        SCOPED_TRACE(frames);
        files::plot_data data;
        const long spike = frames * 2 / 5 + 3, dip = frames * 3 / 4 + 1;
        for (long n = 0; n < frames; ++n)
            files::plot_add(data, 1, {n == spike ? 100.0 : n == dip ? -100.0 : 1.0, 1.0, 1.0});
        EXPECT_TRUE(data.frames.empty());
        EXPECT_LE(data.spans.size(), files::max_plot_spans);
        const std::string svg = files::plot_svg(data, style_with("s"));
        // The first polyline is Vsr's, from y 70 (the panel's top) to 240 (its bottom); the
        // columns' x are the panel's left, 90, plus the column plus a half.
        const std::size_t start = svg.find("points=\"") + 8;
        const std::string points = svg.substr(start, svg.find('"', start) - start);
        for (const auto& [frame, y] : {std::pair{spike, ",70.00"}, std::pair{dip, ",240.00"}}) {
            std::size_t hits = 0;
            std::string x;
            for (std::size_t at = points.find(y); at != std::string::npos;
                 at = points.find(y, at + 1)) {
                ++hits;
                x = points.substr(points.rfind(' ', at) + 1, at - points.rfind(' ', at) - 1);
            }
            EXPECT_EQ(hits, 1u) << y;
            EXPECT_EQ(x, std::to_string(90 + frame * 690 / frames) + ".50") << y;
        }
    }
}

} // namespace
