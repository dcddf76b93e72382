// SPDX-License-Identifier: MIT
// The emulated VGA adapter and its graphics library: two pages of 640 x 350 palette indices,
// a 16-entry palette, a viewport with clipping and the drawing operations the program calls.
// Every coordinate range is inclusive at both ends; drawing goes to the active page, in
// viewport coordinates, clipped to the viewport when clipping is on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace pc {

inline constexpr int screen_w = 640;
inline constexpr int screen_h = 350;
inline constexpr int page_count = 2;

// Values the program passes to initgraph, setfillstyle and settextstyle.
inline constexpr int VGA = 9;    // driver
inline constexpr int VGAMED = 1; // mode 1: 640 x 350, 16 colours, pages 0 and 1
inline constexpr int SOLID_FILL = 1;
inline constexpr int DEFAULT_FONT = 0; // the console's 8 x 14 glyphs
inline constexpr int SMALL_FONT = 2;
inline constexpr int HORIZ_DIR = 0;

// The colours the monitor shows the program in: its own (the default), or the high-contrast look,
// in which entry 7, the light grey under every text, is nearly white. The host, once at start,
// before the first initgraph; initgraph starts the palette from it.
enum class look : std::uint8_t { standard, contrast };
void set_look(look l);
look current_look();

// Switches to graphics; when graphics are already on it resets everything: both pages black,
// page 0 active and shown, full-screen viewport with clipping, the look's palette, colour 15,
// solid fill in colour 15, default text style. The path is where the adapter's files would be;
// ours are built in, so it is not read.
void initgraph(int* driver, int* mode, const char* path);
// Back to the text screen; the display keeps its last picture until the program ends.
void closegraph();
bool graphics_on();

// Palette entry `color` (0..15) from channels 0..255; the VGA DAC keeps only the top 6 bits.
void setrgbpalette(int color, int red, int green, int blue);
void setactivepage(int page);
void setvisualpage(int page);
int getactivepage();
int getvisualpage();
void setviewport(int left, int top, int right, int bottom, int clip);
// Colour numbers count modulo 16: the adapter has four bit planes.
void setcolor(int color);
int getcolor();
// Fills are solid in `color` whatever the pattern; the program asks for SOLID_FILL only.
void setfillstyle(int pattern, int color);
// DEFAULT_FONT, or any other font for the small stroked one. Text is always horizontal, and the
// stroked font has the one size the program uses (4), whatever the size asked.
void settextstyle(int font, int direction, int size);

// The corners of a bar or rectangle may come in either order.
void bar(int left, int top, int right, int bottom);       // filled, no outline
void rectangle(int left, int top, int right, int bottom); // one-pixel outline
void line(int x1, int y1, int x2, int y2);                // Bresenham, both ends drawn
void putpixel(int x, int y, int color);
// Colour at (x, y) of the active page, viewport coordinates, not clipped; 0 off the screen.
int getpixel(int x, int y);
// Filled in the fill colour and outlined in the drawing colour; radius 0 draws one pixel. The
// rule for which pixels it covers is written at its definition.
void fillellipse(int x, int y, int xradius, int yradius);
// Text in the current style and drawing colour, placed by its top-left corner: the first glyph's
// leftmost ink column is x, and the top row of the capitals (and of b, d, l...) is y; a few
// symbols ( $ # / brackets ) and the marks over capitals and ascenders (Č, ľ) reach the two rows
// above it. The text is UTF-8, drawn a character at a time; a character the font has no glyph for
// (missing_glyphs) draws nothing and advances like a space.
void outtextxy(int x, int y, const char* text);
// Columns from x to where the next text would start: the glyphs' advances added up.
int textwidth(const char* text);
// Rows from the top of the capitals to the lowest descender row, inclusive, of the current font.
int textheight(const char* text);
// The characters of a UTF-8 text that the current font has no glyph for, each once, in the order
// they first come; a byte that does not begin a well-formed character counts as U+FFFD. The
// language check names them.
std::u32string missing_glyphs(const char* text);

// For the displays and the tests: the raw pages and the displayed colours.
using rgb = std::uint32_t;                 // 0x00RRGGBB
const std::uint8_t* page_pixels(int page); // screen_w * screen_h indices, row by row
// The colour palette entry `index` shows as, in 8-bit channels: a 6-bit value v shows as
// (v * 255 + 31) / 63.
rgb palette_rgb(int index);
// The visual page through the palette into `out` (screen_w * screen_h pixels).
void convert_visual(rgb* out);
// The same, a pixel at a time: what convert_visual does on processors without SSSE3.
void convert_visual_plain(rgb* out);
// The colours of `count` pixels as bytes, as image encoders and canvases take them: red, green
// and blue of each pixel and, with `alpha`, a fourth byte 255 (opaque).
void rgb_bytes(const rgb* pixels, std::size_t count, std::uint8_t* bytes, bool alpha);
// For the tests: fillellipse draws its rows a run of pixels at a time, as it does on processors
// without AVX2 and for ellipses wider than its blocks.
void use_plain_drawing(bool on);

} // namespace pc
