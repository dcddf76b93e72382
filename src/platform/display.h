// The seam between the emulated PC and the machine it runs on. A display is one .cpp file that
// fills this struct; the core owns the pages, the palette, the key queue, the pacing and the
// conversion to RGB, and calls these only. A function a display does not need stays null.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics.h"

namespace pc {

struct options;

struct display {
    // Opens the display for these options; on a fault answers false with one line in `error`.
    bool (*open)(const options& opts, std::string& error);
    // Closes it; called once, by the program's one exit path.
    void (*close)();
    // Shows a frame of screen_w x screen_h pixels, row by row.
    void (*present)(const rgb* frame);
    // Hands the native events over: keys into the keyboard's queue (through bios_word), a closed
    // window to pc::quit. Waits up to wait_ms for the first event; 0 does not wait, -1 waits
    // until one comes.
    void (*pump)(int wait_ms);
    // Milliseconds from an arbitrary start; sleep_ms waits on the same clock. Both required.
    std::uint64_t (*ticks_ms)();
    void (*sleep_ms)(std::uint32_t ms);
    void (*set_title)(const char* title);
    // Called from another thread (never a signal handler): ends a pump that waits.
    void (*wake)();
};

// SDL2: a resizable window showing the screen at 4:3.
extern const display window_display;
// No window: keys come from the key script only, and sleeping only moves a clock on.
extern const display headless_display;

} // namespace pc
