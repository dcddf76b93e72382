// SPDX-License-Identifier: MIT
// The animation loop: which molecules move in a frame, the keys it reacts to, and what outlives
// a run. Molecules far apart at one depth neither collide nor change order in the depth sort, so
// each frame moves a molecule of velocity (1, 0, 0) by exactly one unit: its x counts frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "fixture.h"
#include "host/keyscript.h"
#include "host/runtime.h"
#include "model/model.h"
#include "pc/clib.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "program/animation.h"
#include "render/render.h"
#include "state/state.h"

namespace {

// Whole key words (scan code * 256 + character code), as the queue holds them.
constexpr std::uint16_t word_esc = 0x011B;
constexpr std::uint16_t word_d = 0x2064;
constexpr std::uint16_t word_a = 0x1E61;

class animation_test : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_program();
        derive_masa();
        brzmol = 1.0;
        int driver = pc::VGA;
        int mode = pc::VGAMED;
        pc::initgraph(&driver, &mode, ".");
        pc::settextstyle(pc::SMALL_FONT, pc::HORIZ_DIR, 4);
        host::serve();
    }

    // n live molecules, wanted count `wanted`, spread along x at mid-height and mid-depth, each
    // moving one unit a step to the right; y tells them apart.
    static void table(int n, int wanted) {
        brm = static_cast<std::int16_t>(n);
        brmol = static_cast<std::int16_t>(wanted);
        for (int i = 0; i < n; ++i)
            molekul[i] = molrec{4000.0 + 800.0 * i, 4000.0 + i, 1250.0, 1.0, 0.0, 0.0};
    }

    static void keys(std::initializer_list<std::uint16_t> words) {
        for (std::uint16_t w : words)
            pc::push_key(w);
    }

    // How far the molecule with this y has moved since table() put it down.
    static double moved(int id) {
        for (int i = 0; i < brm; ++i)
            if (molekul[i].y == 4000.0 + id) return molekul[i].x - (4000.0 + 800.0 * id);
        ADD_FAILURE() << "molecule " << id << " is gone";
        return -1.0;
    }
};

// The keys of a run come from a key script, whose waits are frames that find no key.
TEST_F(animation_test, KeysOfARun) {
    struct row {
        const char* script;
        int frames;
        int pr_after;
    };
    const row rows[] = {
        {"esc", 1, 1},
        {"d esc", 2, -1},
        {"D esc", 2, -1},
        {"d d esc", 3, 1},
        {"a esc", 2, 1},
        // One code switches the panel once, however many frames follow without a key.
        {"d wait 3 esc", 5, -1},
        {"wait 2 d wait 2 esc", 6, -1},
        // getch answers 0 for F10 and keeps its scan code 68 for its next call, which comes only
        // when the next key waits: then the panel switches, as for D.
        {"f10 esc", 3, -1},
        {"f10 wait 3 esc", 6, -1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.script);
        std::vector<host::script_step> steps;
        host::script_error error;
        ASSERT_TRUE(host::parse_script(r.script, steps, error)) << error.word;
        pc::reset_keyboard();
        host::use_script(steps);
        table(2, 2);
        pr = 1;
        const int page = drawn_page();
        simulacija();
        // Every frame is drawn, the one Esc is read in too.
        EXPECT_EQ(drawn_page(), (page + r.frames) % 2);
        EXPECT_EQ(moved(0), r.frames);
        EXPECT_EQ(moved(1), r.frames);
        EXPECT_EQ(pr, r.pr_after);
        EXPECT_EQ(pc::getactivepage(), 0);
        EXPECT_EQ(pc::getvisualpage(), 0);
        EXPECT_EQ(brm, 2);
    }
}

TEST_F(animation_test, PanelFollowsTheSwitchFrameByFrame) {
    table(2, 2);
    keys({word_d, word_esc});
    simulacija();
    // The first frame was drawn with the panel, the second, on the other page, without.
    const int last = drawn_page();
    EXPECT_EQ(pc::page_pixels(last)[300 * pc::screen_w + 13], 0);
    EXPECT_EQ(pc::page_pixels(1 - last)[300 * pc::screen_w + 13], 7);
}

// Every pair i < j of the wanted molecules is tested: a touching pair whose velocities cancel
// comes to rest, wherever it stands in the table.
TEST_F(animation_test, EveryPairOfTheWantedMoleculesIsTested) {
    struct row {
        int a, b;
    };
    for (const row& r : {row{0, 1}, row{0, 2}, row{1, 2}}) {
        SCOPED_TRACE(::testing::Message() << r.a << "," << r.b);
        pc::reset_keyboard();
        table(3, 3);
        // b sits 60 units right of a, coming towards it.
        molekul[r.b].x = molekul[r.a].x + 60.0;
        molekul[r.b].vx = -1.0;
        keys({word_esc});
        simulacija();
        int resting = 0;
        for (int i = 0; i < 3; ++i) {
            const molrec& m = molekul[i];
            if (m.vx == 0.0 && m.vy == 0.0 && m.vz == 0.0) ++resting;
        }
        EXPECT_EQ(resting, 2);
        const int other = 3 - r.a - r.b;
        EXPECT_EQ(moved(other), 1.0);
    }
}

