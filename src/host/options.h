// SPDX-License-Identifier: MIT
// The command line: which display, the key script, the seed, the window's pace and size, and
// the films and data a run leaves behind, and the language of the screens.
#pragma once

#include <string>
#include <vector>

namespace host {

struct options {
    bool headless = false;
    std::string keys;      // key script path, "-" for standard input; empty: none
    int seed = -1;         // 0..65535; -1: seed from the clock
    int frames_per_s = 70; // 0..1000; 0: as fast as possible
    int scale = 1;         // 1..8: the window starts at scale x 640 by scale x 480
    bool fullscreen = false;
    std::string record;        // GIF film path; empty: none
    int record_frames = 0;     // 1..9999999 frames at most in the film; 0: no bound
    bool raw_pictures = false; // films and F12 screenshots of the 640 x 350 page, not at 4:3
    std::string stats;         // CSV path for the statistics of every frame; empty: none
    std::string trace;         // CSV path for the marked molecule of every frame; empty: none
    std::string plot;          // SVG path for the picture of the statistics at the end; empty: none
    std::string save_keys;     // key script path for the keys taken, "-": standard output
    std::string describe;      // path for the texts the screen shows, "-" standard output
    std::string lang = "sr";   // the screens' texts: "sr" (the program's own) or "en"
};

// What main does with the command line: run, print `message` on standard output and end with
// status 0 (--help, --version), or print `message` (one line naming the offending word) on
// standard error and end with status 2.
struct parse_result {
    enum action_t { run, done, bad } action = run;
    options opts;
    std::string message;
};

// A pure function of the arguments (argv[0] is the program's name and is skipped). Values come
// as `--seed 5` or `--seed=5`; a later option overrides an earlier one.
parse_result parse_options(int argc, const char* const* argv);
// The same for arguments that may hold any byte (the page's address, whose values come from
// outside whole): a value that holds a NUL byte is a bad value, never taken up to it.
parse_result parse_options(const std::vector<std::string>& args);

} // namespace host
