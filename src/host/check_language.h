// SPDX-License-Identifier: MIT
// The language check, brownian --check-language FILE.po: a translator's catalogue read, every
// screen that has text drawn in its language (the menu with each item highlighted, the about box,
// the settings dialog with each row highlighted, its entry field, "Los unos", the animation with
// the statistics panel) into one PNG sheet beside it, FILE.png, and one line printed for every
// fault: a text wider than its room (by how many pixels, and where), a character the screens'
// font has no glyph for, a % conversion missing or extra, a word without a translation, a
// translation of a text the program no longer has, two texts over each other.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/catalogue.h"
#include "pc/graphics.h"
#include "state/texts.h"

namespace host {

// main, for --check-language (check_language_file.cpp, the native program's): the catalogue at
// path checked as check_catalogue checks it, its sheet written (sheet_of_screens); the lines go
// to `out`, then one line to `err` saying where the sheet is. Answers the status: 0 when every
// text fits, 1 on any fault, 2 when the file cannot be read.
int check_language(const std::string& path, std::FILE* out = stdout, std::FILE* err = stderr);

// A catalogue read and checked: its faults, a line each ("NAME:LINE: PLACE: what", or
// "NAME: PLACE: what" for a word it lacks), in the file's order; once read, its translations,
// which point into `file`. It moves, and is never copied, so that they stay valid.
struct checked_catalogue {
    bool read = false; // false: lines holds the one line that says why it could not be read
    std::vector<std::string> lines;
    catalogue_file file;
    std::vector<translation> entries;

    checked_catalogue() = default;
    checked_catalogue(checked_catalogue&&) = default;
    checked_catalogue& operator=(checked_catalogue&&) = default;
    checked_catalogue(const checked_catalogue&) = delete;
    checked_catalogue& operator=(const checked_catalogue&) = delete;
};
// Reads `text` as the catalogue `name`, holds every entry to the program's word of its place
// (its English, its placeholders, the screens' font), makes its words the ones in use
// (use_translations) and draws every screen with them (check_screens). The native program's
// --check-language and a catalogue dropped on the web page.
checked_catalogue check_catalogue(std::string_view text, const std::string& name);

// The screens the last check drew as one sheet: twice their size, three a row, each text of the
// screens framed by its room (green where it fits, red where it does not, its ink beyond the room
// red); a palette index a pixel, row by row.
struct screen_sheet {
    int w = 0, h = 0;
    std::vector<std::uint8_t> indices;
    std::vector<pc::rgb> colours;
};
screen_sheet sheet_of_screens();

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
