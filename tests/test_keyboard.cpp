// SPDX-License-Identifier: MIT
// The keyboard: its queue, the reads and looks of service 16h, getch with its kept scan code,
// and the Pause key.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "host/keyscript.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

namespace {

using fixtures::look;
using fixtures::parsed;
using keyboard_test = fixtures::keyboard_fixture;
using pause_test = fixtures::keyboard_fixture;

TEST_F(keyboard_test, QueueIsFirstInFirstOutAndHoldsFifteenKeys) {
    for (int n = 1; n <= 20; ++n)
        pc::push_key(static_cast<std::uint16_t>(0x1E00 + n));
    std::uint16_t w = 0;
    ASSERT_TRUE(look(&w));
    EXPECT_EQ(w, 0x1E01);
    EXPECT_EQ(pc::bioskey(1), 0x1E01); // looking takes nothing
    for (int n = 1; n <= 15; ++n)
        EXPECT_EQ(pc::bioskey(0), 0x1E00 + n);
    EXPECT_FALSE(look());
    EXPECT_EQ(pc::bioskey(1), 0);

    pc::push_key(0x011B);
    pc::reset_keyboard();
    EXPECT_FALSE(look());
}

TEST_F(keyboard_test, GetchHandsAKeyWithoutCharacterAsZeroThenItsScanCode) {
    pc::push_key(0x4400); // F10
    pc::push_key(0x1E61); // a
    std::uint16_t w = 0;
    ASSERT_TRUE(look(&w));
    EXPECT_EQ(w, 0x4400);
    EXPECT_EQ(pc::getch(), 0);
    // The kept scan code is not in the queue: the look sees the next key.
    ASSERT_TRUE(look(&w));
    EXPECT_EQ(w, 0x1E61);
    EXPECT_EQ(pc::getch(), 0x44);
    EXPECT_EQ(pc::getch(), 'a');
    EXPECT_FALSE(look());

    // A look with only a kept code finds nothing, and getch answers it without reading.
    pc::push_key(0x3B00); // F1
    EXPECT_EQ(pc::getch(), 0);
    EXPECT_FALSE(look());
    EXPECT_EQ(pc::getch(), 0x3B);

    // bioskey knows nothing of the kept code either.
    pc::push_key(0x5000); // Down
    pc::push_key(0x3062); // b
    EXPECT_EQ(pc::getch(), 0);
    EXPECT_EQ(pc::bioskey(0), 0x3062);
    EXPECT_EQ(pc::getch(), 0x50);

    pc::regpack r;
    r.ax = 0x0000;
    pc::push_key(0x1C0D);
    pc::intr(0x16, &r);
    EXPECT_EQ(r.ax, 0x1C0D);
    EXPECT_FALSE(look());
}

TEST_F(keyboard_test, BlockingReadWithNothingToReadIsFatal) {
    EXPECT_EXIT(pc::getch(), ::testing::ExitedWithCode(1), "no key waiting");
}

// Pause stands still at a look or a read, leaves the queue alone and loses the key that ends it.
TEST_F(pause_test, TheKeyAfterPauseIsLostAndTheQueueKept) {
    struct row {
        const char* typed_before; // keys in the queue when Pause is pressed
        const char* script;       // what comes after (pause: the script presses it)
        bool look;                // the animation's looks, or else blocking reads
        const char* arrives;      // the keys the program gets, in order
    };
    // In "pause pause y" Pause again is the key that ends it.
    const row rows[] = {
        {"", "pause x y", false, "y"},       {"", "pause wait 5 x y", false, "y"},
        {"", "pause pause y", false, "y"},   {"", "pause x y", true, "y"},
        {"", "pause wait 3 x y", true, "y"}, {"a", "x y", false, "ay"},
        {"ab", "wait 3 x y", true, "ab"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.script);
        pc::reset_keyboard();
        for (const char* c = r.typed_before; *c; ++c)
            pc::push_key(static_cast<std::uint16_t>(0x1E00 | *c));
        if (r.typed_before[0]) pc::press_pause();
        host::use_script(parsed(r.script));
        std::string got;
        for (std::size_t n = 0; n < std::strlen(r.arrives); ++n) {
            if (r.look) {
                EXPECT_TRUE(look());
            }
            got += static_cast<char>(pc::getch());
        }
        EXPECT_EQ(got, r.arrives);
    }
}

// A key that waits is not taken while paused: the script's quit comes first.
TEST_F(pause_test, NothingIsTakenWhilePaused) {
    for (bool reading : {false, true}) {
        SCOPED_TRACE(reading ? "read" : "look");
        EXPECT_EXIT(
            {
                pc::push_key(0x1E61);
                pc::press_pause();
                host::use_script(parsed("quit"));
                if (reading) pc::getch();
                if (!reading) look();
                std::exit(3);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// With nothing left to end it and no display to type on, a pause ends the program: no hang.
TEST_F(pause_test, WithNoKeyToComeItIsAnErrorNotAHang) {
    host::use_script(parsed("pause"));
    EXPECT_EXIT(pc::getch(), ::testing::ExitedWithCode(1), "no key waiting");
}

// The keyboard asks the machine below only when its queue is empty, and takes each answer the one
// way: a key or Pause is pressed; none now ends a look and makes a read look again; none will come
// ends a read that waits.
namespace pull {
std::vector<pc::key_answer> answers; // what the machine answers, in order
std::size_t asked = 0;
int looks = 0;
void count_look(pc::look_kind) { ++looks; }
pc::key_answer next(pc::look_kind) {
    if (asked < answers.size()) return answers[asked++];
    return {pc::key_answer::none_will_come, 0};
}
void no_pause(bool) {}
std::int64_t no_clock() { return 0; }
} // namespace pull

TEST_F(keyboard_test, TheKeyboardPullsOnlyWhenItsQueueIsEmpty) {
    using pc::key_answer;
    const pc::machine before = pc::installed();
    pc::install({pull::count_look, pull::next, pull::no_pause, pull::no_clock});
    pull::answers = {{key_answer::none_now, 0}, {key_answer::key, 0x1E61},
                     {key_answer::none_now, 0}, {key_answer::none_now, 0},
                     {key_answer::key, 0},      {key_answer::key, 0x3062},
                     {key_answer::pause, 0},    {key_answer::none_now, 0},
                     {key_answer::key, 0x2D78}, {key_answer::key, 0x1579}};
    pull::asked = 0;
    pull::looks = 0;
    EXPECT_FALSE(look()); // none now: one look, one question
    EXPECT_EQ(pull::asked, 1u);
    ASSERT_TRUE(look());
    ASSERT_TRUE(look()); // the a still waits: nothing asked
    EXPECT_EQ(pull::asked, 2u);
    EXPECT_EQ(pc::getch(), 'a');
    // A read that waits looks again after each none now; a key of no word goes nowhere.
    pull::looks = 0;
    EXPECT_EQ(pc::getch(), 'b');
    EXPECT_EQ(pull::asked, 6u);
    EXPECT_EQ(pull::looks, 5); // one before each question and one before the b is taken
    // Pause holds until the x, which is lost.
    EXPECT_EQ(pc::getch(), 'y');
    EXPECT_EQ(pull::asked, 10u);
    EXPECT_FALSE(look()); // none will come: a look finds no key
    EXPECT_EXIT(pc::getch(), ::testing::ExitedWithCode(1), "none to come");
    pc::install(before);
}

} // namespace
