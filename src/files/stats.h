// SPDX-License-Identifier: MIT
// --stats: the statistics of every animation frame as data, one CSV line a frame:
//   run,frame,brm,brmol,vsr,ek,t
// run counts the animation's runs from 1, frame the frames of a run from 1 (frames.h); the values
// are printed with 17 significant digits, so a double read back is the double written.
#pragma once

#include <string>

namespace files {

// start() (its outputs table), once every check of the run has passed and the display is open:
// creates the file at path (replacing one there) and writes the header line. On a fault answers
// false with one line in `error`.
bool stats_open(const std::string& path, std::string& error);
// The runtime, at the looks at the keyboard that do not wait, after count_look; `drawn` for the
// look that follows each animation frame, which writes one line of the panel's statistics
// (render.h panel_values) with the state the frame's drawing left, numbered as frames.h counts.
// Nothing while no file is open.
void stats_look(bool drawn);
// The quit path: flushes and closes the file.
void stats_close();

} // namespace files
