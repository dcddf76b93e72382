// SPDX-License-Identifier: MIT
#include "state/texts.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "private/catalogues.h"

namespace {

// The menu's cells: cell k from x = 160 (k - 1) to 160 k, each label drawn from its cell's left
// edge at y = 333; a label keeps a blank column on either side inside its cell.
constexpr screen_room menu_cell(int k) {
    // For k = 2 this gives the start (160, 333) and the room from x = 162 to 318. The fifth value
    // is spelled out because the sixth, which no other room here sets, can be reached only by
    // position.
    return {160 * (k - 1), 333, 160 * (k - 1) + 2, 160 * k - 2, false, true};
}
// The arrays of rooms are objects of their own because word_table stores addresses of their
// elements. Reordering an array moves a text into another's room without any complaint from the
// compiler.
constexpr screen_room menu_rooms[] = {menu_cell(1), menu_cell(2), menu_cell(3), menu_cell(4)};

// The about box: its panel (175, 100)-(490, 225); the button (315, 190)-(335, 203).
constexpr screen_room about_rooms[] = {
    {245, 125, 177, 488}, {225, 150, 177, 488}, {300, 170, 177, 488}, {320, 192, 316, 334}};

// The settings dialog: its panel (100, 50)-(300, 280), the title's bar (120, 60)-(280, 80), the
// value highlight from x = 260 to 295, the bad-input box (230, 250)-(290, 270). A label ends a
// blank column before the highlight.
constexpr screen_room dialog_row(int i) { return {110, 100 + 20 * i, 102, 258}; }
// Index 0 is the title and index i + 1 is row i, so the row of the mass, i = 5, has room 6. Index
// 8 is the value beside the last row and shares its y, 100 + 20 * 6 = 220. Index 9 follows the
// offsets prompt draws with: 230 + 5 and 250 + 3.
constexpr screen_room dialog_rooms[] = {
    {165, 64, 122, 278, true},
    dialog_row(0),
    dialog_row(1),
    dialog_row(2),
    dialog_row(3),
    dialog_row(4),
    dialog_row(5),
    dialog_row(6),
    {265, 220, 261, 294},
    {235, 253, 232, 288},
};

// The statistics panel's labels at y = 236, each before the number that follows it, with a blank
// column between (the panel stands in the view area's viewport, one pixel in from the screen's
// corner).
constexpr screen_room panel_rooms[] = {{24, 236, 24, 46}, {84, 236, 84, 106}, {144, 236, 144, 166}};

} // namespace

