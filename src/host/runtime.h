// SPDX-License-Identifier: MIT
// Start-up, the program's one exit path, and the host's share in every look at the keyboard:
// stopping when asked, showing the screen, keeping the pace, the display's events, the key
// script, and handing each frame to the files the native program keeps. The runtime is the machine
// below the emulated PC (pc/machine.h).
#pragma once

#include <cstdint>
#include <string>

#include "exit/exit.h"
#include "pc/graphics.h"
#include "pc/machine.h"

namespace display {
struct backend;
struct setup;
} // namespace display

namespace host {

struct options;

// The native program's main, once, after the command line and the key script have been read
// (native.cpp): checks that the files the options and the key script name can be written (one
// line, status 2), takes SIGINT/SIGTERM/SIGHUP in hand, opens the display the display table
// chooses (start_display), then makes the files of the outputs table (outputs.h) and keeps them
// with keep_records.
void start(const options& opts);
// What the options ask of a display (display.h), from which the display table chooses one.
display::setup display_setup(const options& opts);
// Every main, once: takes the seed and the pace, opens the display d (when it cannot, its own
// line, and status 1), names it and installs the runtime below the emulated PC.
void start_display(const display::backend& d, const options& opts);
// The open display's clock in milliseconds; 0 with none (the film's last picture lasts until then).
std::uint64_t display_ms();
// From another thread, never a signal handler (the native program's stop signals): the program
// ends at its next look at the keyboard, and a display that waits is woken. False when a stop had
// been asked already and the program has not looked since.
bool ask_stop();
// From the signal thread, for a second stop signal while the program has not looked since the
// first (it waits on a display that does not answer, or on a reader that takes nothing): the
// display's connection dropped and the write that waits let go, so that the program's own end
// finishes every file it can, as for one signal.
void force_stop();

// What the native program keeps of a run besides the screen, the files of its outputs table: the
// runtime hands them every look at the keyboard that does not wait (after count_look), every new
// picture the screen shows and the screen's text. Until keep_records, and in the web page,
// nothing is kept; any member may be null.
struct records {
    void (*look)(bool drawn); // drawn for the look that follows an animation frame
    bool (*filming)();        // whether the pictures shown are wanted now
    // A new picture: the visual page's palette indices, the 16 colours they show as, and which
    // of its screen_h rows differ from the picture before (display.h changed_rows).
    void (*picture)(const std::uint8_t* pixels, const pc::rgb* palette, std::uint64_t now_ms,
                    const bool* changed);
    // A block of the screen's text, each time it is due (files/describe.h): --describe.
    void (*described)(const std::string& block) = nullptr;
};
void keep_records(const records& r);

// The runtime as the emulated PC's machine: at each look it ends the program when a stop was
// asked, hands the look to the records kept (the statistics of the frame just drawn), keeps the
// pace of --fps on the display's clock, shows the visual page when it has changed and takes the
// display's events; keys come from the display's events, then from the key script. start installs
// it. The page, the fuzzer and the long runs install a copy with their own look around it.
const pc::machine& runtime_machine();
// Installs the runtime below the emulated PC with no display: for tests that run parts of the
// program on a key script. With the script run out no key will come, and a read that waits for
// one ends the program with status 1.
void serve();
// The first time the keyboard asks for a key after the key script has run out (or with none
// loaded), fn runs before the runtime goes on; on a display no key is typed on (headless), the
// program then ends with status 0. The page marks that its keys are the user's from here; the
// fuzzer and the long runs, for which keys running out before "Kraj" is a fault, report it and
// end. Null for nothing; each call makes it the next end's again (a new run of the program).
void on_keys_out(void (*fn)());

// --save-keys and the page's "Save this run", once, after start_display: from now on every key
// the keyboard takes is kept, and each shell pass's seed. Keeping them changes nothing that is
// shown: a run without a seed still seeds each pass from the clock.
void keep_keys();
// The clock a headless replay of the keys kept shows now: the time a film of the run's replay
// gives each picture.
std::uint64_t replay_ms();
// The keys kept so far as a key script that repeats the run: a comment, the first pass's seed
// and the pace as the run's words, then each key (or pause) on a line of its own after the
// frames of time before it ("wait 35 right"), a seed word where a later pass began with another
// seed, and a last wait for the frames since the last key, up to now.
std::string kept_keys();
// The same, and in end_ms the clock its headless replay shows at its end: when a film of it ends.
std::string kept_run(std::uint64_t& end_ms);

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

} // namespace host
