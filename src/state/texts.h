// SPDX-License-Identifier: MIT
// The program's words: every text it shows or writes for people (the screens, --describe, the
// plot, the desktop's entry, the page), with the English each is written in and, for the texts
// of the screens, the room each has. The languages are the gettext catalogues of po/, one a
// language, which the build turns into a table (their translations by place); English is the
// words' own. Serbian (sr) is the program's own language, the described texts exactly, and the
// default. The language is chosen once, before the first screen is drawn; every text keeps its
// place, colour and font in every language.
#pragma once

#include <cstdint>
#include <string_view>

// The words the program's rooms name. (The words of the page and of the desktop's entry are the
// table's too, found by their place.)
enum class word : std::uint8_t {
    menu_about,
    menu_settings,
    menu_simulation,
    menu_exit,
    about_title,
    about_line1,
    about_line2,
    about_ok,
    dialog_title,
    dialog_molecules,
    dialog_speed,
    dialog_x,
    dialog_y,
    dialog_z,
    dialog_mass,
    dialog_back,
    dialog_back_value,
    dialog_bad_input,
    panel_speed,
    panel_energy,
    panel_temperature,
    describe_highlighted,
    describe_entry,
    describe_button,
    describe_entry_open,
    describe_removed,
    describe_paused,
    describe_going_on,
    describe_panel_hidden,
    describe_marked,
    describe_unmarked,
    describe_molecules,
    describe_one_marked,
    describe_none_marked,
    describe_left,
    describe_middle,
    describe_right,
    describe_far,
    describe_near,
    describe_moving,
    describe_to_right,
    describe_to_left,
    describe_down,
    describe_up,
    describe_towards,
    describe_away,
    describe_and,
    describe_still,
    plot_speed,
    plot_energy,
    plot_temperature,
    plot_title,
    plot_frames,
    plot_run,
    plot_summary,
    plot_dense,
    plot_empty,
    language_name,
};

// Where a text of the screens stands, in screen pixels (both ends included): the program draws
// it with its first glyph's column at x (its leading spaces first) and the capitals' top row at
// y, in the small stroked font; its ink must keep within the columns left to right, and within
// the font's rows, from two above y (the marks over capitals) to nine below (the descenders).
struct screen_room {
    int x, y;
    int left, right;
    // The program centres the text in its room itself, whatever its width (x is where the
    // Serbian text stands).
    bool centred = false;
    // Its leading spaces stand it near the middle of its room: a translation does the same.
    bool spaces_centre = false;
};

struct word_info {
    const char* place;                 // the catalogue's msgctxt: where the text shows
    const char* english;               // its msgid
    const char* about;                 // for translators: what and where it is
    const screen_room* room = nullptr; // the texts of the screens only
};

// Every word, those of `word` first in its order; word_table_size of them.
extern const word_info word_table[];
extern const int word_table_size;
inline const word_info& info(word w) { return word_table[static_cast<int>(w)]; }

// A translation as a catalogue gives it: the word's place and its text, UTF-8.
struct translation {
    const char* place;
    const char* text;
};

// The languages the build has: Serbian (the default) first, then the others by their codes
// ("de", "en", "sr-Cyrl", ...): English and one a catalogue in po/.
int language_count();
const char* language_code(int language);
// Its name in its own words ("Deutsch"), for a list to choose from.
const char* language_name(int language);
// The language of this code, as --lang and ?lang= name it, in any case and with _ for -
// ("sr-cyrl", "SR_Cyrl"); -1 for none the build has.
int find_language(std::string_view code);
// The language that serves best a list of preferred ones, most wanted first: a browser's
// languages (BCP 47: "de-AT", "sr-Cyrl-RS") or the locale's (POSIX: "de_AT.UTF-8",
// "sr_RS@latin"; LANGUAGE's "de:en"), separated by commas, colons or white space. The first
// wanted language the build has a catalogue of wins: in its script where the wish names one
// ("-Cyrl", "@cyrillic") and the build has it, else the language's own catalogue (its
// region left aside: "pt-BR" gets "pt", "sr-Latn-RS" and "sr_RS" get "sr"). -1 for none ("ja-JP",
// "C", "POSIX", an empty list): the caller chooses.
int best_language(std::string_view wanted);
// The language of the code the program's texts are written in: sr.
int program_language();

// The language of the words from now on. Called by main before the first screen.
void use_language(int language);
// A catalogue read at run time (the language check), as the words' language from now on: each
// word takes its translation, a word the catalogue lacks its English. The entries are used as
// they are, not copied: they must outlive their use.
void use_translations(const translation* entries, int count);
int current_language(); // -1 while use_translations' catalogue is in use

// A word in the language in use, or in the language given.
const char* tr(word w);
const char* tr_in(int language, word w);
// A word of the table by its place, in the language in use or in the language given; null for no
// such place.
const char* tr(std::string_view place);
const char* tr_in(int language, std::string_view place);

// The texts of the screens in the language in use, as the menu, the about box, the dialog and the
// panel draw them.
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
const screen_texts& texts();
