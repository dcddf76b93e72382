// The machine the emulated PC runs on, as the PC sees it from above: where keys come from when
// the keyboard's queue is empty, what happens at each look at the keyboard, and the clock. The
// host fills one in and installs it at start; the PC calls nothing else outside itself.
#pragma once

#include <cstdint>

namespace pc {

// What a look at the keyboard is.
enum class look_kind : std::uint8_t {
    frame, // function 01h: the program looks without waiting, once an animation frame
    held,  // a frame of time that goes by while the Pause key holds the program
    read,  // one turn of a read that waits for a key (function 00h, bioskey(0), getch)
};

// What the machine did when asked for keys.
enum class typed : std::uint8_t {
    key,       // it pressed a key (push_key) or Pause (press_pause)
    no_key,    // none for this look
    none_left, // none now or later: nothing more will come from where it types
};

struct machine {
    // Each look at the keyboard, before it is answered: the machine keeps its pace, shows the
    // screen and takes its own events (which may press keys).
    void (*look)(look_kind kind);
    // The queue is empty, or the keyboard stands still after Pause: the machine may press the
    // next key. `blocking`: for a read that waits, which a machine's own wait must not outlast.
    typed (*type)(bool blocking);
    // type answered none_left: for a read that waits (`blocking`) the machine waits for a key
    // of its own and ends the program when none can come; for a look that does not wait it
    // ends the program if it never has keys of its own.
    void (*idle)(bool blocking);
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