TEST_F(animation_test, SecondRunContinuesTheFirst) {
    table(3, 3);
    keys({word_esc});
    simulacija();
    const int page = drawn_page();
    // Raised in between: the second run adds two molecules to the three it finds.
    brmol = 5;
    keys({word_esc});
    simulacija();
    EXPECT_EQ(brm, 5);
    for (int id = 0; id < 3; ++id)
        EXPECT_EQ(moved(id), 2.0);
    // The page alternation carries on across the runs.
    EXPECT_EQ(drawn_page(), 1 - page);
}

// With brmol lowered below brm, nothing is injected and only the first brmol records move;
// the depth sort, over all brm records, can bring the others into that range.
TEST_F(animation_test, LoweredBrmolMovesOnlyTheFirstRecords) {
    table(4, 2);
    molekul[3].z = 500.0; // deeper than all: sorted to the front after the first frame
    const molrec beyond = molekul[4];
    keys({word_a, word_esc});
    simulacija();
    EXPECT_EQ(brm, 4);
    EXPECT_EQ(moved(0), 2.0);
    EXPECT_EQ(moved(1), 1.0); // index 2 in the second frame
    EXPECT_EQ(moved(2), 0.0);
    EXPECT_EQ(moved(3), 1.0); // index 0 in the second frame
    EXPECT_EQ(molekul[4].x, beyond.x);
    EXPECT_EQ(molekul[4].z, beyond.z);
}

// A record beyond brmol is no partner in the pair loop, even when it touches a wanted one.
TEST_F(animation_test, RecordsBeyondBrmolAreNotTested) {
    table(3, 2);
    molekul[2].x = molekul[0].x + 60.0;
    molekul[2].vx = -1.0;
    keys({word_esc});
    simulacija();
    EXPECT_EQ(moved(0), 1.0);
    EXPECT_EQ(molekul[2].vx, -1.0);
    EXPECT_EQ(molekul[2].x, molekul[0].x - 1.0 + 60.0);
}

// What each frame of a run showed, seen at its look at the keyboard.
struct seen_frame {
    int marked;
    molrec m; // the marked record, when there is one
    int yellow;
    std::vector<std::uint8_t> pixels;
};
std::vector<seen_frame> seen;

// The runtime's look, with every frame's state kept first.
void see_frame(pc::look_kind kind) {
    host::runtime_machine().look(kind);
    if (kind != pc::look_kind::frame) return;
    seen_frame f{
        marked_molecule, marked_molecule >= 0 ? molekul[marked_molecule] : molrec{}, 0, {}};
    const std::uint8_t* p = pc::page_pixels(drawn_page());
    f.pixels.assign(p, p + pc::screen_w * pc::screen_h);
    for (std::uint8_t c : f.pixels)
        f.yellow += c == 14;
    seen.push_back(std::move(f));
}

// Where a frame draws the centre of a molecule, in screen pixels: the window at depth z, from
// kx z / zmax to xmax - kx z / zmax, stretched onto 640 columns (and likewise the rows), in the
// view area, which begins at screen (1, 1).
int centre_x(const molrec& m) {
    const int kx = xmax / 2 - 320; // a whole number, as the program divides
    const double left = kx * m.z / zmax;
    return 1 + static_cast<int>((m.x - left) * 640.0 / (xmax - 2.0 * left));
}
int centre_y(const molrec& m) {
    const int ky = ymax / 2 - 175;
    const double top = ky * m.z / zmax;
    return 1 + static_cast<int>((m.y - top) * 350.0 / (ymax - 2.0 * top));
}

