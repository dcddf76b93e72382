// SPDX-License-Identifier: MIT
// Key scripts: text that types keys, waits, takes screenshots and quits, read before the real
// keyboard. Words are separated by white space; # starts a comment to the end of the line.
//
//   left right up down enter esc backspace tab space   those keys
//   kpenter kp0 ... kp9                                 keypad keys with NumLock on
//   kpleft kpright kpup kpdown                          keypad 4/6/8/2 with NumLock off
//   f1 ... f10                                          function keys
//   one printable character                             its key, with Shift where it needs it
//   "text"                                              the key of each character of text
//   key HHHH                                            the key of this BIOS word (4 hex digits)
//   wait N                                              N frames of time pass before the next key
//   shot FILE                                           the screen as a 640 x 350 RGB PNG
//   picture FILE                                        the screen as the monitor showed it
//                                                       and F12 saves it: 640 x 480 (aspect.h)
//   pause                                               the Pause key: the program stands
//                                                       still until the next key, which is lost
//   quit                                                end the program at once
//   seed N                                              before the first key, the run's seed
//                                                       as --seed gives it (--seed overrides
//                                                       it); after a key, the seed of the next
//                                                       pass of the menu to begin, where the
//                                                       clock's was when it was recorded
//   fps N                                               before the first key: the run's pace,
//                                                       as --fps gives it (--fps overrides it)
//   lang LANG                                           before the first key: the run's
//                                                       language, as --lang gives it (--lang
//                                                       overrides it; without either, the
//                                                       desktop's: language.h)
//   look default|contrast                               before the first key: the run's colours,
//                                                       as --look gives them (--look overrides it)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"

namespace host {

struct options;

struct script_step {
    enum kind_t : std::uint8_t { key, wait, shot, picture, pause, end_now, seed } kind = key;
    std::uint16_t word = 0; // key: its BIOS word
    long count = 0;         // wait: how many looks; seed: the next pass's seed
    std::string path;       // shot, picture: where to write
};

// What went wrong in a script: the offending word, its line (from 1) and what is wrong with it.
struct script_error {
    int line = 0;
    std::string word;
    std::string what;
};

// Parses a whole script; on a fault answers false with the first fault in `error`. The seed
// word's number goes to seed_out (-1 without one).
bool parse_script(std::string_view text, std::vector<script_step>& steps, script_error& error,
                  int& seed_out);
bool parse_script(std::string_view text, std::vector<script_step>& steps, script_error& error);

// main, before the program runs: reads and parses the script at path ("-": standard input) and
// makes it the one the keyboard runs. On a fault answers false with one line naming the file,
// the line and the word (cut to a readable length, bytes that cannot be shown as escapes such
// as \0 and \x1b). A script larger than 16 MiB is refused, read no further than that.
bool load_script(const std::string& path, std::string& error);
// The files the loaded script's shots and pictures write to, each with its word, for the checks
// at start.
struct script_output {
    const char* word; // "shot" or "picture"
    std::string path;
};
std::vector<script_output> script_outputs();
// The frames of time the loaded script's waits add up to: how long it runs, for the progress line.
long script_frames();
// The word of a fault as a message shows it: at most 40 bytes, control bytes as escapes.
std::string shown_word(std::string_view word);
// Makes `steps` the script the keyboard runs, from its first step, with no seed (tests).
void use_script(const std::vector<script_step>& steps);
// Parses `text` and makes it the script the keyboard runs, seed and all (load_script, the page's
// address); on a fault answers false with one line as load_script's, `name` for the file.
bool use_script_text(std::string text, const std::string& name, std::string& error);
// The run's seed word of the script the keyboard runs (the one before its first key); -1
// without one.
int script_seed();
// The look word of the script the keyboard runs ("default", "contrast"); empty without one.
const std::string& script_look();
// The run's pace word of the loaded script (fps N); -1 without one.
int script_fps();
// main, once the script is loaded: the script's pace becomes the run's, unless --fps names one.
void take_script_pace(options& opts);
// The run's language word of the loaded script (lang LANG), a language of state/texts.h; -1
// without one.
int script_language();
// The runtime, when a pass of the menu begins and takes its seed: the seed word the script met
// since the last pass, or the one it stands at; -1 without one.
int script_pass_seed();
// The word a script types `word` with: the key's name, its character, or key HHHH.
std::string script_word(std::uint16_t word);

// A recording of the keys a run takes (--save-keys, the page's "Save this run"), written as a key
// script that --keys reads back as it was kept: each key on a line of its own after the frames
// of time before it ("wait 35 right"), keys of characters typed one after another as one quoted
// text, waits longer than a script takes split into several. It never grows past the largest
// script --keys reads: the keys after that are not kept.
// Starts a recording anew (runtime.h keep_keys).
void recording_start();
// A key (or with `pause`, the Pause key) taken after `frames` frames of time since the last one.
void recording_key(long frames, std::uint16_t word, bool pause = false);
// A pass of the menu began with this seed, other than the run's: a seed word here.
void recording_seed(int seed);
// The recording as a key script: a comment, the run's seed, pace and language (`lang`, a code of
// state/texts.h) words (and its look word in the high-contrast look), the keys (and each later
// pass's seed), and a last wait for the `frames` since the last key.
std::string recording_script(int seed, int fps, const char* lang, long frames,
                             bool contrast = false);
// Whether the recording reached the largest script and left keys out.
bool recording_cut();
// The words of a wait of `frames` frames, split below the largest a script takes, each with a
// space after it: "wait 999999999 wait 1 " (nothing for none).
std::string wait_words(long frames);

// The runtime, each time the keyboard asks for its next key (pc/machine.h): the script goes on
// from where it stopped. Shots and quit act at once; a key is the answer and the script pauses
// there; a wait answers none_now to this question and the next ones until its count is used up,
// one frame of time each, on every screen; pause answers the Pause key. Answers none_will_come
// when the script has run out (or none was loaded).
pc::key_answer script_next();

} // namespace host
