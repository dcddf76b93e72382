// PNG files of the screen, for the key script's shots.
#pragma once

#include <string>

#include "platform/graphics.h"

namespace pc {

// Writes w x h pixels (0x00RRGGBB, row by row) to path as an 8-bit RGB PNG. On a fault answers
// false with one line saying what went wrong; a half-written file is removed.
bool write_png(const char* path, const rgb* pixels, int w, int h, std::string& error);

} // namespace pc
