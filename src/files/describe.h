// SPDX-License-Identifier: MIT
// --describe and the web page's live region: what the screen says, read off the visual page's
// texts (pc/ink.h) as a person reads them, told as it changes rather than the whole screen again.
//
// A screen's texts are lines: each group of texts that stand side by side, top to bottom and left
// to right; texts on one row join with a space (the parts of a number, which the panel draws in
// places of their own, with none: "4.24"), and a wide gap starts a new line, as between the
// menu's items, but for a label (ending in ':' or '=') and its value. A line whose text is
// highlighted is yellow on light blue: the menu's item, the dialog's row, the about box's button.
//
// When a screen appears (the menu, the about box, the settings dialog, the animation) its lines
// are said once, the highlighted one marked ("highlighted: Settings"; the about box's highlighted
// line is its button, "button: OK"). Then each key says only what it changed: the item or row
// newly highlighted, a value changed, the entry field opened with its row's name, each digit
// typed or removed, "Los unos" and the row it returns to; in the animation the panel shown (its
// values) or hidden, a molecule marked (where it is) or no longer marked, and the panel's values
// again at a pace while it is shown. Pause and its end, and the gas described (F9), are told
// when they come.
#pragma once

#include <cstdint>
#include <string>

namespace files {

// The runtime, at each look at the keyboard while a block is wanted (a --describe file or a
// display that says it), `animating` while the looks are the animation's: true with the block in
// `block` when something is to be said, at now_ms on the display's clock.
bool describe_due(std::uint64_t now_ms, bool animating, std::string& block);
// The runtime: Pause began (on) or ended; the next block says so.
void describe_pause(bool on);
// The runtime, on F9: the next block describes the gas.
void describe_gas();
// How often the panel's values are said again while they change: every_ms, 0 never. Five
// seconds until the page's reader chooses another pace.
void describe_reading_every(std::uint64_t every_ms);

// The gas in a few words: how many molecules, whether one is marked and where it is (its third
// of the width, its half of the depth, the way it moves), and the panel's values.
std::string describe_the_gas();

// --describe FILE (native only, describe_file.cpp): start() opens it as every output of the
// program is written (output.h), with a first line that names the language and the look; on a
// fault false with one line in `error`.
bool describe_open(const std::string& path, std::string& error);
// Each block due, followed by an empty line, with one write. Nothing while no file is open.
void describe_put(const std::string& block);
// The quit path: completes the file (a fault is lost output: the program's status is 1).
void describe_close();

} // namespace files
