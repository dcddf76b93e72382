// SPDX-License-Identifier: MIT
// The path of one marked molecule and its trace: a whole run's shots against the --trace file,
// and the statistics beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "host/options.h"
#include "pc/graphics.h"
#include "state/state.h"

namespace {

namespace fs = std::filesystem;
using fixtures::run_program;
using pictures::read_png;
using trace_test = fixtures::folder_fixture;

struct trace_line {
    int run = 0, frame = 0;
    molrec m{};
};

std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// The screen pixel a frame draws the centre of a molecule at: the window at depth z, from
// kx z / zmax to xmax - kx z / zmax (kx = xmax / 2 - 320), stretched onto 640 columns, and
// likewise the rows; the view area begins at screen (1, 1).
struct pixel {
    int x, y;
};
pixel centre_of(const molrec& m) {
    const int kx = 16000 / 2 - 320, ky = 8700 / 2 - 175; // whole numbers, as the program divides
    const double zmax = 2500;
    const double left = kx * m.z / zmax, top = ky * m.z / zmax;
    return {1 + static_cast<int>((m.x - left) * 640.0 / (16000 - 2.0 * left)),
            1 + static_cast<int>((m.y - top) * 350.0 / (8700 - 2.0 * top))};
}

// A run at 100 molecules, where others leave and the depth sort reorders the table every frame:
// t in the eleventh frame marks one, and the shots of the next 100 frames show, each, the path
// through the centres of the molecule the trace holds for the frames so far, in yellow over
// everything, and yellow nowhere else but on its body. The molecule leaves the view among them,
// and its path stays as it was. The statistics are the same bit for bit with the mark, and t
// twice leaves the screen as without it.
TEST_F(trace_test, ThePathDrawnIsTheTracedMoleculesFrameByFrame) {
    constexpr int shots = 100;
    // The run's look 1 takes d (the panel would cover the path), t comes at look 11 (and the
    // second t of t twice at 12), and the shot at look 13 + j shows frame 12 + j, drawn before
    // that look.
    auto script = [&](const char* keys, const char* folder) {
        std::string s = "right enter enter \"100\" enter esc right enter d wait 9 ";
        s += keys;
        for (int j = 0; j < shots; ++j)
            s += " shot " + path(folder) + "/s" + std::to_string(j) + ".png wait 1";
        return s + " esc";
    };
    struct run {
        const char* dir;
        const char* keys;
    };
    const run runs[] = {{"marked", "t wait 1"}, {"plain", "wait 2"}, {"twice", "t t"}};
    for (const run& r : runs) {
        fs::create_directories(path(r.dir));
        host::options o;
        o.seed = 7;
        fixtures::name_file(o, "--stats", path(r.dir) + "/s.csv");
        fixtures::name_file(o, "--trace", path(r.dir) + "/t.csv");
        EXPECT_EXIT(run_program(o, script(r.keys, r.dir)), ::testing::ExitedWithCode(0), "")
            << r.dir;
    }
    const std::string marked = path("marked"), plain = path("plain"), twice = path("twice");

    std::vector<std::string> lines = read_lines(marked + "/t.csv");
    ASSERT_GE(lines.size(), 11u);
    EXPECT_EQ(lines[0], "run,frame,x,y,z,vx,vy,vz");
    std::vector<trace_line> trace;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        trace_line t;
        ASSERT_EQ(std::sscanf(lines[n].c_str(), "%d,%d,%lf,%lf,%lf,%lf,%lf,%lf", &t.run, &t.frame,
                              &t.m.x, &t.m.y, &t.m.z, &t.m.vx, &t.m.vy, &t.m.vz),
                  8)
            << lines[n];
        trace.push_back(t);
    }
    // One line a frame from the frame after t, numbered as the statistics number their frames;
    // the molecule leaves before the shots end.
    for (std::size_t n = 0; n < trace.size(); ++n) {
        EXPECT_EQ(trace[n].run, 1);
        EXPECT_EQ(trace[n].frame, 12 + static_cast<int>(n));
    }
    ASSERT_LT(trace.size(), static_cast<std::size_t>(shots - 10));
    // One molecule: from line to line it takes one step of its velocity (30 units a unit of
    // velocity, poz 1), exactly, unless a collision gave it a new velocity and a step more. It
    // takes none in a frame where an escape at the index just below slid it into the place of
    // the row that had just ended: that shows others leaving under it.
    int steps = 0, skipped = 0;
    for (std::size_t n = 1; n < trace.size(); ++n) {
        const molrec& a = trace[n - 1].m;
        const molrec& b = trace[n].m;
        SCOPED_TRACE(lines[n + 1]);
        if (same_bits(&a, &b)) {
            ++skipped;
        } else if (a.vx == b.vx && a.vy == b.vy && a.vz == b.vz) {
            EXPECT_EQ(b.x, a.x + a.vx * 30.0);
            EXPECT_EQ(b.y, a.y + a.vy * 30.0);
            EXPECT_EQ(b.z, a.z + a.vz * 30.0);
            ++steps;
        } else {
            EXPECT_LT(std::hypot(b.x - a.x, b.y - a.y, b.z - a.z), 300.0);
        }
    }
    EXPECT_GT(steps, 20);
    EXPECT_GE(skipped, 1);
    const std::vector<std::string> stats = read_lines(marked + "/s.csv");
    ASSERT_GE(stats.size(), static_cast<std::size_t>(12 + shots));
    EXPECT_EQ(stats[12].rfind("1,12,", 0), 0u) << stats[12];

