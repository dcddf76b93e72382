// SPDX-License-Identifier: MIT
// The seam between the host and the machine it shows the screen on. A display is one .cpp file
// that fills this struct: it shows frames, hands its native events over and keeps time. The core
// owns the pages, the palette, the key queue and the pace, and decides what every key means but
// the display's own (full screen, size); a display looks the page's palette indices up in its
// own pixels, at its own size. A function a display does not need stays null.
#pragma once

#include <cstdint>
#include <string>

#include "pc/graphics.h"
#include "pc/keymap.h"

namespace display {

// What the command line asks of a display.
struct setup {
    int scale = 1; // the window starts at scale x 640 by scale x 480
    bool fullscreen = false;
    int frames_per_s = 70; // 0: as fast as possible, nothing holds a frame back
};

// The rows of a frame that differ from the frame presented before it: row[y] for each page row
// whose palette indices or colours are not the same, first and last the first and the last of
// them (every row for the first frame). The runtime finds them once a frame, for every display
// and the film.
struct changed_rows {
    bool row[pc::screen_h] = {};
    int first = 0;
    int last = pc::screen_h - 1;
};

// One native event, as a display hands it over.
struct event {
    enum kind_t : std::uint8_t { key, closed } kind = key;
    pc::native_key key_press; // key: the key and its shift and lock state
    bool repeat = false;      // key: the keyboard repeats a key held down
};

struct backend {
    // Opens the display; on a fault answers false with one line in `error`.
    bool (*open)(const setup& wanted, std::string& error);
    // Closes it; called once, by the program's one exit path.
    void (*close)();
    // Shows a frame: screen_w x screen_h palette indices, row by row (the low 4 bits count), the
    // 16 colours they show as, and the rows that changed since the frame before. Called only
    // when the picture has changed. `page` is the runtime's picture and stays as it is until the
    // next present or close: a display that draws again (exposed, resized) draws it from there,
    // and keeps no copy of its own.
    void (*present)(const std::uint8_t* page, const pc::rgb* palette, const changed_rows& changed);
    // Hands each native event, in order, to `take`. Waits up to wait_ms for the first event; 0
    // does not wait, -1 waits until one comes.
    void (*pump)(int wait_ms, void (*take)(const event& e));
    // Milliseconds from an arbitrary start; sleep_ms waits on the same clock. Both required.
    std::uint64_t (*ticks_ms)();
    void (*sleep_ms)(std::uint32_t ms);
    void (*set_title)(const char* title);
    // Called from another thread (never a signal handler): ends a pump that waits.
    void (*wake)();
    // False for a display on which no key is ever typed: when the key script has run out, the
    // program has nothing more to do and ends.
    bool types;
    // Says the screen's text to the person in front of it (a screen reader's live region), a
    // block each time it is due (files/describe.h).
    void (*say)(const char* text) = nullptr;
};

// SDL2: a resizable window showing the screen at 4:3.
extern const backend window;
// No window: keys come from the key script only, and sleeping only moves a clock on.
extern const backend headless;
// The web page (its build only): the screen on the page's canvas, keys from its keyboard events.
extern const backend web;

} // namespace display
