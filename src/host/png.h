// PNG files of the screen, for the key script's shots and the F12 screenshots.
#pragma once

#include <cstdio>
#include <string>

#include "pc/graphics.h"

namespace host {

// Writes w x h pixels (0x00RRGGBB, row by row) to path as an 8-bit RGB PNG. On a fault answers
// false with one line saying what went wrong; a half-written file is removed.
bool write_png(const char* path, const pc::rgb* pixels, int w, int h, std::string& error);
// The same into a file the caller has opened for writing and closes; a half-written file is
// the caller's to remove.
bool write_png(std::FILE* file, const pc::rgb* pixels, int w, int h, std::string& error);

} // namespace host
