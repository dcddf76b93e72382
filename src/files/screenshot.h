// SPDX-License-Identifier: MIT
// Screenshots on F12: numbered PNG files in the current folder.
#pragma once

#include <string>

#include "pc/graphics.h"

namespace files {

// Writes the screen_w x screen_h pixels of `frame`, at 4:3 (640 x 480, as the monitor showed
// them: aspect.h) or with raw_pictures as they are, to the first free name from
// brownian-0001.png on (after the last one this run has written) in the current folder. A name
// is taken only when no file has it and no output of the run writes to it (output.h
// output_of_run), so nothing is ever overwritten. Answers the name, or false
// with one line saying why nothing was written. Called by the runtime on F12.
bool save_numbered(const pc::rgb* frame, bool raw_pictures, std::string& name, std::string& error);

} // namespace files