// A word's position here is its number: tr uses the value of a `word` as an index into arrays laid
// out in this order. The entries after language.name have no enumerator in the check below and are
// reached through their place, the first string. The second string is the English text, which also
// stands in wherever a translation is missing. The blanks that lead the menu labels belong to the
// text, since draw_label starts at the cell's left edge and adds no offset. Entries without a room
// pointer are not tied to a spot on the 640 x 350 screen.
constexpr word_info word_table[] = {
    {"menu.about", "           About", "The main menu's first item, which opens the about box.",
     &menu_rooms[0]},
    {"menu.settings", "          Settings",
     "The main menu's second item, which opens the settings dialog.", &menu_rooms[1]},
    {"menu.simulation", "          Simulation",
     "The main menu's third item, which starts the animation of the molecules.", &menu_rooms[2]},
    {"menu.exit", "            Exit", "The main menu's fourth item, which ends the program.",
     &menu_rooms[3]},
    {"about.title", "Simulation of Brownian motion", "The about box: its title.", &about_rooms[0]},
    {"about.line1", "Gas molecules in a box, in three dimensions",
     "The about box: the line under the title, what the program shows.", &about_rooms[1]},
    {"about.line2", "Version 1.0", "The about box: the line under it, the program's version.",
     &about_rooms[2]},
    {"about.ok", "OK", "The about box: its button, which Enter presses.", &about_rooms[3]},
    {"dialog.title", "SETTINGS:", "The settings dialog: its title, in a yellow bar.",
     &dialog_rooms[0]},
    {"dialog.molecules", "Number of molecules on screen:",
     "The settings dialog, row 1: how many molecules the animation shows (2 to 100).",
     &dialog_rooms[1]},
    {"dialog.speed", "Speed of the molecules:",
     "The settings dialog, row 2: the speed factor of the molecules (1 to 100).", &dialog_rooms[2]},
    {"dialog.x", "X-maximum:", "The settings dialog, row 3: the width of the box (641 to 32500).",
     &dialog_rooms[3]},
    {"dialog.y", "Y-maximum:", "The settings dialog, row 4: the height of the box (351 to 32500).",
     &dialog_rooms[4]},
    {"dialog.z", "Z-maximum:", "The settings dialog, row 5: the depth of the box (200 to 32500).",
     &dialog_rooms[5]},
    {"dialog.mass", "Relative molecular mass:",
     "The settings dialog, row 6: the relative molecular mass of the gas (1 to 10000).",
     &dialog_rooms[6]},
    {"dialog.back", "Back to the menu:",
     "The settings dialog, row 7: Enter on it closes the dialog.", &dialog_rooms[7]},
    {"dialog.back_value", " OK",
     "The settings dialog: row 7's value, in the column of the numbers, where the other rows "
     "show theirs.",
     &dialog_rooms[8]},
    {"dialog.bad_input", "Bad input",
     "The settings dialog: the small box that refuses a number outside the row's range, until a "
     "key is pressed.",
     &dialog_rooms[9]},
    {"panel.speed", "Vav=",
     "The statistics panel during the animation: the label of the mean speed, written as a "
     "quantity's symbol and \"=\"; the number follows it.",
     &panel_rooms[0]},
    {"panel.energy",
     " Ek=", "The statistics panel: the label of the mean kinetic energy, a symbol and \"=\".",
     &panel_rooms[1]},
    {"panel.temperature", "  T=",
     "The statistics panel: the label of the temperature, a symbol and \"=\".", &panel_rooms[2]},
    {"describe.highlighted", "highlighted: ",
     "The screen's texts in words (--describe, the page's words for screen readers): before the "
     "text the highlight stands on."},
    {"describe.entry", "entry field: ",
     "The screen's texts in words: before the digits typed in the settings dialog's entry "
     "field."},
    {"describe.button", "button: ",
     "The screen's texts in words: before the about box's one button, which the highlight stands "
     "on, when the box appears."},
    {"describe.entry_open", "entry field for %s",
     "The screen's texts in words: the settings dialog's entry field has opened; %s is the name of "
     "its row (\"Number of molecules on screen\")."},
    {"describe.removed", "removed %s",
     "The screen's texts in words: Backspace removed a digit from the entry field; %s is the "
     "digit."},
    {"describe.paused", "Paused: the next key continues",
     "The screen's texts in words and the web page's line on the picture: Pause holds the program; "
     "the next key lets it go on and is lost."},
    {"describe.going_on", "Going on",
     "The screen's texts in words: the key after Pause let the program go on."},
    {"describe.panel_hidden", "Panel hidden",
     "The screen's texts in words: d hid the statistics panel of the animation."},
    {"describe.marked", "Molecule marked: %s",
     "The screen's texts in words: t marked a molecule; %s is where it is and where it goes "
     "(\"left, near, moving right and up\")."},
    {"describe.unmarked", "No molecule marked",
     "The screen's texts in words: t took the mark away, or the marked molecule left the box "
     "shown."},
    {"describe.molecules", "Molecules: %d",
     "The screen's texts in words: the gas described (F9), its first part; %d is the number of "
     "molecules shown, 2 to 100."},
    {"describe.one_marked", "One is marked: %s",
     "The screen's texts in words: the gas described, its second part when a molecule is marked; "
     "%s is where it is and where it goes."},
    {"describe.none_marked", "None is marked",
     "The screen's texts in words: the gas described, its second part when no molecule is marked."},
    {"describe.left", "left",
     "The screen's texts in words: where the marked molecule is: in the left third of the box."},
    {"describe.middle", "in the middle",
     "The screen's texts in words: where the marked molecule is: in the middle third of the box."},
    {"describe.right", "right",
     "The screen's texts in words: where the marked molecule is: in the right third of the box."},
    {"describe.far", "far",
     "The screen's texts in words: where the marked molecule is: in the half of the box's depth "
     "away from the viewer."},
    {"describe.near", "near",
     "The screen's texts in words: where the marked molecule is: in the half of the box's depth "
     "nearer the viewer."},
    {"describe.moving", "moving %s",
     "The screen's texts in words: where the marked molecule goes; %s is one way or more joined by "
     "\"and\" (\"right and up\")."},
    {"describe.to_right", "right",
     "The screen's texts in words: a way the marked molecule moves: to the right."},
    {"describe.to_left", "left",
     "The screen's texts in words: a way the marked molecule moves: to the left."},
    {"describe.down", "down",
     "The screen's texts in words: a way the marked molecule moves: down."},
    {"describe.up", "up", "The screen's texts in words: a way the marked molecule moves: up."},
    {"describe.towards", "towards you",
     "The screen's texts in words: a way the marked molecule moves: towards the viewer."},
    {"describe.away", "away from you",
     "The screen's texts in words: a way the marked molecule moves: away from the viewer."},
    {"describe.and", "and",
     "The screen's texts in words: the word between two ways the marked molecule moves (\"right "
     "and up\")."},
    {"describe.still", "standing still",
     "The screen's texts in words: the marked molecule does not move."},
    {"plot.speed", "mean speed",
     "The plot of the statistics (--plot): the name of the first curve."},
    {"plot.energy", "mean kinetic energy × 10²³",
     "The plot of the statistics: the name of the second curve, the energy in units of 10^-23."},
    {"plot.temperature", "temperature", "The plot of the statistics: the name of the third curve."},
    {"plot.title", "brownian: the statistics frame by frame",
     "The plot of the statistics: its title."},
    {"plot.frames", "animation frame, counted on across the runs (menus left out)",
     "The plot of the statistics: the title of the axis of the animation's frames, which are "
     "counted on from one run to the next (the statistics file counts each run's from 1)."},
    {"plot.run", "run %d",
     "The plot of the statistics: the name of one animation run, from the menu's item to Esc; %d "
     "is its number."},
    {"plot.summary", "%ld frames, runs: %d",
     "The plot of the statistics: %ld is the number of frames drawn, %d the number of runs."},
    {"plot.dense", "over 10000 frames: each pixel column from its least to its greatest value",
     "The plot of the statistics: a note under the title when the run was long."},
    {"plot.empty", "no animation frame",
     "The plot of the statistics, when no frame of the animation was drawn."},
    {"language.name", "English",
     "The name of this catalogue's language in its own words (\"Deutsch\", \"Srpski\"), as the "
     "program lists the languages it has."},
    {"desktop.name", "Brownian",
     "The desktop's menu entry and the software centres: the program's name."},
    {"desktop.generic_name", "Brownian Motion Simulation",
     "The desktop's menu entry: what the program is, in a few words."},
    {"desktop.comment", "Gas molecules colliding in a 3-D box, on an emulated 16-colour PC screen",
     "The desktop's menu entry: a line on what the program does."},
    {"metainfo.summary", "Simulate the Brownian motion of gas molecules",
     "The software centres: the program's summary, in one line."},
    {"page.title", "Brownian motion of gas molecules",
     "The web page: its heading and the browser tab's title."},
    {"page.start",
     "Left and Right choose, Enter opens: “{simulation}” sets the molecules moving, d shows their "
     "figures, Esc goes back.",
     "The web page: the line under the picture that says which keys start the program."},
    {"page.full", "Full screen",
     "The web page: the button that shows the picture alone, on the whole screen."},
    {"page.language", "Language",
     "The web page: the name of the list of the languages the page speaks."},
    {"page.keys_on_screen", "Keys on screen",
     "The web page: the box that shows or hides the program's keys as buttons under the picture "
     "(phones, tablets, whiteboards)."},
    {"page.hint", "Click the picture to give it the keys",
     "The web page, in a course page's frame: the hint that the picture takes the keys once "
     "clicked."},
    {"page.ended", "The program has ended.",
     "The web page: the line in the picture's place once the menu's last item ended the program."},
    {"page.stopped", "The program stopped: {why}",
     "The web page: the line in the picture's place when the program stopped on a fault; {why} is "
     "the program's own line, in English."},
    {"page.again", "Start it again",
     "The web page: the button that starts the program again after it ended."},
    {"page.save_run", "Save this run",
     "The web page: the button that downloads the keys typed so far as a key script and shows a "
     "link that repeats the run."},
    {"page.save_page", "Save as page",
     "The web page: the button that downloads a copy of the page that opens straight into this "
     "run."},
    {"page.run_link", "A link that repeats this run",
     "The web page: the name a screen reader gives the box with the link \"Save this run\" shows."},
    {"page.screen",
     "The program: it takes the keys while it has the focus, Tab leaves it. What changes on its "
     "screen is read out; F9 tells the gas in a few words.",
     "The web page: what a screen reader says of the picture."},
    {"page.key_left", "Left",
     "The web page: the name a screen reader gives the button of the key Left arrow."},
    {"page.key_right", "Right",
     "The web page: the name a screen reader gives the button of the key Right arrow."},
    {"page.key_up", "Up",
     "The web page: the name a screen reader gives the button of the key Up arrow."},
    {"page.key_down", "Down",
     "The web page: the name a screen reader gives the button of the key Down arrow."},
    {"page.key_backspace", "Backspace",
     "The web page: the name a screen reader gives the button of the key Backspace."},
    {"page.key_enter", "Enter", "The web page: the button of the key Enter, as the key is marked."},
    {"page.key_esc", "Esc", "The web page: the button of the key Esc, as the key is marked."},
    {"page.key_pause", "Pause", "The web page: the button of the key Pause, as the key is marked."},
    {"page.keys", "Keys", "The web page: the heading of the table of the keys."},
    {"page.keys_where", "where",
     "The web page, the table of the keys: the heading of its first column, the screen."},
    {"page.keys_key", "key",
     "The web page, the table of the keys: the heading of its second column."},
    {"page.keys_does", "does",
     "The web page, the table of the keys: the heading of its third column, what the key does."},
    {"page.keys_1_where", "menu",
     "The web page, the table of the keys, row 1: where the key works."},
    {"page.keys_1_key", "[Left], [Right] (or keypad 4, 6)",
     "The web page, the table of the keys, row 1: the key."},
    {"page.keys_1_does",
     "move the highlight over “{about}”, “{settings}”, “{simulation}”, “{exit}”",
     "The web page, the table of the keys, row 1: what it does."},
    {"page.keys_2_where", "menu",
     "The web page, the table of the keys, row 2: where the key works."},
    {"page.keys_2_key", "[Enter] (or keypad Enter)",
     "The web page, the table of the keys, row 2: the key."},
    {"page.keys_2_does", "run the highlighted item; “{exit}” ends the program",
     "The web page, the table of the keys, row 2: what it does."},
    {"page.keys_3_where", "about box (“{about}”)",
     "The web page, the table of the keys, row 3: where the key works."},
    {"page.keys_3_key", "[Enter]", "The web page, the table of the keys, row 3: the key."},
    {"page.keys_3_does", "close it", "The web page, the table of the keys, row 3: what it does."},
    {"page.keys_4_where", "animation (“{simulation}”)",
     "The web page, the table of the keys, row 4: where the key works."},
    {"page.keys_4_key", "[d] or [D] (also [F10])",
     "The web page, the table of the keys, row 4: the key."},
    {"page.keys_4_does", "show or hide the statistics panel",
     "The web page, the table of the keys, row 4: what it does."},
    {"page.keys_5_where", "animation",
     "The web page, the table of the keys, row 5: where the key works."},
    {"page.keys_5_key", "[t] or [T]", "The web page, the table of the keys, row 5: the key."},
    {"page.keys_5_does",
     "mark the molecule nearest the middle of the view and draw its path; again: end the mark",
     "The web page, the table of the keys, row 5: what it does."},
    {"page.keys_6_where", "animation",
     "The web page, the table of the keys, row 6: where the key works."},
    {"page.keys_6_key", "[Esc]", "The web page, the table of the keys, row 6: the key."},
    {"page.keys_6_does", "back to the menu",
     "The web page, the table of the keys, row 6: what it does."},
    {"page.keys_7_where", "settings (“{settings}”)",
     "The web page, the table of the keys, row 7: where the key works."},
    {"page.keys_7_key", "[Up], [Down]", "The web page, the table of the keys, row 7: the key."},
    {"page.keys_7_does", "choose a row",
     "The web page, the table of the keys, row 7: what it does."},
    {"page.keys_8_where", "settings",
     "The web page, the table of the keys, row 8: where the key works."},
    {"page.keys_8_key", "[Enter]", "The web page, the table of the keys, row 8: the key."},
    {"page.keys_8_does", "type a new value for the row (Enter on “{back}” closes the dialog)",
     "The web page, the table of the keys, row 8: what it does."},
    {"page.keys_9_where", "settings",
     "The web page, the table of the keys, row 9: where the key works."},
    {"page.keys_9_key", "[Esc]", "The web page, the table of the keys, row 9: the key."},
    {"page.keys_9_does", "close the dialog",
     "The web page, the table of the keys, row 9: what it does."},
    {"page.keys_10_where", "entry field",
     "The web page, the table of the keys, row 10: where the key works."},
    {"page.keys_10_key", "digits, [Backspace], [Enter], [Esc]",
     "The web page, the table of the keys, row 10: the key."},
    {"page.keys_10_does", "type up to five digits; Enter accepts, Esc abandons",
     "The web page, the table of the keys, row 10: what it does."},
    {"page.keys_11_where", "any screen",
     "The web page, the table of the keys, row 11: where the key works."},
    {"page.keys_11_key", "[Pause]", "The web page, the table of the keys, row 11: the key."},
    {"page.keys_11_does", "hold the program until the next key, which is lost",
     "The web page, the table of the keys, row 11: what it does."},
    {"page.keys_12_where", "any screen",
     "The web page, the table of the keys, row 12: where the key works."},
    {"page.keys_12_key", "[F12]", "The web page, the table of the keys, row 12: the key."},
    {"page.keys_12_does",
     "save the screen as a picture, brownian-0001.png, brownian-0002.png ... (a download)",
     "The web page, the table of the keys, row 12: what it does."},
    {"page.keys_13_where", "page",
     "The web page, the table of the keys, row 13: where the key works."},
    {"page.keys_13_key", "[Alt+Enter], the button",
     "The web page, the table of the keys, row 13: the key."},
    {"page.keys_13_does", "full screen on and off ([F11] is the browser's own)",
     "The web page, the table of the keys, row 13: what it does."},
    {"page.keys_14_where", "page",
     "The web page, the table of the keys, row 14: where the key works."},
    {"page.keys_14_key", "[Tab], a click outside the picture",
     "The web page, the table of the keys, row 14: the key."},
    {"page.keys_14_does",
     "the keys go back to the browser (scrolling, the buttons); a click or a tap on the picture "
     "gives them to the program again",
     "The web page, the table of the keys, row 14: what it does."},
    {"page.keys_15_where", "any screen",
     "The web page, the table of the keys, row 15: where the key works."},
    {"page.keys_15_key", "[F9]", "The web page, the table of the keys, row 15: the key."},
    {"page.keys_15_does",
     "a screen reader is told the gas in a few words: how many molecules, where the marked one is "
     "and where it goes, the panel's values",
     "The web page, the table of the keys, row 15: what it does."},
    {"page.keys_16_where", "page",
     "The web page, the table of the keys, row 16: where the key works."},
    {"page.keys_16_key", "[Ctrl] with a letter or a digit, [Alt+Left], [F5], [F11]",
     "The web page, the table of the keys, row 16: the keys (keep the keys' names as the keyboard "
     "marks them)."},
    {"page.keys_16_does",
     "the browser's own (reload, find, history, full screen): never the program's, nor kept in a "
     "saved run",
     "The web page, the table of the keys, row 16: what they do."},
    {"page.help_touch",
     "On a phone, a tablet or a whiteboard, the buttons under the picture (beside it on a phone "
     "held sideways) type the same keys (“Keys on screen” shows or hides them).",
     "The web page: the help under the table of the keys, on touch screens."},
    {"page.help_full",
     "Full screen shows the picture as large as it goes, with the keys on screen when they are "
     "shown (beside the picture on a screen wider than high); Esc leaves it. On a projector, “High "
     "contrast” makes the grey under the texts nearly white, so that every text stands out "
     "([?look=contrast]).",
     "The web page: the help on full screen and the high-contrast look (keep ?look=contrast as it "
     "is)."},
    {"page.help_links",
     "A part of the address the page does not take (such as the [?fbclid=...] a chat adds to a "
     "link) is left alone; a value it cannot use is named in a line under the picture, and the "
     "page starts without it.",
     "The web page: the help on the address's parts it does not take (keep ?fbclid=... as it is)."},
    {"page.help_data",
     "The run's data download as the native program writes them: “Statistics (CSV)” a line a frame "
     "of the animation, “Trace (CSV)” the marked molecule's place and velocity a line a frame, "
     "“Plot (SVG)” the panel's values against the frames, and “Film (GIF)” what the screen showed "
     "since the page started (or since “Record” was switched on), at most 50 MB.",
     "The web page: the help on the buttons of the run's data; name the buttons as their own words "
     "name them."},
    {"page.help_address",
     "The address can carry the program's options: [?seed=7] repeats a run exactly, [?fps=35] sets "
     "the pace (frames a second, 70 by default), [?lang=de] shows the page and the screens in that "
     "language ({languages}; without it the page follows the browser's languages), [?keys=...] "
     "types a key script first (its [shot NAME] and [picture NAME] save the screen as downloads: "
     "at most 20, one a second). “Save this run” downloads what was typed as a key script, "
     "[brownian-run.keys] (the native program repeats it with [brownian --keys "
     "brownian-run.keys]), and shows a link that repeats it; “Save as page” downloads a copy of "
     "this page that opens straight into the run.",
     "The web page: the help on the address's options and the buttons that save a run; {languages} "
     "is the list of the languages' codes."},
    {"page.help_catalogue",
     "A catalogue of the program's words (a [.po] file, see “Translate it into your language” in "
     "the README) dropped on the page shows the screens in its language, each text in its room, "
     "and names every text that does not fit, as [brownian --check-language] does.",
     "The web page: the help on a translator's catalogue dropped on the page."},
    {"page.credits", "Credits", "The web page: the heading of the credits of the fonts."},
    {"page.credits_font",
     "The small stroked font is made from the Hershey Roman Simplex glyphs and the simplex Greek "
     "capitals of Debian's `hershey-fonts-data`; the small letters, the digits, a few capitals, "
     "the marks of the letters beyond ASCII, the Cyrillic letters and the small Greek ones are the "
     "program's own strokes.",
     "The web page, the credits: how the screens' font is made (its licence's notice follows it in "
     "English, as its authors wrote it)."},
    {"page.credits_console",
     "The console glyphs (8 x 14) are read from Terminus Font (`Lat15-Terminus14.psf.gz` and "
     "`Uni2-Terminus14.psf.gz` of Debian's `console-setup-linux`).",
     "The web page, the credits: where the glyphs of the digits typed in the entry field come from "
     "(the font's copyright follows in English)."},
    {"page.catalogue_fits",
     "{file}: every text fits its room. Its screens, as the program draws them:",
     "The web page, a catalogue dropped on it: the line over its screens when every text fits; "
     "{file} is the file's name."},
    {"page.catalogue_faults",
     "{file}: what the check finds, a line a fault, then its screens as the program draws them:",
     "The web page, a catalogue dropped on it: the line over the list of its faults."},
    {"page.catalogue_bad", "{file} is no catalogue the program can read: {why}",
     "The web page, a file dropped on it that is no catalogue; {why} is the reader's line, in "
     "English."},
    {"page.catalogue_leave", "Back to the page's own language",
     "The web page, a catalogue dropped on it: the button that leaves its words."},
    {"page.contrast", "High contrast",
     "The web page: the switch of the high-contrast look, in which every text of the picture "
     "stands out."},
    {"page.reading", "Read the panel",
     "The web page: the label of the choice of how often a screen reader is told the statistics "
     "panel's values again."},
    {"page.reading_5", "every 5 s",
     "The web page: a choice of how often the panel is read: every five seconds."},
    {"page.reading_10", "every 10 s",
     "The web page: a choice of how often the panel is read: every ten seconds."},
    {"page.reading_30", "every 30 s",
     "The web page: a choice of how often the panel is read: every thirty seconds."},
    {"page.reading_never", "never",
     "The web page: a choice of how often the panel is read: never again while it shows."},
    {"page.link_copied", "The link is copied.",
     "The web page: the line under the picture once the link that repeats the run is copied."},
    {"page.link_file",
     "This link repeats the run only where the page is on a web server; to send the run as a file, "
     "use “{save_page}”.",
     "The web page: the line under the picture when the page was opened from a file; {save_page} "
     "is the button “Save as page”."},
    {"page.data",
     "The run's data:", "The web page: the label before the buttons that download the run's data."},
    {"page.data_stats", "Statistics (CSV)",
     "The web page: the button that downloads the statistics, a CSV file (keep CSV as it is)."},
    {"page.data_trace", "Trace (CSV)",
     "The web page: the button that downloads the marked molecule's trace, a CSV file."},
    {"page.data_plot", "Plot (SVG)",
     "The web page: the button that downloads the plot of the statistics, an SVG picture."},
    {"page.data_film", "Film (GIF)",
     "The web page: the button that downloads the film of the screen, a GIF picture."},
    {"page.record", "Record",
     "The web page: the switch that records the film; switched on again, a new film begins."},
    {"page.film_held", "Film: {seconds} s, {megabytes} MB (at most 50 MB)",
     "The web page: what the film holds so far, {seconds} seconds and {megabytes} megabytes."},
    {"page.film_off", "Film: not recording", "The web page: no film is being recorded."},
    {"page.film_full", "The film has reached 50 MB: it stops there.",
     "The web page: the film stopped at its bound."},
    {"page.film_no_pace", "Film: no pace (fps=0), no film",
     "The web page: at ?fps=0 the run has no pace and no film (keep fps=0 as it is)."},
    {"page.file_full", "{file} has reached 50 MB: it ends there.",
     "The web page: a file of the run's data stopped at its bound; {file} is its name."},
    {"page.bad_seed",
     "The address's seed “%s” is not a whole number from 0 to 65535: the run takes a seed of its "
     "own.",
     "The web page: the line under the picture when the address's seed= is no such number (%s); "
     "the program starts without it."},
    {"page.bad_fps",
     "The address's pace fps=“%s” is not a whole number of frames a second from 0 to 1000: the "
     "program runs at 70.",
     "The web page: the line under the picture when the address's fps= is no such number (%s; keep "
     "fps as it is)."},
    {"page.bad_draw",
     "The address's draw=“%s” is neither webgl nor canvas: the page chooses how it draws.",
     "The web page: the line under the picture when the address's draw= is neither word (%s; keep "
     "draw, webgl and canvas as they are)."},
    {"page.bad_look",
     "The address's look=“%s” is neither contrast nor default: the program's own colours.",
     "The web page: the line under the picture when the address's look= is neither word (%s; keep "
     "look, contrast and default as they are)."},
    {"page.refuse_keys", "The keys, line %d: %s.",
     "The web page: the line in the program's place when the address's keys= is no key script; %d "
     "is the script's line, %s what is wrong with it, in English."},
    {"page.refuse_pictures", "The keys may save at most %d pictures, one a second; these save %d.",
     "The web page: the line in the program's place when the address's keys= save too many "
     "pictures."},
};
// Taken from the array itself, so a new entry is counted without further edits; an int because the
// loops over words and their numbers are in int.
const int word_table_size = static_cast<int>(std::size(word_table));
// The words the rooms name stand first in the table, in the order of `word`.
constexpr bool in_order(std::initializer_list<std::pair<word, std::string_view>> named) {
    // The enumerator's value is used as an index, exactly as tr does at run time, and the place
    // found there is compared character by character. An enumerator beyond the table's end also
    // stops the build, because reading outside an array is not a constant expression.
    for (const auto& [w, place] : named)
        if (std::string_view(word_table[static_cast<int>(w)].place) != place) return false;
    // Only the pairs handed in are checked: an enumerator left out of the list passes unnoticed,
    // so a new one has to be added to the list below as well.
    return true;
}
// Inserting, removing or moving one of these entries without the same change to the enumeration
// stops the build here; otherwise the texts after it would all shift by one. The check also covers
// the runs of neighbours that fill_screens counts through: four menu labels, seven dialog rows and
// three panel labels.
static_assert(in_order({
    {word::menu_about, "menu.about"},
    {word::menu_settings, "menu.settings"},
    {word::menu_simulation, "menu.simulation"},
    {word::menu_exit, "menu.exit"},
    {word::about_title, "about.title"},
    {word::about_line1, "about.line1"},
    {word::about_line2, "about.line2"},
    {word::about_ok, "about.ok"},
    {word::dialog_title, "dialog.title"},
    {word::dialog_molecules, "dialog.molecules"},
    {word::dialog_speed, "dialog.speed"},
    {word::dialog_x, "dialog.x"},
    {word::dialog_y, "dialog.y"},
    {word::dialog_z, "dialog.z"},
    {word::dialog_mass, "dialog.mass"},
    {word::dialog_back, "dialog.back"},
    {word::dialog_back_value, "dialog.back_value"},
    {word::dialog_bad_input, "dialog.bad_input"},
    {word::panel_speed, "panel.speed"},
    {word::panel_energy, "panel.energy"},
    {word::panel_temperature, "panel.temperature"},
    {word::describe_highlighted, "describe.highlighted"},
    {word::describe_entry, "describe.entry"},
    {word::describe_button, "describe.button"},
    {word::describe_entry_open, "describe.entry_open"},
    {word::describe_removed, "describe.removed"},
    {word::describe_paused, "describe.paused"},
    {word::describe_going_on, "describe.going_on"},
    {word::describe_panel_hidden, "describe.panel_hidden"},
    {word::describe_marked, "describe.marked"},
    {word::describe_unmarked, "describe.unmarked"},
    {word::describe_molecules, "describe.molecules"},
    {word::describe_one_marked, "describe.one_marked"},
    {word::describe_none_marked, "describe.none_marked"},
    {word::describe_left, "describe.left"},
    {word::describe_middle, "describe.middle"},
    {word::describe_right, "describe.right"},
    {word::describe_far, "describe.far"},
    {word::describe_near, "describe.near"},
    {word::describe_moving, "describe.moving"},
    {word::describe_to_right, "describe.to_right"},
    {word::describe_to_left, "describe.to_left"},
    {word::describe_down, "describe.down"},
    {word::describe_up, "describe.up"},
    {word::describe_towards, "describe.towards"},
    {word::describe_away, "describe.away"},
    {word::describe_and, "describe.and"},
    {word::describe_still, "describe.still"},
    {word::plot_speed, "plot.speed"},
    {word::plot_energy, "plot.energy"},
    {word::plot_temperature, "plot.temperature"},
    {word::plot_title, "plot.title"},
    {word::plot_frames, "plot.frames"},
    {word::plot_run, "plot.run"},
    {word::plot_summary, "plot.summary"},
    {word::plot_dense, "plot.dense"},
    {word::plot_empty, "plot.empty"},
    {word::language_name, "language.name"},
}));

