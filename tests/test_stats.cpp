// SPDX-License-Identifier: MIT
// The statistics file: one line of the panel's numbers after each frame, runs and frames
// counted, and the panel left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "files/frames.h"
#include "files/stats.h"
#include "fixture.h"
#include "host/keyscript.h"
#include "host/runtime.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "render/render.h"
#include "state/state.h"

namespace {

class stats_test : public fixtures::folder_fixture {
  protected:
    void SetUp() override {
        folder_fixture::SetUp();
        reset_program();
        files::reset_frames();
        host::serve();
        // The file is kept as the native program keeps it: every look goes to it.
        host::keep_records({files::stats_look, nullptr, nullptr});
        host::use_script({});
        start_graphics();
        std::string error;
        ASSERT_TRUE(files::stats_open(path("s.csv"), error)) << error;
    }
    void TearDown() override {
        files::stats_close();
        folder_fixture::TearDown();
    }
    static void start_graphics() {
        int driver = pc::VGA;
        int mode = pc::VGAMED;
        pc::initgraph(&driver, &mode, ".");
        pc::settextstyle(pc::SMALL_FONT, pc::HORIZ_DIR, 4);
    }
    // One frame and the animation's look at the keyboard after it, where its line is written.
    static void frame() {
        crtanje();
        pc::regpack r;
        r.ax = 0x0100;
        pc::intr(0x16, &r);
    }
    // A key read by the menu, as between two runs.
    static void menu_read() {
        pc::push_key(0x1C0D);
        pc::bioskey(0);
    }
    // n molecules in mid-box, each with a velocity of length sqrt(2).
    static void moving(int n) {
        brmol = static_cast<std::int16_t>(n);
        brm = brmol;
        const double r = std::sqrt(2.0);
        const molrec kinds[] = {{320, 175, 1250, 1.0, 1.0, 0.0},
                                {320, 175, 1250, 0.0, -r, 0.0},
                                {320, 175, 1250, -1.0, 0.0, 1.0}};
        for (int i = 0; i < n; ++i)
            molekul[i] = kinds[i % 3];
    }
    std::vector<std::string> lines() {
        files::stats_close();
        std::ifstream in(path("s.csv"));
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    // The top row of the Vsr bar in view-area coordinates (column 44, screen column 45) on the
    // page the last frame drew: upwards from its bottom edge at 320 to the panel's grey.
    static int vsr_bar_top() {
        const std::uint8_t* p = pc::page_pixels(drawn_page());
        int y = 321;
        while (y > 230 && p[y * pc::screen_w + 45] != 7) // view row y - 1 is screen row y
            --y;
        return y;
    }
};

struct csv_line {
    int run = 0, frame = 0, brm = 0, brmol = 0;
    double vsr = 0, ek = 0, t = 0;
};

csv_line parse_line(const std::string& l) {
    csv_line c;
    EXPECT_EQ(std::sscanf(l.c_str(), "%d,%d,%d,%d,%lf,%lf,%lf", &c.run, &c.frame, &c.brm, &c.brmol,
                          &c.vsr, &c.ek, &c.t),
              7)
        << l;
    return c;
}

// Two decimals cut, as the panel shows a value.
std::string cut2(double v) {
    char s[32];
    std::snprintf(s, sizeof s, "%.2f", std::trunc(v * 100.0) / 100.0);
    return s;
}

// Speed 3 sqrt(2) for every molecule with brzmol 30; Mr 16: the panel shows 4.24, 23.90 and
// 17.32, and the file holds the very doubles behind them.
TEST_F(stats_test, TheExampleFrameIsThePanelsNumbersExactly) {
    moving(30);
    brzmol = 30.0;
    Mr = 16;
    derive_masa();
    pr = 1;
    frame();
    const std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], "run,frame,brm,brmol,vsr,ek,t");
    const csv_line c = parse_line(l[1]);
    EXPECT_EQ(c.run, 1);
    EXPECT_EQ(c.frame, 1);
    EXPECT_EQ(c.brm, 30);
    EXPECT_EQ(c.brmol, 30);
    EXPECT_NEAR(c.vsr, 3.0 * std::sqrt(2.0), 1e-13);
    EXPECT_NEAR(c.ek, 9.0 * 16.0 / 6.023, 1e-12);
    EXPECT_NEAR(c.t, 18.0 * 16.0 / 16.62, 1e-12);
    EXPECT_EQ(cut2(c.vsr), "4.24");
    EXPECT_EQ(cut2(c.ek), "23.90");
    EXPECT_EQ(cut2(c.t), "17.32");
    // Read back, each is the double the panel showed.
    EXPECT_EQ(c.vsr, Vsr);
    EXPECT_EQ(c.ek, Ek * 1e23);
    EXPECT_EQ(c.t, T);
}

// Runs count from 1 with each run of the animation after the menu, frames from 1 within a run; a
// frame with the panel switched off has its line too.
TEST_F(stats_test, RunsAndFramesAreCounted) {
    moving(30);
    pr = -1;
    frame();
    frame();
    start_graphics();
    menu_read();
    brmol = 20;
    frame();
    const std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 4u);
    const int want[][4] = {{1, 1, 30, 30}, {1, 2, 30, 30}, {2, 1, 30, 20}};
    for (int n = 0; n < 3; ++n) {
        const csv_line c = parse_line(l[n + 1]);
        EXPECT_EQ(c.run, want[n][0]) << l[n + 1];
        EXPECT_EQ(c.frame, want[n][1]) << l[n + 1];
        EXPECT_EQ(c.brm, want[n][2]) << l[n + 1];
        EXPECT_EQ(c.brmol, want[n][3]) << l[n + 1];
    }
}

// The file's lines leave the panel's values and its references as they were: a frame with
// another brmol and the panel off takes no references, so the panel's next frame at twice the
// speed still compares with the old ones.
TEST_F(stats_test, TheLinesTouchNothingOfThePanel) {
    // References of this table: a panel with another brmol first.
    brzmol = 30.0;
    pr = 1;
    moving(31);
    frame();
    moving(30);
    frame();
    ASSERT_EQ(vsr_bar_top(), 270);
    const double vsr = Vsr, ek = Ek, t = T;

    moving(20);
    pr = -1;
    brzmol = 45.0;
    frame();
    EXPECT_EQ(Vsr, vsr);
    EXPECT_EQ(Ek, ek);
    EXPECT_EQ(T, t);

    moving(30);
    pr = 1;
    brzmol = 60.0;
    frame();
    EXPECT_EQ(vsr_bar_top(), 265);
    const std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 5u);
    EXPECT_NEAR(parse_line(l[3]).vsr, 4.5 * std::sqrt(2.0), 1e-13);
}

} // namespace
