// SPDX-License-Identifier: MIT
// The emulated PC's text tables and the hooks between the text code and the graphics core;
// private to src/pc. The tables are made at build time by tools/fontgen: the small stroked font
// from the Hershey Roman Simplex strokes and, where those cannot be read at its size, strokes of
// fontgen's own on the pixel grid, with the marks of the letters beyond ASCII; the console
// glyphs from the Terminus 8 x 14 fonts.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "pc/ink.h"

namespace pc {

// Both tables hold the printable ASCII characters, space to tilde, first and in that order, then
// the letters and signs beyond ASCII of the languages the catalogues are written in, in order of
// their code points.
inline constexpr int first_glyph = 32;
inline constexpr int last_glyph = 126;
inline constexpr int glyph_count = last_glyph - first_glyph + 1;
inline constexpr int cell_rows = 14;

// A point of the small stroked font in pixels from the top-left corner of the glyph's ink: x 0
// is its leftmost column, y 0 the top row of the capitals; a mark over a capital reaches row -2,
// a descender row 9. pen_down 0 starts a stroke, 1 joins the point to the one before with a line.
struct stroke_point {
    std::int8_t x;
    std::int8_t y;
    std::uint8_t pen_down;
};
struct stroke_glyph {
    char32_t code;        // the character it draws
    std::uint16_t first;  // index of its first point in stroke_points
    std::uint8_t count;   // 0 for the space
    std::uint8_t advance; // columns from this glyph's left edge to the next one's
};
extern const stroke_point stroke_points[];
extern const stroke_glyph stroke_glyphs[];
extern const int stroke_glyph_count;
// Rows from the top of the capitals to the lowest row a descender reaches, plus one.
extern const int stroke_height;

// Console glyphs: 14 rows of 8 columns, bit 7 the leftmost; the last column is always blank.
struct console_glyph {
    char32_t code;
    std::uint8_t rows[cell_rows];
};
extern const console_glyph console_glyphs[];
extern const int console_glyph_count;

// The glyph of a character in each table; null where the table has none.
const stroke_glyph* find_stroke_glyph(char32_t code);
const std::uint8_t* find_console_glyph(char32_t code);

// The points of line(): Bresenham from (x, y) to (xe, ye), both ends, each handed to at(x, y) in
// turn; the coordinates as given, without the viewport or clipping. The stroked glyphs' pixels
// are worked out with it too.
template <class At> void walk_line(int x, int y, int xe, int ye, At&& at) {
    const int dx = std::abs(xe - x);
    const int dy = -std::abs(ye - y);
    const int sx = x < xe ? 1 : -1;
    const int sy = y < ye ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        at(x, y);
        if (x == xe && y == ye) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// The pages' texts (ink.cpp). initgraph forgets them all; a fill of the box left..bottom
// (screen coordinates, inclusive) on a page loses every text whose ink it covers wholly;
// outtextxy and putch note each text they draw, with its ink box and the colour under it.
void forget_texts();
// Whether texts are kept at all (keep_texts): outtextxy and putch note nothing while not.
bool keeping_texts();
void cover_texts(int page, int left, int top, int right, int bottom);
void note_text(int page, shown_text t);
// The colour most of the box holds on the active page (screen coordinates, inclusive).
int most_common_color(int left, int top, int right, int bottom);
// The box cut to where drawing lands now (the viewport with clipping on, else the screen).
void clip_box(int& left, int& top, int& right, int& bottom);
// The viewport's top-left corner on the screen.
int viewport_left();
int viewport_top();

// initgraph: back to the default text style.
void reset_text_style();
// The console's output: the active page, written in screen coordinates whatever the viewport.
std::uint8_t* active_page_pixels();

} // namespace pc
