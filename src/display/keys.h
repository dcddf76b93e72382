// SPDX-License-Identifier: MIT
// A display's keys on their way to the host, the same for every display: each is the PC's key
// (pc/keymap.h) with its shift and lock state, handed over as an event, but the screen's own key
// for full screen (F11, Alt+Enter), which the display keeps.
#pragma once

#include "display/display.h"
#include "pc/keymap.h"

namespace display {

// The key `n` places after `first`: letters, digits, keypad digits and function keys are numbered
// in runs, as the displays' own key numbers are.
constexpr pc::keycode keycode_after(pc::keycode first, int n) {
    return static_cast<pc::keycode>(static_cast<int>(first) + n);
}

// A key pressed on the display (`repeat`: the keyboard repeats a key held down): the full-screen
// key calls full_screen, once for a key held down, and goes no further (it neither reaches the
// program nor ends a pause); every other key goes to `take`.
inline void hand_key(const pc::native_key& key, bool repeat, void (*take)(const event& e),
                     void (*full_screen)()) {
    if (pc::full_screen_key(key)) {
        if (!repeat) full_screen();
        return;
    }
    take(event{event::key, key, repeat});
}

} // namespace display
