// SPDX-License-Identifier: MIT
// --describe and the web page's live region: the texts the screen shows, read off the visual
// page's texts (pc/ink.h) as a person reads them, a block of lines each time they change.
//
// A block has a line for each group of texts that stand side by side, top to bottom and left to
// right: texts on one row join with a space (the parts of a number, which the panel draws in
// places of their own, with none: "4.24"), and a wide gap starts a new line, as between the
// menu's items, but for a label (ending in ':' or '=') and its value. A line whose text is
// highlighted (yellow on light blue: the menu's item, the dialog's row, the about box's button)
// begins "highlighted: ", and the digits of the entry field, the only console text, "entry field: "
// (in Serbian "izabrano: ", "unos: ").
#pragma once

#include <cstdint>
#include <string>

namespace files {

// The block of what the visual page shows now, each line ending in a newline; empty when it
// shows no text.
std::string describe_screen();

// The runtime, at each look at the keyboard while a block is wanted (a --describe file or a
// display that says it): true with the block in `block` when it is due, that is when the text
// shown differs from the last block's. A block that differs from the last only in its numbers
// (the panel's values, which change every frame; not the digits typed in the entry field) is
// due no sooner than five seconds of the display's clock (now_ms) after it.
bool describe_due(std::uint64_t now_ms, std::string& block);

// --describe FILE (native only, describe_file.cpp): start() opens it as every output of the
// program is written (output.h); on a fault false with one line in `error`.
bool describe_open(const std::string& path, std::string& error);
// Each block due, followed by an empty line, with one write. Nothing while no file is open.
void describe_put(const std::string& block);
// The quit path: completes the file (a fault is lost output: the program's status is 1).
void describe_close();

} // namespace files