    int left_view = 0;
    for (int j = 0; j < shots; ++j) {
        SCOPED_TRACE(::testing::Message() << "shot " << j << ", frame " << 12 + j);
        const pictures::picture shot =
            pictures::read_picture(marked + "/s" + std::to_string(j) + ".png");
        // The path drawn by hand through the traced centres of the frames up to this one.
        const std::size_t points = std::min(trace.size(), static_cast<std::size_t>(j + 1));
        std::vector<bool> on_path(static_cast<std::size_t>(pc::screen_w) * pc::screen_h, false);
        pc::setactivepage(1);
        pc::setviewport(0, 0, 639, 349, 1);
        pc::setfillstyle(pc::SOLID_FILL, 0);
        pc::bar(0, 0, 639, 349);
        pc::setviewport(1, 1, 638, 328, 1);
        pc::setcolor(14);
        for (std::size_t n = 0; n < points; ++n) {
            const pixel a = centre_of(trace[n == 0 ? 0 : n - 1].m);
            const pixel b = centre_of(trace[n].m);
            pc::line(a.x - 1, a.y - 1, b.x - 1, b.y - 1);
        }
        const std::uint8_t* drawn = pc::page_pixels(1);
        for (std::size_t i = 0; i < on_path.size(); ++i)
            on_path[i] = drawn[i] == 14;
        // Where its body may be: while marked, around the last centre.
        pictures::box body = {1, 1, 0, 0};
        const bool marked_now = static_cast<std::size_t>(j) < trace.size();
        if (marked_now) {
            const molrec& m = trace[points - 1].m;
            const pixel c = centre_of(m);
            const int rx = static_cast<int>(m.z / 50.0) + 1, ry = rx * 3 / 4 + 1;
            body = {c.x - rx, c.y - ry, c.x + rx, c.y + ry};
        }
        left_view += !marked_now;
        int missing = 0, stray = 0;
        for (int y = 1; y <= 328; ++y)
            for (int x = 1; x <= 638; ++x) {
                const bool yellow = shot.at(x, y) == 14;
                const bool path_here = on_path[static_cast<std::size_t>(y * pc::screen_w + x)];
                const bool in_body =
                    x >= body.left && x <= body.right && y >= body.top && y <= body.bottom;
                missing += path_here && !yellow;
                stray += yellow && !path_here && !in_body;
            }
        ASSERT_EQ(missing, 0);
        ASSERT_EQ(stray, 0);
        ASSERT_EQ(shot.count({1, 1, 638, 328}, 14) > 0, points > 0);
        // With t twice, from the frame after the second t on, the pictures are the ones without
        // marking.
        const std::string name = "/s" + std::to_string(j) + ".png";
        if (j >= 1) {
            EXPECT_TRUE(read_png(twice + name) == read_png(plain + name));
        }
    }
    EXPECT_GT(left_view, 10);
    // The model does not see the mark.
    EXPECT_EQ(read_lines(marked + "/s.csv"), read_lines(plain + "/s.csv"));
    EXPECT_EQ(read_lines(twice + "/s.csv"), read_lines(plain + "/s.csv"));
    EXPECT_EQ(read_lines(plain + "/t.csv").size(), 1u);
    EXPECT_EQ(read_lines(twice + "/t.csv").size(), 2u); // the one frame between the two t's
}

} // namespace
