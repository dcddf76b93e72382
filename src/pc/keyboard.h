// SPDX-License-Identifier: MIT
// The BIOS keyboard: a queue of key words (scan code * 256 + character code), read by the program
// through service 16h and the C library. When it is empty the keyboard asks the machine below
// (pc/machine.h) for the next key; nothing outside the PC puts keys in.
#pragma once

#include <cstdint>

namespace pc {

// Register block for intr(); only what service 16h uses.
struct regpack {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
    std::uint16_t flags = 0;
};
inline constexpr std::uint16_t zero_flag = 0x40;

// bioskey(0): waits for a key and answers its word.
int bioskey(int cmd);
// intr(0x16, r) with r.ax = 0x0100: is a key waiting? Sets the zero flag in r.flags when none is;
// the key stays queued. Each call is one look of the animation, once per frame: the window
// presents and keeps its pace here.
void intr(int intno, regpack* regs);
// Waits; answers the next key's character code. A key without one answers 0 and keeps its scan
// code for the next getch call (the queue knows nothing of that kept code).
int getch();

// A key was pressed that function 00h hands out as `word` (0 for a key it does not hand out). Its
// word goes to the end of the queue (dropped when full, and 0 never goes in); while the keyboard
// is paused the key ends the pause instead and is lost. The keyboard does this with each key the
// machine answers; tests feed the queue so.
void push_key(std::uint16_t word);
// The Pause key was pressed. The program stands still at its next look at the keyboard or read
// of it, whatever it was doing, with the queue left as it is, until the next key press, which is
// lost. Pause pressed again is that next key. As push_key: the machine's answer, or a test.
void press_pause();
// Whether a key waits in the queue: the machine below, at a look of a read, tells a read that will
// take a key found waiting (the animation's getch) from one that waits.
bool key_waiting();
// Empties the queue and the kept getch code and ends a pause (start of a run, tests).
void reset_keyboard();

} // namespace pc
