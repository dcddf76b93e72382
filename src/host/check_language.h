// SPDX-License-Identifier: MIT
// The language check, brownian --check-language FILE.po: a translator's catalogue read, every
// screen that has text drawn in its language (the menu with each item highlighted, the about box,
// the settings dialog with each row highlighted, its entry field, "Los unos", the animation with
// the statistics panel) into one PNG sheet beside it, FILE.png, and one line printed for every
// fault: a text wider than its room (by how many pixels, and where), a character the screens'
// font has no glyph for, a % conversion missing or extra, a word without a translation, a
// translation of a text the program no longer has, two texts over each other.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "pc/graphics.h"

namespace host {

// main, for --check-language: the catalogue at path checked as above, its sheet written; the
// lines go to `out`, then one line to `err` saying where the sheet is. Answers the status: 0 when
// every text fits, 1 on any fault, 2 when the file cannot be read.
int check_language(const std::string& path, std::FILE* out = stdout, std::FILE* err = stderr);

// One screen as the check drew it: its name and its picture (screen_w x screen_h pixels).
struct checked_screen {
    std::string name;
    std::vector<pc::rgb> pixels;
};
// A fault of the screens: the word's place (empty where none), and what is wrong, in words.
struct screen_fault {
    std::string place;
    std::string what;
};

// Draws every screen that has text in the words' language in use (state/texts.h), by running
// the program on a walk of keys with a seed of its own, and answers the faults of their texts:
// a text outside its room, a text over another, a text across the view area's frame, a word of
// the screens not drawn. The screens go to `screens` when not null. The program's state is
// reset first (program/program.h), so that it can run again.
std::vector<screen_fault> check_screens(std::vector<checked_screen>* screens = nullptr);

} // namespace host
