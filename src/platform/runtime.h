// Start-up, the program's one exit path, and the core's share in every look at the keyboard:
// stop signals, showing the screen, keeping the pace and fetching the display's events.
#pragma once

#include <cstdint>

namespace pc {

struct options;

// main, once, after the command line and the key script have been read: creates the film and
// the statistics file the options ask for (one that cannot be written: one line, status 2),
// takes the seed, the pace and SIGINT/SIGTERM in hand and opens the display the options choose.
// With no display to be had it prints one line suggesting --headless and ends with status 1.
void start(const options& opts);
// The one way out: runs the clean-ups registered with on_quit (latest first), closes the
// display and ends the program with `status`.
[[noreturn]] void quit(int status);
// One line "brownian: <message>" on standard error, then quit(1).
[[noreturn]] void fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Registers a clean-up for quit.
void on_quit(void (*fn)());

// For the fuzzer and the long runs, which run the program many times in one process: quit calls
// `hook` first, before any clean-up, and the hook must not return (it throws back to whoever ran
// the program). Null: quit ends the process as usual.
void set_quit_hook(void (*hook)(int status));
// For the fuzzer and the long runs, which check the program's state between its steps: `hook` is
// called at every look at the keyboard, before it is answered; `frame` is true for a look that
// does not wait (one animation frame). Null: none.
void set_look_hook(void (*hook)(bool frame));

// For the keyboard, at each look that does not wait (one animation frame): ends the program on
// SIGINT/SIGTERM, keeps the pace of --fps on the display's clock, shows the visual page when it
// has changed and fetches the display's events.
void look_frame();
// For the keyboard, while a blocking read finds its queue empty: as look_frame without the
// pace; the display waits up to wait_ms (-1: until an event comes) for events.
void attend(int wait_ms);
// For the keyboard, when a pause begins and when it ends: the window's title says "paused"
// meanwhile.
void show_paused(bool paused);
// For the window, on F12: what the screen shows, to a new numbered PNG in the current folder
// (screenshot.h). For a few seconds the title names the file, or says why there is none; the
// program goes on either way.
void save_screen();
// For the keyboard: its queue is empty and the key script has run out. Headless, the program
// ends here with status 0. With no display started, a blocking read can never be answered:
// that is a fatal error.
void keys_ran_out(bool blocking);

// The pace of a run of frames, measured on a display's clock.
struct pacer {
    std::uint64_t start_ms = 0; // when the first frame of this run of frames was looked at
    std::uint64_t frames = 0;   // frames looked at since then
    bool running = false;
    bool skipped = false; // the last frame was not shown
};
// The next look at now_ms: answers how long to sleep so that frames come frames_per_s a second,
// and whether to show this frame. A frame less than one frame late (after a present that waited
// for the monitor) is not shown, so the animation keeps its speed; never two in a row. More than
// a frame late (a slow machine, the end of a blocking read), the count starts again from now.
// frames_per_s 0: no pace.
std::uint64_t pace(pacer& p, std::uint64_t now_ms, int frames_per_s, bool& show);

} // namespace pc
