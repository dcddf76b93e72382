// SPDX-License-Identifier: MIT
// The page drawn through the palette straight into a display's pixels at the size of its view
// (view.h): the page enlarged to the whole-number size with hard pixels (each column whole
// times, each row under the centre of the row it fills, as the window has always shown the page
// at 640 x 480 times a whole number), and only what is left of the view's size beyond that
// spread between the picture's pixels as the page spreads it (spread.h): every pixel of the page
// the same number of hard screen pixels, at most one blended pixel between two, every other
// pixel one colour of the palette exactly. At a whole-number size nothing is blended. The window
// calls it for its own pixels; the benchmark and the tests call it directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/view.h"
#include "pc/graphics.h"

namespace display {

// The tables of one view's size, made once by scaler_for and kept while the size stays.
struct scaler {
    view shown;
    // For each output column and row: the page column (row) of its first part, of its second,
    // and the second's weight in 256ths (blend.h; 0: the first alone).
    std::vector<std::uint16_t> col_a, col_b, col_next;
    std::vector<std::uint16_t> row_a, row_b, row_next;
    // Between whole-number sizes, at least the page's width: for each run of 16 columns of the
    // view, the page column its indices start from and the 16 offsets from there (a byte
    // shuffle), so that a row is its palette indices shuffled to the view's width and looked up.
    // Then the blended columns: bit i of blend_after for each page column i followed by one,
    // that column and its weight; the blend is made only where the two pixels differ.
    bool shuffled = false;
    std::vector<std::uint16_t> chunk_from;
    std::vector<std::uint8_t> chunk_pick;
    std::uint64_t blend_after[pc::screen_w / 64] = {};
    std::vector<std::uint16_t> blend_col, blend_next;
    // Rows of the view made from one page row, kept between the rows that use them (16 pixels
    // more than the view's width, a run of 16 a step), and a page row through the palette at its
    // own width.
    std::vector<pc::rgb> line[2];
    int line_row[2] = {-1, -1};
    std::vector<pc::rgb> page_line;
};

// Makes the tables for a view (fit_view's answer, or a view of its own at 0, 0).
void scaler_for(scaler& s, const view& v);

// A run of output rows drawn: rows first to first + count - 1 of the view.
struct band {
    int first = 0;
    int count = 0;
};

// Draws the view's rows that show a page row marked in `changed` (screen_h flags; null: every
// row) into `out`, the view's top-left pixel, `pitch` pixels from one row to the next. The page
// is screen_w x screen_h palette indices (the low 4 bits count), `palette` their 16 pixel values
// in any order of four 8-bit channels. The bands drawn, top to bottom, replace `bands`.
void scale_page(scaler& s, const std::uint8_t* page, const pc::rgb* palette, pc::rgb* out,
                std::ptrdiff_t pitch, const bool* changed, std::vector<band>& bands);

// For the tests and the benchmark: the instructions scale_page and blend_pixels may use at most,
// as they run on processors without AVX2 (SSSE3 alone) or without either (a pixel at a time).
enum class scaling : std::uint8_t { fastest, ssse3, plain };
void use_scaling(scaling most);

} // namespace display
