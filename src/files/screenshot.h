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

// The folder save_numbered writes into, as a person names it: the current folder's full path, or
// "~" and "~/..." for the home folder ($HOME) and what lies inside it; empty in the web page,
// whose pictures are the browser's downloads, and when the current folder has no path (it was
// removed). The runtime puts it before the name in the window's title on F12.
std::string pictures_folder();

} // namespace files
