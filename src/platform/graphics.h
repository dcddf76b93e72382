// The emulated VGA adapter and its graphics library: two pages of 640 x 350 palette indices,
// a 16-entry palette, a viewport with clipping and the drawing operations the program calls.
// Every coordinate range is inclusive at both ends; drawing goes to the active page, in
// viewport coordinates, clipped to the viewport when clipping is on.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

inline constexpr int screen_w = 640;
inline constexpr int screen_h = 350;
inline constexpr int page_count = 2;

// Values the program passes to initgraph, setfillstyle and settextstyle.
inline constexpr int VGA = 9;       // driver
inline constexpr int VGAMED = 1;    // mode 1: 640 x 350, 16 colours, pages 0 and 1
inline constexpr int SOLID_FILL = 1;
inline constexpr int SMALL_FONT = 2;
inline constexpr int HORIZ_DIR = 0;

// Switches to graphics; when graphics are already on it resets everything: both pages black,
// page 0 active and shown, full-screen viewport with clipping, default palette, colour 15,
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
void setcolor(int color);
void setfillstyle(int pattern, int color);
void settextstyle(int font, int direction, int size);

void bar(int left, int top, int right, int bottom);       // filled, no outline
void rectangle(int left, int top, int right, int bottom); // one-pixel outline
void line(int x1, int y1, int x2, int y2);
void putpixel(int x, int y, int color);
int getpixel(int x, int y); // colour at (x, y) of the active page, viewport coordinates
// Filled in the fill colour and outlined in the drawing colour; radius 0 draws one pixel.
void fillellipse(int x, int y, int xradius, int yradius);
// Text in the current style and drawing colour, placed by its top-left corner.
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);

// For the displays and the tests: the raw pages and the displayed colours.
using rgb = std::uint32_t; // 0x00RRGGBB
const std::uint8_t* page_pixels(int page); // screen_w * screen_h indices, row by row
// The colour palette entry `index` shows as, in 8-bit channels: a 6-bit value v shows as
// (v * 255 + 31) / 63.
rgb palette_rgb(int index);
// The visual page through the palette into `out` (screen_w * screen_h pixels).
void convert_visual(rgb* out);

} // namespace pc
