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

// The texts of one language.
const screen_texts& texts_of(language l);
// The texts of the screens, in screen_language. Called by the menu, the about box, the dialog and
// the panel each time they draw a text.
inline const screen_texts& texts() { return texts_of(screen_language); }
