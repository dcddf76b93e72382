// The animation loop: which molecules move in a frame, the keys it reacts to, and what outlives
// a run. Molecules far apart at one depth neither collide nor change order in the depth sort, so
// each frame moves a molecule of velocity (1, 0, 0) by exactly one unit: its x counts frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "host/keyscript.h"
#include "host/runtime.h"
#include "model/animation.h"
#include "model/state.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "render/render.h"

namespace {

constexpr std::uint16_t key_esc = 0x011B;
constexpr std::uint16_t key_d = 0x2064;
constexpr std::uint16_t key_a = 0x1E61;

class animation_test : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_state();
        derive_masa();
        brzmol = 1.0;
        int driver = pc::VGA;
        int mode = pc::VGAMED;
        pc::initgraph(&driver, &mode, ".");
        pc::settextstyle(pc::SMALL_FONT, pc::HORIZ_DIR, 4);
        host::serve();
        pc::reset_keyboard();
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
    keys({key_d, key_esc});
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
        keys({key_esc});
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
    keys({key_esc});
    simulacija();
    const int page = drawn_page();
    // Raised in between: the second run adds two molecules to the three it finds.
    brmol = 5;
    keys({key_esc});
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
    keys({key_a, key_esc});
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
    keys({key_esc});
    simulacija();
    EXPECT_EQ(moved(0), 1.0);
    EXPECT_EQ(molekul[2].vx, -1.0);
    EXPECT_EQ(molekul[2].x, molekul[0].x - 1.0 + 60.0);
}

// A run tops the table up before its first frame: the first run after program start fills it.
TEST_F(animation_test, FirstRunFillsTheTable) {
    brmol = 5;
    keys({key_esc});
    simulacija();
    EXPECT_EQ(brm, 5);
}

} // namespace
