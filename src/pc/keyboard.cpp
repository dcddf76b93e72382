// SPDX-License-Identifier: MIT
#include "pc/keyboard.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "pc/machine.h"

namespace pc {

namespace {

// Before the host installs itself: nothing types, and the clock is the C library's.
void no_look(look_kind) {}
key_answer no_key(look_kind) { return {key_answer::none_will_come, 0}; }
void no_pause(bool) {}
std::int64_t c_clock_s() { return static_cast<std::int64_t>(std::time(nullptr)); }

machine below = {no_look, no_key, no_pause, c_clock_s};

// The BIOS keeps its keys in a ring of 16 words, one always free: 15 keys, and a key typed into a
// full buffer is lost.
constexpr int ring_size = 16;

struct ring {
    std::uint16_t words[ring_size] = {};
    int head = 0; // next to take
    int tail = 0; // next free
};
ring queue;

// getch's second half of a key without a character code: its scan code, or -1.
int kept_scan = -1;

// Pause has been pressed and no key since.
bool paused = false;

bool queue_empty() { return queue.head == queue.tail; }

std::uint16_t take() {
    const std::uint16_t w = queue.words[queue.head];
    queue.head = (queue.head + 1) % ring_size;
    return w;
}

// The machine's answer, a key or Pause, taken as the keyboard takes a key press; false for none.
bool press(const key_answer& a) {
    switch (a.kind) {
        case key_answer::key:
            push_key(a.word);
            return true;
        case key_answer::pause:
            press_pause();
            return true;
        case key_answer::none_now:
        case key_answer::none_will_come:
            break;
    }
    return false;
}

// A read that waits, or a pause, that no key will ever end: the program cannot go on, and is
// ended rather than left hanging.
[[noreturn]] void no_key_to_come() {
    std::fputs("brownian: the keyboard was read with no key waiting and none to come\n", stderr);
    std::exit(1);
}

// The Pause key's stand-still: the screen keeps its picture and the program waits here until a
// key press ends the pause. The machine goes on typing meanwhile, as a typist would: its waits
// let frames of time go by with nothing moving, and so does Pause pressed again, which ends it.
void hold() {
    below.paused(true);
    while (paused) {
        const key_answer a = below.next_key(look_kind::held);
        if (a.kind == key_answer::none_will_come) no_key_to_come();
        press(a);
        if (a.kind != key_answer::key) below.look(look_kind::held);
    }
    below.paused(false);
}

// A look that does not wait: one animation frame. True when a key is waiting.
bool look() {
    below.look(look_kind::frame);
    for (;;) {
        if (paused) {
            hold();
            continue;
        }
        if (!queue_empty()) return true;
        if (!press(below.next_key(look_kind::frame))) return false;
    }
}

// Waits for a key and takes it.
std::uint16_t read_key() {
    for (;;) {
        below.look(look_kind::read);
        if (paused) {
            hold();
            continue;
        }
        if (!queue_empty()) return take();
        const key_answer a = below.next_key(look_kind::read);
        if (a.kind == key_answer::none_will_come) no_key_to_come();
        press(a);
    }
}

} // namespace

void install(const machine& m) { below = m; }

const machine& installed() { return below; }
int bioskey(int cmd) {
    switch (cmd) {
        case 0:
            return read_key();
        case 1:
            return look() ? queue.words[queue.head] : 0;
        default:
            return 0; // shift state: the program never asks, and no shift key is held
    }
}

void intr(int intno, regpack* regs) {
    if (intno != 0x16) return;
    switch (regs->ax >> 8) {
        case 0x00:
            regs->ax = read_key();
            break;
        case 0x01:
            if (look()) {
                regs->ax = queue.words[queue.head];
                regs->flags = static_cast<std::uint16_t>(regs->flags & ~zero_flag);
            } else {
                regs->flags = static_cast<std::uint16_t>(regs->flags | zero_flag);
            }
            break;
        default:
            break;
    }
}

int getch() {
    if (kept_scan >= 0) {
        const int scan = kept_scan;
        kept_scan = -1;
        return scan;
    }
    const std::uint16_t w = read_key();
    const int ch = w & 0xFF;
    if (ch == 0) kept_scan = w >> 8;
    return ch;
}

void push_key(std::uint16_t word) {
    if (paused) {
        paused = false;
        return;
    }
    if (word == 0) return;
    const int next = (queue.tail + 1) % ring_size;
    if (next == queue.head) return;
    queue.words[queue.tail] = word;
    queue.tail = next;
}

void press_pause() { paused = !paused; }

bool key_waiting() { return !queue_empty(); }

void reset_keyboard() {
    queue = ring{};
    kept_scan = -1;
    paused = false;
}

} // namespace pc
