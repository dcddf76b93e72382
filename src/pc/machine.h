// SPDX-License-Identifier: MIT
// The machine the emulated PC runs on, as the PC sees it from above: where keys come from when
// the keyboard's queue is empty, what happens at each look at the keyboard, and the clock. The
// host fills one in and installs it at start; the PC calls nothing else outside itself.
//
// The words the comments of the PC and the host use for the keyboard:
//   key word   a key as the BIOS hands it out, scan code * 256 + character code (pc/keys.h names
//              the codes the program tests, each half by name)
//   queue      the BIOS keyboard's key words not yet read, at most 15
//   look       the program asks the keyboard something: function 01h (is a key waiting?) once an
//              animation frame, or one turn of a read that waits
//   read       a read that waits for a key: function 00h, bioskey(0), getch; it looks again and
//              again until a key comes
//   pause      the Pause key's stand-still: the program holds at its next look until a key press
//   held       a look while the pause holds the program: a frame of time goes by, nothing is read
//   typed      a key the machine hands the keyboard when asked: the machine pulls it from its own
//              source (a key script, a display's events) only then; the source "types" it
//   none now   the machine's answer when it has no key for this look; one may come later
//   none will come  its answer when nothing is left that could type a key (the key script has
//              run out and no display is there to type)
#pragma once

#include <cstdint>

namespace pc {

// What a look at the keyboard is.
enum class look_kind : std::uint8_t {
    frame, // function 01h: the program looks without waiting, once an animation frame
    held,  // a frame of time that goes by while the Pause key holds the program
    read,  // one turn of a read that waits for a key (function 00h, bioskey(0), getch)
};

// The machine's answer when the keyboard asks it for the next key.
struct key_answer {
    enum kind_t : std::uint8_t {
        key,            // a key was pressed: `word`, as function 00h hands it out (0 for a key it
                        // does not hand out, which still ends a pause)
        pause,          // the Pause key was pressed
        none_now,       // no key for this look; for a read that waits, ask again after a look
        none_will_come, // none now and none ever: nothing is left to type a key
    } kind = none_now;
    std::uint16_t word = 0;
};

struct machine {
    // Each look at the keyboard, before it is answered: the machine keeps its pace, shows the
    // screen and takes its own events.
    void (*look)(look_kind kind);
    // The queue is empty, or the keyboard stands still after Pause: the next key, for a look of
    // this kind. For a read that waits and while paused, the machine may wait for a key of its
    // own before it answers none_now; for a frame it never waits.
    key_answer (*next_key)(look_kind kind);
    // The keyboard stands still (Pause, `on`) or goes on again.
    void (*paused)(bool on);
    // The calendar time in seconds, which the C library's seed is taken from.
    std::int64_t (*clock_s)();
};

// The host, once at start (tests: before they run the program). Until then the PC runs on a
// machine that types nothing and whose clock is the C library's.
void install(const machine& m);
const machine& installed();

} // namespace pc