namespace {

// The code of the program's own language, whose catalogue holds the described texts.
constexpr std::string_view own_code = "sr";

// The languages: the program's own, English and the catalogues, in their order.
struct language_entry {
    // Points at the catalogue's own code or at a literal; the entry owns neither.
    const char* code;
    // Points into the catalogues array, which lives as long as the program, so the entry may be
    // copied and sorted freely.
    const catalogue* cat; // null for English, the words' own
};

// The index in this list is the language number that the functions below take and answer. The list
// does not change after it is built, so a number stays valid for the whole run, but adding a
// catalogue can change the numbers in the next build. The code is therefore the thing to store,
// not the number.
const std::vector<language_entry>& languages() {
    // Built on the first call and not at a fixed point of static initialisation, so a caller that
    // runs before main also gets a complete list.
    static const std::vector<language_entry> list = [] {
        // The lambda is called on the spot: the vector can be filled and sorted inside it while
        // the list itself stays const.
        std::vector<language_entry> v;
        // Takes the address of the array's element and not of a copy, since the pointer has to
        // outlive this loop.
        for (int i = 0; i < catalogue_count; ++i)
            v.push_back({catalogues[i].code, &catalogues[i]});
        // English has no catalogue, as its texts stand in word_table. It goes in before the sort
        // and so takes its place among the others by its code.
        v.push_back({"en", nullptr});
        // With the codes "de", "sr", "sr-Cyrl" and "en" the order becomes "sr", "de", "en",
        // "sr-Cyrl": the program's own language first, the rest by code.
        std::sort(v.begin(), v.end(), [](const language_entry& a, const language_entry& b) {
            // The comparison with a string_view looks at the characters, not at the pointers, and
            // wants the whole code: "sr-Cyrl" does not count as the own language.
            const bool a_own = a.code == own_code;
            const bool b_own = b.code == own_code;
            // When just one of the two is the own language, it goes first: the answer is true if
            // that one is a and false if it is b. This keeps the ordering consistent, as std::sort
            // requires.
            if (a_own != b_own) return a_own;
            // Compared as string_view because < on two plain char pointers would order them by
            // address.
            return std::string_view(a.code) < std::string_view(b.code);
        });
        return v;
    }();
    // The reference stays good until the program ends, so callers may hold on to it.
    return list;
}

// A word's translation among entries sorted by place; null where they lack it or leave it empty.
const char* look_up(const translation* entries, int count, std::string_view place) {
    // One past the last entry; with a count of 0 it equals entries, and the search then answers
    // end at once.
    const translation* end = entries + count;
    // A binary search for the first entry whose place is not before the wanted one. It works only
    // if the entries are sorted by the bytes of their places, the order that use_translations also
    // sorts by.
    const translation* t = std::lower_bound(
        entries, end, place, [](const translation& e, std::string_view p) { return e.place < p; });
    // The search answers the next greater place when the wanted one is missing, or end when there
    // is none greater, so both have to be ruled out, and end first, because it must not be read.
    // An entry with an empty text counts as untranslated, which lets the caller fall back instead
    // of showing nothing.
    if (t == end || t->place != place || !*t->text) return nullptr;
    // The entry's own text is handed out without copying the characters, so it is valid only as
    // long as they are.
    return t->text;
}

// Word number w in the given language, independent of the language in use. There are two
// fallbacks: an unknown language becomes the program's own, and a word its catalogue lacks becomes
// the English one. The word number itself is not checked and must lie in 0..word_table_size - 1.
const char* in_language(int language, int w) {
    const std::vector<language_entry>& list = languages();
    // The number -1, which find_language and best_language answer for no match, ends up here as
    // the program's own language. The replacement is not tested again, so the catalogues must
    // include one with the code own_code.
    if (language < 0 || language >= static_cast<int>(list.size())) language = program_language();
    // Null when the language is English.
    const catalogue* c = list[static_cast<std::size_t>(language)].cat;
    // English skips the search and goes straight to the table's text below.
    const char* found = c ? look_up(c->entries, c->count, word_table[w].place) : nullptr;
    // The word's English text is the last resort, so a catalogue that is only partly translated
    // gives a mixture and not gaps.
    return found ? found : word_table[w].english;
}

// The texts now in use, worked out in advance for the whole table, so that asking for a word while
// drawing is a plain array access and not a search in a catalogue.
struct words_in_use {
    // Holds -1 before the first choice and again while a translator's entries are in use, which
    // have no number in languages().
    int language = -1;
    // Empty means that nothing has been chosen yet, which is what ensure_in_use tests; afterwards
    // it has word_table_size elements. The pointers do not own their texts.
    std::vector<const char*> words; // by the table's order
    // The same pointers once more, arranged by screen for the drawing code. It is derived from
    // words and has to be refilled whenever they change.
    screen_texts screens{};
};
// The single instance, shared by the functions below. use_language and use_translations replace
// its contents as a whole; tr and texts read it.
words_in_use in_use;

// Copies the drawing code's texts out of the words in use. It has to run after words is filled: tr
// then finds the list non-empty and does not start a use_language of its own in the middle of
// another change.
void fill_screens() {
    screen_texts& s = in_use.screens;
    // Counts on from menu_about: k = 2 gives menu_simulation. The item numbers in menu1 start at
    // 1, hence the item - 1 in draw_label.
    for (int k = 0; k < 4; ++k)
        s.menu[k] = tr(static_cast<word>(static_cast<int>(word::menu_about) + k));
    s.title = tr(word::about_title);
    s.credits[0] = tr(word::about_line1);
    s.credits[1] = tr(word::about_line2);
    s.ok = tr(word::about_ok);
    s.dialog_title = tr(word::dialog_title);
    // r is the dialog's row index: 0 is dialog_molecules, 5 is dialog_mass and 6 is dialog_back,
    // the row whose Enter closes the dialog.
    for (int r = 0; r < 7; ++r)
        s.rows[r] = tr(static_cast<word>(static_cast<int>(word::dialog_molecules) + r));
    // The dialog copies this text into a value cell of eight chars, so a translation of it has to
    // fit in seven bytes and the terminating zero. Letters beyond ASCII take more than one byte
    // each in UTF-8.
    s.return_value = tr(word::dialog_back_value);
    s.bad_input = tr(word::dialog_bad_input);
    // The three labels in the table's order: mean speed, mean kinetic energy, temperature.
    for (int k = 0; k < 3; ++k)
        s.panel[k] = tr(static_cast<word>(static_cast<int>(word::panel_speed) + k));
}

// Lets a program that never chooses a language work in its own one: whatever reads in_use calls
// this first.
void ensure_in_use() {
    // Does nothing after the first choice, by whichever function it was made, because both leave
    // words filled. A translator's entries are therefore not replaced here although their language
    // number is -1.
    if (in_use.words.empty()) use_language(program_language());
}

// A language tag as a list of subtags: lower case, "_" read as "-", the locale's encoding
// (".UTF-8") left out and its modifier ("@latin", "@cyrillic") read as the script it names.
std::vector<std::string> subtags(std::string_view tag) {
    // Stays empty unless the modifier names a script; an empty one adds no subtag at the end.
    std::string script;
    // The modifier has to be taken before the encoding is cut off, since it stands after it: in
    // "sr_RS.UTF-8@latin" a cut at the dot would lose "@latin" too.
    const std::size_t at = tag.find('@');
    if (at != std::string_view::npos) {
        // A copy, because the view's characters belong to the caller and are lowered in place
        // here.
        std::string modifier(tag.substr(at + 1));
        // The cast to unsigned char is needed because tolower is undefined for the negative values
        // a plain char can have.
        for (char& c : modifier)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The four-letter code in lower case, as the subtags are. Other modifiers, such as
        // "@euro", say nothing about the script and are dropped.
        if (modifier == "latin") script = "latn";
        if (modifier == "cyrillic") script = "cyrl";
        // Leaves "sr_RS.UTF-8" of the example.
        tag = tag.substr(0, at);
    }
    // Without a dot, find answers npos and substr keeps the whole tag.
    tag = tag.substr(0, tag.find('.'));
    // Starts with one empty part, so the answer has a first element even for an empty tag;
    // best_language reads parts[0] without asking.
    std::vector<std::string> parts(1);
    // Each separator opens a new part and other characters are added to the last one: "sr_RS"
    // becomes "sr", "rs". Two separators in a row leave an empty part between them.
    for (char c : tag) {
        if (c == '-' || c == '_')
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The script goes directly behind the language, where a tag such as "sr-Latn-RS" has it. The
    // example ends as "sr", "latn", "rs", and best_language can look for a script at index 1 in
    // either spelling.
    if (!script.empty()) parts.insert(parts.begin() + 1, script);
    return parts;
}

// A language subtag: two or three letters; a script subtag: four.
bool letters(const std::string& s, std::size_t lo, std::size_t hi) {
    // Both bounds are included, and upper case fails, so the string must have been through
    // subtags. The length tells the kinds apart: "at" in "de-AT" is no script, and neither is
    // "1996" in "de-1996", which has four characters but no letters.
    return s.size() >= lo && s.size() <= hi &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

} // namespace

// English is counted as well, so this is catalogue_count + 1; valid language numbers run from 0 to
// one less.
int language_count() { return static_cast<int>(languages().size()); }

// The number has to be a valid one: unlike in_language, this has no fallback for -1 or a number
// past the end.
const char* language_code(int language) {
    return languages()[static_cast<std::size_t>(language)].code;
}

// Each catalogue gives its own name for itself. One that lacks the entry would be listed under the
// word's English text, "English", so a new catalogue needs it filled in.
const char* language_name(int language) { return tr_in(language, word::language_name); }

// The number of the language with exactly this code, or -1. Case does not matter and "_" may stand
// for "-", so "SR_cyrl" finds "sr-Cyrl". Nothing is shortened: "de-AT" does not find "de", which
// is the work of best_language.
int find_language(std::string_view code) {
    std::string wanted;
    // Only the code asked for has its "_" changed; the catalogues' codes are expected to be
    // written with "-".
    for (char c : code)
        wanted += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < language_count(); ++i) {
        // Lowered as well, because a catalogue's code can hold capitals, as "sr-Cyrl" does, and
        // best_language asks with lower-case subtags.
        std::string have;
        for (const char* c = language_code(i); *c; ++c)
            have += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        // The whole code has to agree, so "sr" does not stop at "sr-Cyrl".
        if (have == wanted) return i;
    }
    return -1;
}

// Picks a language from a list of wishes, best first, and answers -1 if none can be met. It takes
// an Accept-Language header as well as a locale list such as "de_AT:en". For each wish it tries
// the language with its script, then the language alone, then any script of that language, before
// it turns to the next wish.
int best_language(std::string_view wanted) {
    std::size_t start = 0;
    while (start < wanted.size()) {
        // Comma and blank separate the tags of a header, the colon those of a locale list. A ", "
        // therefore yields an empty tag between the two, which the test of the letters below
        // drops.
        std::size_t end = wanted.find_first_of(",: \t\n", start);
        // The last tag has no separator behind it.
        if (end == std::string_view::npos) end = wanted.size();
        std::string_view tag = wanted.substr(start, end - start);
        // Moved on before anything can `continue`, so that a rejected tag cannot hold the loop in
        // place. After the last tag it lies beyond the size, which ends the loop.
        start = end + 1;
        // The weight is cut off, not compared: the order of the tags alone decides. When a blank
        // precedes the weight, as in "de; q=0.8", the weight arrives as a tag of its own and fails
        // the test of the letters.
        tag = tag.substr(0, tag.find(';')); // an Accept-Language weight, ";q=0.8"
        // "de_AT.UTF-8" gives "de", "at"; a region plays no part in the choice.
        const std::vector<std::string> parts = subtags(tag);
        // An empty tag fails here too, as its only part has no letters.
        if (!letters(parts[0], 2, 3)) continue; // "C", "POSIX", "*"
        // The second subtag counts as a script only when it has four letters: "cyrl" in
        // "sr-Cyrl-RS" does, "rs" in "sr-RS" does not.
        const std::string script = parts.size() > 1 && letters(parts[1], 4, 4) ? parts[1] : "";
        if (!script.empty()) {
            // Asked before the bare language, so that "sr-Cyrl" is not answered with the catalogue
            // "sr" when one in that script exists.
            const int exact = find_language(parts[0] + "-" + script);
            if (exact >= 0) return exact;
        }
        // Reached without a script, or with one that has no catalogue: the language in another
        // script is preferred to the next language on the list.
        const int own = find_language(parts[0]);
        if (own >= 0) return own;
        // Only a catalogue in a script of its own: it still speaks the language.
        for (int i = 0; i < language_count(); ++i) {
            // Split in the same way as the wish, so that the first parts can be compared:
            // "sr-Cyrl" gives "sr", "cyrl".
            const std::vector<std::string> have = subtags(language_code(i));
            // Where several scripts of the language exist, the first in the order of languages()
            // is taken.
            if (have[0] == parts[0]) return i;
        }
    }
    // No wish could be met, or there was none; the choice of a default is left to the caller.
    return -1;
}

// The number of the language with own_code. It is 0 whenever that catalogue is there, since
// languages() sorts it first.
int program_language() {
    // Looked up once: the list is fixed, and in_language and the dialog's title ask for this
    // repeatedly.
    static const int own = find_language(own_code);
    return own;
}

// Puts a language into use for tr and texts. The number is stored as given: with one outside the
// list the words are the program's own, while current_language still answers that number.
void use_language(int language) {
    in_use.language = language;
    // Sets the full size first, so that the loop can write by index; from here on ensure_in_use
    // regards a language as chosen.
    in_use.words.assign(static_cast<std::size_t>(word_table_size), nullptr);
    // Goes through in_language and not tr, because tr would read the very list that is being
    // filled.
    for (int w = 0; w < word_table_size; ++w)
        in_use.words[static_cast<std::size_t>(w)] = in_language(language, w);
    // Last, as it reads the finished words. Left out, tr would speak the new language while the
    // screens kept the old one.
    fill_screens();
}

// Puts a set of entries from outside the built-in catalogues into use. A word they lack appears in
// English, not in the program's own language, and a count of 0 gives English throughout. Their
// texts are not copied, so they have to stay alive while they are in use.
void use_translations(const translation* entries, int count) {
    // A copy of the entries, so that they may come in any order and the caller's array is left as
    // it was.
    std::vector<translation> sorted(entries, entries + count);
    // The same byte order that look_up searches by. Among entries with an equal place the sort
    // promises no order, so which of them is used is not fixed; places should occur once.
    std::sort(sorted.begin(), sorted.end(), [](const translation& a, const translation& b) {
        return std::string_view(a.place) < std::string_view(b.place);
    });
    // These entries are no member of languages(), so there is no number to report.
    in_use.language = -1;
    in_use.words.assign(static_cast<std::size_t>(word_table_size), nullptr);
    // Does the work of in_language on the sorted copy, which is needed only until the loop ends.
    for (int w = 0; w < word_table_size; ++w) {
        const char* found =
            look_up(sorted.data(), static_cast<int>(sorted.size()), word_table[w].place);
        // Found or not, the slot gets a text, so tr does not have to test for null.
        in_use.words[static_cast<std::size_t>(w)] = found ? found : word_table[w].english;
    }
    fill_screens();
}

// The number last given to use_language, or -1 while the entries of use_translations are in use.
int current_language() {
    // Without this the first call could answer the initial -1, which would look like a
    // translator's entries in use.
    ensure_in_use();
    return in_use.language;
}

// The word in the language in use. The pointer is for reading at once: after a change of language
// it still shows the old text, so it should be asked for again and not stored.
const char* tr(word w) {
    ensure_in_use();
    // The enumerator serves directly as the index, which the static_assert above makes sure of.
    return in_use.words[static_cast<std::size_t>(w)];
}

// Leaves the language in use alone. The dialog relies on that when it measures the title in the
// program's own language to place the title of the current one.
const char* tr_in(int language, word w) { return in_language(language, static_cast<int>(w)); }

// For words known by their place, among them those without an enumerator, such as "page.start". An
// unknown place answers null, unlike a missing translation, which answers the English text.
const char* tr(std::string_view place) {
    ensure_in_use();
    // A search from the front, because the table stands in the order of `word` and is not sorted
    // by place.
    for (int w = 0; w < word_table_size; ++w)
        if (word_table[w].place == place) return in_use.words[static_cast<std::size_t>(w)];
    // The caller has to expect this for a place that does not come from the table.
    return nullptr;
}

// The same search, but for a given language and without touching the one in use; a number outside
// the list means the program's own language, as in in_language.
const char* tr_in(int language, std::string_view place) {
    for (int w = 0; w < word_table_size; ++w)
        if (word_table[w].place == place) return in_language(language, w);
    // A misspelt place is told apart from an untranslated word only by this null.
    return nullptr;
}

// The texts the drawing code uses, grouped by screen. The reference is to the one shared object,
// so a reference already held shows the new texts after a change of language.
const screen_texts& texts() {
    // Fills the screens on the first call; before that their pointers are null.
    ensure_in_use();
    return in_use.screens;
}
