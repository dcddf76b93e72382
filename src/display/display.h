// SPDX-License-Identifier: MIT
// The seam between the host and the machine it shows the screen on, and the display table. A
// display is one .cpp file (and, for the window, the parts beside it) that fills this struct
// through `checked`: its name, when it is the one chosen, how it shows frames, hands its native
// events over and keeps time, and the line that says it could not open. The core owns the
// pages, the palette, the key queue and the pace, and decides what every key means but the
// display's own (full screen, size); a display looks the page's palette indices up in its own
// pixels, at its own size. A function a display does not need stays null.
//
// Adding a display is a file of its own in src/display/ and a row of the table (displays.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pc/graphics.h"
#include "pc/keymap.h"

namespace display {

// What the command line asks of a display.
struct setup {
    int scale = 1; // the window starts at scale x 640 by scale x 480
    bool fullscreen = false;
    int frames_per_s = 70; // 0: as fast as possible, nothing holds a frame back
    bool headless = false; // --headless: no window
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
    const char* name = nullptr; // "window"
    // Whether it is the display the command line asks for; the table's first that is, is opened.
    bool (*wanted)(const setup& asked) = nullptr;
    // What the line says when it cannot open, before the fault in brackets ("cannot open a
    // window"), and what to do instead, after it (null: nothing).
    const char* fails = nullptr;
    const char* instead = nullptr;
    // Opens the display; on a fault answers false with one line in `error`.
    bool (*open)(const setup& asked, std::string& error) = nullptr;
    // Closes it; called once, by the program's one exit path.
    void (*close)() = nullptr;
    // Shows a frame: screen_w x screen_h palette indices, row by row (the low 4 bits count), the
    // 16 colours they show as, and the rows that changed since the frame before. Called only
    // when the picture has changed. `page` is the runtime's picture and stays as it is until the
    // next present or close: a display that draws again (exposed, resized) draws it from there,
    // and keeps no copy of its own.
    void (*present)(const std::uint8_t* page, const pc::rgb* palette,
                    const changed_rows& changed) = nullptr;
    // Hands each native event, in order, to `take`. Waits up to wait_ms for the first event; 0
    // does not wait, -1 waits until one comes.
    void (*pump)(int wait_ms, void (*take)(const event& e)) = nullptr;
    // Milliseconds from an arbitrary start; sleep_ms waits on the same clock.
    std::uint64_t (*ticks_ms)() = nullptr;
    void (*sleep_ms)(std::uint32_t ms) = nullptr;
    void (*set_title)(const char* title) = nullptr;
    // Called from another thread (never a signal handler): ends a pump that waits.
    void (*wake)() = nullptr;
    // Called from another thread (a second stop signal, the display not answering): drops the
    // display's connection at once, so that whatever waits on it ends; the display then ends
    // the program as a stop does (quit(0)), with its files finished, and never talks to it again.
    void (*drop)() = nullptr;
    // False for a display on which no key is ever typed: when the key script has run out, the
    // program has nothing more to do and ends.
    bool types = false;
    // Says the screen's text to the person in front of it (a screen reader's live region), a
    // block each time it is due (files/describe.h).
    void (*say)(const char* text) = nullptr;
};

// What a display must have, refused by the build where it lacks it: each display defines its
// backend as checked({...}), which does not compile without a name, a choice, the words of its
// failure, an open and a clock.
void a_display_needs_a_name_a_choice_its_failure_an_open_and_a_clock();
consteval backend checked(backend d) {
    if (!d.name || !d.wanted || !d.fails || !d.open || !d.ticks_ms || !d.sleep_ms)
        a_display_needs_a_name_a_choice_its_failure_an_open_and_a_clock();
    return d;
}

// SDL2: a resizable window showing the screen at 4:3.
extern const backend window;
// No window: keys come from the key script only, and sleeping only moves a clock on.
extern const backend headless;
// The web page (its build only): the screen on the page's canvas, keys from its keyboard events.
extern const backend web;

// The display table: the displays of this build, in the order the choice tries them.
std::span<const backend* const> displays();
// The display the command line asks for: the table's first that is wanted.
const backend& choose(const setup& asked);

} // namespace display
