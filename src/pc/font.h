// The emulated PC's text tables and the hooks between the text code and the graphics core;
// private to src/pc. The tables are made at build time by tools/fontgen: the small stroked font
// from the Hershey Roman Simplex strokes and, where those cannot be read at its size, strokes of
// fontgen's own on the pixel grid; the console glyphs from the Terminus 8 x 14 font.
#pragma once

#include <cstdint>

namespace pc {

// Both tables hold the printable ASCII characters, space to tilde.
inline constexpr int first_glyph = 32;
inline constexpr int last_glyph = 126;
inline constexpr int glyph_count = last_glyph - first_glyph + 1;
inline constexpr int cell_rows = 14;

// A point of the small stroked font in pixels from the top-left corner of the glyph's ink: x 0
// is its leftmost column, y 0 the top row of the capitals. pen_down 0 starts a stroke, 1 joins
// the point to the one before with a line.
struct stroke_point {
    std::int8_t x;
    std::int8_t y;
    std::uint8_t pen_down;
};
struct stroke_glyph {
    std::uint16_t first;  // index of its first point in stroke_points
    std::uint8_t count;   // 0 for the space
    std::uint8_t advance; // columns from this glyph's left edge to the next one's
};
extern const stroke_point stroke_points[];
extern const stroke_glyph stroke_glyphs[glyph_count];
// Rows from the top of the capitals to the lowest row a descender reaches, plus one.
extern const int stroke_height;

// Console glyphs: 14 rows of 8 columns, bit 7 the leftmost; the last column is always blank.
extern const std::uint8_t console_glyphs[glyph_count][cell_rows];

// The points line(x1, y1, x2, y2) draws, in its order, each handed to at(x, y, context); the
// coordinates as given, without the viewport or clipping.
void line_points(int x1, int y1, int x2, int y2, void (*at)(int x, int y, void* context),
                 void* context);

// initgraph: back to the default text style.
void reset_text_style();
// The console's output: the active page, written in screen coordinates whatever the viewport.
std::uint8_t* active_page_pixels();

} // namespace pc
