// SPDX-License-Identifier: MIT
// The parts of a GIF file (GIF89a) as the film writes them, each appended to the file's bytes:
// the header with the screen's size, its colour table and the loop; then for each frame its
// graphics control and its image (a box of the screen in palette indices, coded with LZW);
// comments; the trailer. What the bytes are depends on the arguments alone.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pc/graphics.h"

namespace files {

// Every colour table has 2^gif_index_bits entries: the 16 colours, then black.
inline constexpr int gif_index_bits = 5;
// An image holds indices below this: the 16 colours and one more, which a frame may leave
// transparent.
inline constexpr unsigned gif_indices = 17;

using gif_colours = std::array<pc::rgb, 16>;
using gif_bytes = std::vector<std::uint8_t>;

// A box of the screen, in pixels.
struct gif_box {
    int left = 0;
    int top = 0;
    int w = 0;
    int h = 0;
};

// The start of a file for a screen of w x h pixels in the colours `table`, which plays again
// and again.
void gif_header(int w, int h, const gif_colours& table, gif_bytes& bytes);
// The next frame lasts delay_cs hundredths of a second (at most 65535), leaves its pixels of
// index `transparent` as the frame before showed them and stays under the frame after it.
void gif_control(std::uint64_t delay_cs, std::uint8_t transparent, gif_bytes& bytes);
// A comment of at most 255 bytes.
void gif_comment(std::string_view text, gif_bytes& bytes);
// The image of a frame at `box` (at least 1 x 1): rows[0] to rows[box.h - 1], top to bottom, each
// box.w indices below gif_indices (rows may be the same row), in a colour table of their own when
// `own` is given. Coded with LZW in codes from gif_index_bits + 1 up to 12 bits, least
// significant bit first, and the table made afresh when it is full; runs of `transparent` are
// coded as runs from a shorter length than runs of a colour, as they stand between the changes.
void gif_image(const gif_box& box, const std::uint8_t* const* rows, std::uint8_t transparent,
               const gif_colours* own, gif_bytes& bytes);
// The end of the file.
void gif_trailer(gif_bytes& bytes);

} // namespace files
