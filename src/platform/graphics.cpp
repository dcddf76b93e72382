// The emulated VGA adapter in its 640 x 350 16-colour mode and the graphics library over it.
#include "platform/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/font.h"

namespace pc {

namespace {

using dac_entry = std::array<std::uint8_t, 3>; // red, green, blue, 6 bits each

// The EGA colours the adapter starts with, as 6-bit DAC values.
constexpr std::array<dac_entry, 16> default_dac = {{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

constexpr rgb shown(const dac_entry& e) {
    // The DAC's 6-bit value v drives the monitor at v / 63 of full scale.
    auto channel = [](std::uint8_t v) -> rgb { return (v * 255u + 31u) / 63u; };
    return channel(e[0]) << 16 | channel(e[1]) << 8 | channel(e[2]);
}

// Page bytes are always 0..15, but the lookup covers every byte value so the conversion loop
// needs no mask.
using lookup = std::array<rgb, 256>;

constexpr lookup make_lookup(const std::array<dac_entry, 16>& dac) {
    lookup l{};
    for (int i = 0; i < 256; ++i)
        l[i] = shown(dac[i & 15]);
    return l;
}

struct rect {
    int left, top, right, bottom;
};

constexpr rect full_screen = {0, 0, screen_w - 1, screen_h - 1};

std::uint8_t pages[page_count][screen_w * screen_h];

struct adapter {
    bool on = false;
    int active = 0;
    int visual = 0;
    rect view = full_screen; // the viewport, screen coordinates
    rect clip = full_screen; // where drawing lands: the viewport on the screen, or the screen
    int color = 15;
    int fill = 15;
    std::array<dac_entry, 16> dac = default_dac;
    lookup shown = make_lookup(default_dac);
};

adapter vga;

// The adapter has four bit planes: a colour number counts modulo 16.
int plane_bits(int color) { return color & 15; }

std::uint8_t* active_row(int y) { return pages[vga.active] + y * screen_w; }

// One row from x0 to x1 (screen coordinates, x0 <= x1), clipped.
void span(int y, int x0, int x1, int color) {
    const rect& c = vga.clip;
    if (y < c.top || y > c.bottom) return;
    x0 = std::max(x0, c.left);
    x1 = std::min(x1, c.right);
    if (x0 > x1) return;
    std::memset(active_row(y) + x0, color, static_cast<std::size_t>(x1 - x0 + 1));
}

void plot(int x, int y, int color) {
    const rect& c = vga.clip;
    if (x < c.left || x > c.right || y < c.top || y > c.bottom) return;
    active_row(y)[x] = static_cast<std::uint8_t>(color);
}

// A filled box between two corners given in any order, screen coordinates.
void box(int x0, int y0, int x1, int y1, int color) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    y0 = std::max(y0, vga.clip.top);
    y1 = std::min(y1, vga.clip.bottom);
    for (int y = y0; y <= y1; ++y)
        span(y, x0, x1, color);
}

// Radii beyond the 16-bit int of the machine this program was written for are cut to its
// largest value, which keeps the ellipse arithmetic below exact in 64 bits.
std::uint64_t radius_term(int r) {
    const std::uint64_t m = static_cast<std::uint64_t>(std::min(std::abs(r), 32767));
    return 2 * m + 1;
}

} // namespace

void initgraph(int*, int*, const char*) {
    std::memset(pages, 0, sizeof pages);
    vga = adapter{};
    vga.on = true;
    reset_text_style();
}

void closegraph() { vga.on = false; }

bool graphics_on() { return vga.on; }

void setrgbpalette(int color, int red, int green, int blue) {
    if (color < 0 || color > 15) return;
    // The VGA DAC keeps only the top 6 bits of each channel.
    auto dac6 = [](int v) { return static_cast<std::uint8_t>((v & 255) >> 2); };
    vga.dac[color] = {dac6(red), dac6(green), dac6(blue)};
    vga.shown = make_lookup(vga.dac);
}

void setactivepage(int page) {
    if (page == 0 || page == 1) vga.active = page;
}

void setvisualpage(int page) {
    if (page == 0 || page == 1) vga.visual = page;
}

int getactivepage() { return vga.active; }
int getvisualpage() { return vga.visual; }

void setviewport(int left, int top, int right, int bottom, int clip) {
    vga.view = {left, top, right, bottom};
    vga.clip = full_screen;
    if (clip) {
        vga.clip.left = std::max(left, 0);
        vga.clip.top = std::max(top, 0);
        vga.clip.right = std::min(right, screen_w - 1);
        vga.clip.bottom = std::min(bottom, screen_h - 1);
    }
}

void setcolor(int color) { vga.color = plane_bits(color); }
int getcolor() { return vga.color; }

// Only solid fills are drawn: the program asks for no other pattern.
void setfillstyle(int, int color) { vga.fill = plane_bits(color); }

void bar(int left, int top, int right, int bottom) {
    const int ox = vga.view.left;
    const int oy = vga.view.top;
    box(ox + left, oy + top, ox + right, oy + bottom, vga.fill);
}

void rectangle(int left, int top, int right, int bottom) {
    const int ox = vga.view.left;
    const int oy = vga.view.top;
    box(ox + left, oy + top, ox + right, oy + top, vga.color);
    box(ox + left, oy + bottom, ox + right, oy + bottom, vga.color);
    box(ox + left, oy + top, ox + left, oy + bottom, vga.color);
    box(ox + right, oy + top, ox + right, oy + bottom, vga.color);
}

void line(int x1, int y1, int x2, int y2) {
    // Bresenham from the first end to the second, both ends drawn.
    int x = vga.view.left + x1;
    int y = vga.view.top + y1;
    const int xe = vga.view.left + x2;
    const int ye = vga.view.top + y2;
    const int dx = std::abs(xe - x);
    const int dy = -std::abs(ye - y);
    const int sx = x < xe ? 1 : -1;
    const int sy = y < ye ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(x, y, vga.color);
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

void putpixel(int x, int y, int color) {
    plot(vga.view.left + x, vga.view.top + y, plane_bits(color));
}

int getpixel(int x, int y) {
    x += vga.view.left;
    y += vga.view.top;
    if (x < 0 || x >= screen_w || y < 0 || y >= screen_h) return 0;
    return pages[vga.active][y * screen_w + x];
}

// Which pixels belong to the ellipse with centre (x, y) and radii (a, b): those at offsets
// (dx, dy) with |dx| <= a, |dy| <= b and
//     (2 dx)^2 (2b + 1)^2 + (2 dy)^2 (2a + 1)^2 < (2a + 1)^2 (2b + 1)^2,
// that is (dx / (a + 1/2))^2 + (dy / (b + 1/2))^2 < 1: the ellipse whose edge runs half a pixel
// beyond the centres of its outermost pixels. The left side is a multiple of 4 and the right
// side odd, so no pixel lies exactly on the edge. Radius 0 gives a single column or row, both 0
// a single pixel. A negative radius counts as its magnitude.
// The outline is every pixel of the ellipse with a horizontal or vertical neighbour outside it,
// drawn in the drawing colour; the rest is filled in the fill colour. Each row is a fill span
// flanked by two outline spans.
void fillellipse(int x, int y, int xradius, int yradius) {
    const std::uint64_t ta = radius_term(xradius); // 2a + 1
    const std::uint64_t tb = radius_term(yradius); // 2b + 1
    const int a = static_cast<int>(ta / 2);
    const int b = static_cast<int>(tb / 2);
    const std::uint64_t ta2 = ta * ta;
    const std::uint64_t tb2 = tb * tb;
    const int cx = vga.view.left + x;
    const int cy = vga.view.top + y;

    // Half-width of row dy, -1 beyond the ellipse. The half-width only shrinks as |dy| grows,
    // so each row starts from the one before.
    int h_at = a; // for the row being advanced
    int dy_at = -1;
    auto half = [&](int dy) {
        if (dy > b) return -1;
        while (dy_at < dy) {
            ++dy_at;
            const std::uint64_t rows = tb2 - 4 * static_cast<std::uint64_t>(dy_at) * dy_at;
            const std::uint64_t limit = ta2 * rows;
            while (h_at >= 0 && 4 * static_cast<std::uint64_t>(h_at) * h_at * tb2 >= limit)
                --h_at;
        }
        return h_at;
    };

    int h = half(0);
    int h_next = half(1);
    int h_prev = h_next; // row -1 mirrors row 1
    for (int dy = 0; dy <= b; ++dy) {
        // Pixels with |dx| <= inner have all four neighbours inside.
        const int inner = std::min({h - 1, h_prev, h_next});
        for (int row : {cy - dy, cy + dy}) {
            if (inner >= 0) {
                span(row, cx - inner, cx + inner, vga.fill);
                span(row, cx - h, cx - inner - 1, vga.color);
                span(row, cx + inner + 1, cx + h, vga.color);
            } else {
                span(row, cx - h, cx + h, vga.color);
            }
            if (dy == 0) break;
        }
        h_prev = h;
        h = h_next;
        h_next = half(dy + 2);
    }
}

const std::uint8_t* page_pixels(int page) { return pages[page & 1]; }

std::uint8_t* active_page_pixels() { return pages[vga.active]; }

rgb palette_rgb(int index) { return vga.shown[index & 15]; }

void convert_visual(rgb* out) {
    const std::uint8_t* p = pages[vga.visual];
    const rgb* l = vga.shown.data();
    for (int i = 0; i < screen_w * screen_h; ++i)
        out[i] = l[p[i]];
}

} // namespace pc
