// --stats: the statistics of every animation frame as data, one CSV line a frame:
//   run,frame,brm,brmol,vsr,ek,t
// run counts the animation's runs from 1, frame the frames of a run from 1; the values are
// printed with 17 significant digits, so a double read back is the double written.
#pragma once

#include <string>

namespace pc {

// start(), before the display opens: creates the file at path (replacing one there) and writes
// the header line. On a fault answers false with one line in `error`.
bool stats_open(const std::string& path, std::string& error);
// True while the file is open.
bool stats_on();
// One line for a frame of the animation. The frames of one run are those between two starts of
// the graphics (every shell pass starts them anew before its run). Called by the scene drawing
// once a frame.
void stats_line(int brm, int brmol, double vsr, double ek, double t);
// The quit path: flushes and closes the file.
void stats_close();

} // namespace pc
