// SPDX-License-Identifier: MIT
// The outputs table: one row for each file the program can write that an option names (a film,
// statistics, a trace, a plot, the keys taken, the screen's text). A row says the option, its
// words in --help and the names the bash completion offers for it, its own checks at start, and
// what the runtime does with the file once every check of the run has passed: make it, look at
// each frame, take the pictures or the screen's text, complete it at the end. The native program
// walks the table (native.cpp) and --help is made from it; the completion and the manual page
// are held to it by a test. The key script's shots and pictures are checked at start beside the
// table's files (keyscript.h script_outputs); F12's screenshots are named when taken.
//
// Adding an output is a file of its own in src/files/ and one row in outputs.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pc/graphics.h"

namespace host {

struct options;

struct output_row {
    const char* option = nullptr; // "--stats"; its value is the file's path, "-" standard output
    // Its words in --help after "--stats FILE", '\n' between lines.
    const char* help = nullptr;
    // The names the completion offers: files ending in this ("csv") or in one of these
    // ("gif|webm|mp4"), or null for every file.
    const char* suffix = nullptr;
    // A check of the other options this file needs, before any file is touched: false with one
    // line in `error`. Null for none beyond the path's, which every file has.
    bool (*check)(const options& opts, std::string& error) = nullptr;
    // Makes the file at `path`, once every check of the run has passed: false with one line in
    // `error` (the program then ends with status 2).
    bool (*open)(const options& opts, const std::string& path, std::string& error) = nullptr;
    // Each look at the keyboard that does not wait, after count_look; `drawn` for the look that
    // follows an animation frame (runtime.h records).
    void (*look)(bool drawn) = nullptr;
    // Whether it wants the pictures the screen shows now, and each new one (runtime.h records).
    bool (*filming)() = nullptr;
    void (*picture)(const std::uint8_t* pixels, const pc::rgb* palette, std::uint64_t now_ms,
                    const bool* changed) = nullptr;
    // Each block of the screen's text, when one is due (files/describe.h).
    void (*described)(const std::string& block) = nullptr;
    // The quit path: completes the file (a fault is lost output: the status is then 1).
    void (*close)() = nullptr;
};

// What every row must have: an option, its words, a way to make the file and one to complete it
// (tests/test_outputs.cpp holds the table to it).
constexpr bool complete_row(const output_row& r) {
    return r.option && r.option[0] == '-' && r.option[1] == '-' && r.help && r.open && r.close;
}

// The native program's table, in the order the start checks and makes the files (and the end
// completes them, the last first).
std::span<const output_row> output_rows();

} // namespace host
