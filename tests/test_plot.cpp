// SPDX-License-Identifier: MIT
// The plot's SVG text: every text that goes into it escaped, whatever it holds; a plot of more
// frames than points keeps a one-frame spike in its pixel column.
#include <gtest/gtest.h>

#include <string>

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
        data.frames.push_back({1 + n / 10, {4.0 + n, 23.0, 17.0}});
    const std::string svg = files::plot_svg(data, style_with("<x&y>"));
    EXPECT_EQ(svg.find("<x"), std::string::npos);
    EXPECT_EQ(svg.find("&y"), std::string::npos);
    EXPECT_NE(svg.find("&lt;x&amp;y&gt;"), std::string::npos);
}

TEST(plot_test, OneFrameSpikeStaysInItsColumn) {
    files::plot_data data;
    const long frames = 3 * files::max_plot_points;
    for (long n = 0; n < frames; ++n)
        data.frames.push_back({1, {n == 12345 ? 100.0 : 1.0, 1.0, 1.0}});
    const std::string svg = files::plot_svg(data, style_with("s"));
    // The first polyline is Vsr's; its highest point, at the top of the panel (y 70), is the
    // spike's, once.
    const std::size_t start = svg.find("points=\"") + 8;
    const std::string points = svg.substr(start, svg.find('"', start) - start);
    std::size_t tops = 0;
    for (std::size_t at = points.find(",70.00"); at != std::string::npos;
         at = points.find(",70.00", at + 1))
        ++tops;
    EXPECT_EQ(tops, 1u) << points.substr(0, 200);
}

} // namespace