// t marks the molecule in the middle of the view, which then travels towards the far plane and
// leaves through it in frame 191. Meanwhile the depth sort moves it down past three resting
// molecules and up when a faster one overtakes it, and three others leave (two of them from
// below it in the table) and are replaced; none comes near it, so it moves in a straight line and
// is known by its place: x = 8000 + 2.5 n, z = 1900 - 10 n after frame n. Its path stays when it
// has gone, until t marks another; t again ends that one.
TEST_F(animation_test, TFollowsOneMoleculeThroughTheSortAndTheEscapesOfOthers) {
    brzmol = 10.0;
    brm = brmol = 7;
    pr = -1;
    molekul[0] = molrec{8000.0, 4350.0, 1900.0, 0.25, 0.0, -1.0}; // the one to follow
    molekul[1] = molrec{8300.0, 4350.0, 1990.0, 0.0, 0.0, -2.0};  // overtakes, leaves at 100
    molekul[2] = molrec{6000.0, 4350.0, 1500.0, 0.0, 0.0, 0.0};   // passed at frame 40
    molekul[3] = molrec{10000.0, 4350.0, 1000.0, 0.0, 0.0, 0.0};  // 90
    molekul[4] = molrec{8000.0, 2350.0, 500.0, 0.0, 0.0, 0.0};    // 140
    molekul[5] = molrec{400.0, 4350.0, 100.0, -1.0, 0.0, 0.0};    // leaves at the left, frame 15
    molekul[6] = molrec{8100.0, 4350.0, 2400.0, 0.0, 0.0, 1.0};   // leaves at the front, 11
    std::vector<host::script_step> steps;
    host::script_error error;
    ASSERT_TRUE(host::parse_script("t wait 199 t wait 5 t wait 5 esc", steps, error));
    host::use_script(steps);
    pc::srand(5);
    seen.clear();
    pc::machine seeing = host::runtime_machine();
    seeing.look = see_frame;
    pc::install(seeing);
    simulacija();
    host::serve();
    ASSERT_EQ(seen.size(), 213u);

    EXPECT_EQ(seen[0].marked, -1);
    EXPECT_EQ(seen[0].yellow, 0);
    int rises = 0, falls = 0;
    for (int n = 2; n <= 190; ++n) {
        SCOPED_TRACE(::testing::Message() << "frame " << n);
        const seen_frame& f = seen[static_cast<std::size_t>(n - 1)];
        ASSERT_GE(f.marked, 0);
        const molrec want{8000.0 + 2.5 * n, 4350.0, 1900.0 - 10.0 * n, 0.25, 0.0, -1.0};
        ASSERT_TRUE(same_bits(&f.m, &want)) << f.m.x << " " << f.m.z;
        // The path's newest point, over everything, at the centre of the body.
        ASSERT_EQ(
            f.pixels[static_cast<std::size_t>(centre_y(want) * pc::screen_w + centre_x(want))], 14);
        const int before = seen[static_cast<std::size_t>(n - 2)].marked;
        if (n > 2) {
            rises += f.marked > before;
            falls += f.marked < before;
        }
    }
    EXPECT_GE(rises, 1);
    EXPECT_GE(falls, 4);
    // Gone in frame 191: the path stays as it was, with no body and nothing marked.
    const molrec last{8000.0 + 2.5 * 190, 4350.0, 0.0, 0.0, 0.0, 0.0};
    const std::size_t last_point =
        static_cast<std::size_t>(centre_y(last) * pc::screen_w + centre_x(last));
    for (int n = 191; n <= 201; ++n) {
        SCOPED_TRACE(::testing::Message() << "frame " << n);
        const seen_frame& f = seen[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(f.marked, -1);
        EXPECT_EQ(f.pixels[last_point], 14);
        if (n > 191) {
            EXPECT_EQ(f.yellow, seen[190].yellow);
        }
    }
    // t in frame 201 marks another and erases the old path; t in frame 207 ends it.
    EXPECT_GE(seen[201].marked, 0);
    EXPECT_NE(seen[201].pixels[last_point], 14);
    for (std::size_t n = 207; n < seen.size(); ++n) {
        EXPECT_EQ(seen[n].marked, -1);
        EXPECT_EQ(seen[n].yellow, 0);
    }
}

// The pair loop's answers are provsud's: frames of crowded runs, with escapes and collisions in
// most frames, leave the table as frames worked out pair by pair with provsud and sorted by depth
// as the drawing sorts do.
TEST_F(animation_test, PairLoopAnswersAsProvsud) {
    struct row {
        int w, h, poz;
    };
    for (const row& r : {row{641, 351, 1}, row{641, 351, 0}, row{2000, 1000, 3}}) {
        SCOPED_TRACE(::testing::Message() << r.w << " x " << r.h << " poz " << r.poz);
        xmax = static_cast<std::int16_t>(r.w);
        ymax = static_cast<std::int16_t>(r.h);
        poz = static_cast<std::int16_t>(r.poz);
        brzmol = 30.0;
        brm = 0;
        brmol = 100;
        pc::srand(5);
        rnd();
        std::vector<molrec> start(molekul, molekul + brm);

        constexpr long frames = 200;
        pc::srand(9);
        std::vector<host::script_step> steps(2);
        steps[0].kind = host::script_step::wait;
        steps[0].count = frames - 1;
        steps[1].kind = host::script_step::key;
        steps[1].word = word_esc;
        host::use_script(steps);
        simulacija();
        const std::vector<molrec> run(molekul, molekul + brm);

        std::copy(start.begin(), start.end(), molekul);
        brm = static_cast<std::int16_t>(start.size());
        pc::srand(9);
        for (long f = 0; f < frames; ++f)
            reference_frame();
        ASSERT_EQ(static_cast<std::size_t>(brm), run.size());
        EXPECT_EQ(std::memcmp(molekul, run.data(), run.size() * sizeof(molrec)), 0);
    }
}

// A run tops the table up before its first frame: the first run after program start fills it.
TEST_F(animation_test, FirstRunFillsTheTable) {
    brmol = 5;
    keys({word_esc});
    simulacija();
    EXPECT_EQ(brm, 5);
}

} // namespace
