#include "platform/keyboard.h"

#include "platform/keyscript.h"
#include "platform/runtime.h"

namespace pc {

namespace {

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

// The Pause key's stand-still: the screen keeps its picture and the program waits here until a
// key press ends the pause. The key script goes on meanwhile, as a typist would: its waits let
// frames of time go by with nothing moving.
void hold() {
    show_paused(true);
    while (paused) {
        switch (script_next(false)) {
            case script_answer::key:
                break; // it ended the pause
            case script_answer::no_key:
                look_frame();
                break;
            case script_answer::ended:
                keys_ran_out(true);
                attend(-1);
                break;
        }
    }
    show_paused(false);
}

// A look that does not wait: one animation frame. True when a key is waiting.
bool look() {
    look_frame();
    for (;;) {
        if (paused) {
            hold();
            continue;
        }
        if (!queue_empty()) return true;
        switch (script_next(false)) {
            case script_answer::key:
                break;
            case script_answer::no_key:
                if (!paused) return false;
                break;
            case script_answer::ended:
                keys_ran_out(false);
                return false;
        }
    }
}

// Waits for a key and takes it.
std::uint16_t read_key() {
    for (;;) {
        attend(0);
        if (paused) {
            hold();
            continue;
        }
        if (!queue_empty()) return take();
        // Besides a key, the script may have pressed Pause.
        if (script_next(true) != script_answer::ended) continue;
        keys_ran_out(true);
        attend(-1);
    }
}

} // namespace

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

void reset_keyboard() {
    queue = ring{};
    kept_scan = -1;
    paused = false;
}

} // namespace pc
