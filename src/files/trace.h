// SPDX-License-Identifier: MIT
// --trace: the marked molecule (key t of the animation) as data, one CSV line for each frame
// drawn while a molecule is marked:
//   run,frame,x,y,z,vx,vy,vz
// run and frame number the frames as the statistics file does (frames.h); the position and the
// velocity are the record as the frame drew it, printed with 17 significant digits, so a double
// read back is the double written.
#pragma once

#include <string>

namespace files {

// start(): opens the file at path as every output of the program is written (output.h) and
// writes the header line. On a fault answers false with one line in `error`.
bool trace_open(const std::string& path, std::string& error);
// The runtime, at the looks at the keyboard that do not wait, after count_look; `drawn` for the
// look that follows each animation frame, which writes the marked record's line while one is
// marked. Nothing while no file is open.
void trace_look(bool drawn);
// The quit path: completes the file (a fault is lost output: the program's status is 1).
void trace_close();

} // namespace files
