// SPDX-License-Identifier: MIT
// The command line: which display, the key script, the seed, the window's pace and size, and
// the films and data a run leaves behind, the language of the screens and their look.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/outputs.h"

namespace host {

struct options {
    bool headless = false;
    std::string keys;       // key script path, "-" for standard input; empty: none
    int seed = -1;          // 0..65535; -1: seed from the clock
    int frames_per_s = 70;  // 0..1000; 0: as fast as possible
    bool fps_named = false; // --fps was given: a key script's pace gives way to it
    int scale = 1;          // 1..8: the window starts at scale x 640 by scale x 480
    bool fullscreen = false;
    int record_frames = 0;     // 1..9999999 frames at most in the film; 0: no bound
    bool raw_pictures = false; // films and F12 screenshots of the 640 x 350 page, not at 4:3
    // The words' language, a code of state/texts.h: --lang's, else "sr", the program's own, until
    // main chooses one (language.h).
    std::string lang = "sr";
    bool lang_named = false; // --lang was given: neither a key script's nor the desktop's counts
    // The colours: "default" (the program's own) or "contrast" (every text at least 4.5:1);
    // empty: the key script's look word, else the default.
    std::string look;
    std::string check_language; // a catalogue to check on the screens (native); empty: none
    // The files the command line names, each with its row of the outputs table (outputs.h), in
    // the order of the table; "-" for standard output.
    struct output {
        const output_row* row = nullptr;
        std::string path;
    };
    std::vector<output> outputs;

    // The path of the file `option` names ("--stats"); empty when it names none.
    std::string output_path(std::string_view option) const;
    // Names the file of `rows[n]` (rows: the table these options are read with), in the table's
    // order; a later name takes an earlier one's place.
    void name_output(std::span<const output_row> rows, std::size_t n, std::string path);
};

// What main does with the command line: run, print `message` on standard output and end with
// status 0 (--help, --version), or print `message` (one line naming the offending word) on
// standard error and end with status 2.
struct parse_result {
    enum action_t { run, done, bad } action = run;
    options opts;
    std::string message;
};

// A pure function of the arguments (argv[0] is the program's name and is skipped) and of the
// outputs table, whose options it takes and whose words --help prints (the page has none).
// Values come as `--seed 5` or `--seed=5`; a later option overrides an earlier one.
parse_result parse_options(int argc, const char* const* argv,
                           std::span<const output_row> rows = {});
// The same for arguments that may hold any byte (the page's address, whose values come from
// outside whole): a value that holds a NUL byte is a bad value, never taken up to it.
parse_result parse_options(const std::vector<std::string>& args,
                           std::span<const output_row> rows = {});

// The codes of the languages the build has, for a message naming them: "sr, de, el, ...".
std::string language_codes();

} // namespace host
