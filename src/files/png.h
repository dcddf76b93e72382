// SPDX-License-Identifier: MIT
// PNG files of the screen, for the key script's shots and the F12 screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/graphics.h"

namespace files {

// w x h pixels (0x00RRGGBB, row by row) as the bytes of an 8-bit RGB PNG file; false with one
// line in `error` when there are none or they cannot be encoded.
bool encode_png(const pc::rgb* pixels, int w, int h, std::vector<unsigned char>& bytes,
                std::string& error);
// The same written to path as the program writes every file (output.h): complete, or not at all.
// On a fault false with one line in `error`.
bool write_png(const std::string& path, const pc::rgb* pixels, int w, int h, std::string& error);
// A picture of few colours (the language check's sheet): w x h indices into `colours` (at most
// 256) written as an 8-bit indexed PNG file, as write_png writes; a third of the bytes to pack.
bool write_indexed_png(const std::string& path, const std::uint8_t* indices,
                       const std::vector<pc::rgb>& colours, int w, int h, std::string& error);

} // namespace files
