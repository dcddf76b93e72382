// SPDX-License-Identifier: MIT
// The texts of every screen in the program's two languages: Serbian, the program's own, and
// English. Each text keeps its place, colour and font in both; an English text fits wherever
// its Serbian one does. The language is chosen once, by the command line, before the first
// screen is drawn.
#pragma once

enum class language { sr, en };

// The language of the screens; sr unless --lang en chose English.
extern language screen_language;

struct screen_texts {
    // The menu's four labels, drawn from the left edge of their 160-pixel cells: the leading
    // spaces stand each word near the middle of its cell.
    const char* menu[4];
    // The about box: the title, two lines of credits and the button.
    const char* title;
    const char* credits[2];
    const char* ok;
    // The settings dialog: the title in its bar, the seven rows' labels, the return row's value
    // and the bad-input box.
    const char* dialog_title;
    const char* rows[7];
    const char* return_value;
    const char* bad_input;
    // The statistics panel's labels of the mean speed, the mean energy and the temperature.
    const char* panel[3];
};

// The words --describe and the page's live region add to what the screens show, and those that
// describe the gas; each a whole phrase, none padded.
struct spoken_texts {
    const char* highlighted; // before the highlighted item or row when a screen appears: "%s"
    const char* button;      // before the about box's one button: "%s"
    const char* entry;       // before the digits of the entry field: "%s"
    const char* entry_open;  // the entry field opened for the row named "%s"
    const char* removed;     // the digit "%s" removed from the entry field
    const char* paused;      // Pause holds the program
    const char* going_on;    // the key after Pause let it go on
    const char* panel_hidden;
    const char* marked;   // t marked a molecule: "%s", where it is and where it goes
    const char* unmarked; // no molecule is marked any more
    // The gas described (F9): "%d" molecules (the one, two to four and other counts), one of
    // them marked ("%s" where it is and where it goes) or none, then the panel's values ("%s").
    const char* molecules[3];
    const char* one_marked;
    const char* none_marked;
    // Where a molecule is: its third of the width, its half of the depth, and its way, each of
    // its velocity's directions at least half as fast as its fastest ("%s"), or standing still.
    const char* across[3]; // left, middle, right
    const char* depth[2];  // far, near
    const char* moving;    // "moving %s"
    const char* ways[6];   // right, left, down, up, towards the viewer, away from the viewer
    const char* and_word;  // between two ways: " and "
    const char* still;
};

// The texts of one language.
const screen_texts& texts_of(language l);
const spoken_texts& spoken_of(language l);
// The texts of the screens, in screen_language. Called by the menu, the about box, the dialog and
// the panel each time they draw a text.
inline const screen_texts& texts() { return texts_of(screen_language); }
// The spoken words, in screen_language. Called by --describe and the live region.
inline const spoken_texts& spoken() { return spoken_of(screen_language); }
