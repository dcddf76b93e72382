// SPDX-License-Identifier: MIT
// The emulated VGA adapter in its 640 x 350 16-colour mode and the graphics library over it.
#include "pc/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "private/font.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// The high-contrast look: the light grey under every text of the program (the menu strip, the
// boxes, the panel) nearly white, so that its blue and red texts stand at least 4.5:1 against
// it; white itself would be entry 15's colour twice. Nothing but texts stands on entry 7.
constexpr dac_entry contrast_grey = {62, 62, 62};

// The colours initgraph starts with: the adapter's own, or the high-contrast look's.
std::array<dac_entry, 16> start_dac = default_dac;

constexpr rgb shown(const dac_entry& e) {
    // The DAC's 6-bit value v drives the monitor at v / 63 of full scale.
    auto channel = [](std::uint8_t v) -> rgb { return (v * 255u + 31u) / 63u; };
    return channel(e[0]) << 16 | channel(e[1]) << 8 | channel(e[2]);
}

// What each colour number shows as. Page bytes are always 0..15, but the lookup covers every
// byte value so the plain conversion loop needs no mask. The same colours, byte by byte of the
// pixel in memory (blue, green, red, 0), serve the conversion that looks up 16 pixels at once.
struct lookup {
    std::array<rgb, 256> shown;
    alignas(16) std::array<std::array<std::uint8_t, 16>, 4> bytes;
};

constexpr lookup make_lookup(const std::array<dac_entry, 16>& dac) {
    lookup l{};
    for (int i = 0; i < 256; ++i)
        l.shown[i] = shown(dac[i & 15]);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 16; ++i)
            l.bytes[k][i] = static_cast<std::uint8_t>(l.shown[i] >> (8 * k));
    return l;
}

struct rect {
    int left, top, right, bottom;
};

constexpr rect full_screen = {0, 0, screen_w - 1, screen_h - 1};

// Each page is followed by room for a block of pixels that begins in its last row: ellipses are
// drawn in blocks of 32 that may reach past the end of a row (below).
constexpr int block_w = 32;
alignas(block_w) std::uint8_t pages[page_count][screen_w * screen_h + block_w];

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

// n bytes (n >= 1) of one colour at p. A ball's rows are short: up to 128 bytes are stores of
// the widest size that fits, the last one overlapping the one before, cheaper than a call to
// memset.
[[gnu::always_inline]] inline void run(std::uint8_t* p, int n, std::uint8_t color) {
    const std::uint64_t eight = 0x0101010101010101ull * color;
    if (n >= 16) {
        if (n > 128) {
            std::memset(p, color, static_cast<std::size_t>(n));
            return;
        }
        const std::uint64_t sixteen[2] = {eight, eight};
        for (int k = 0; k < n - 16; k += 16)
            std::memcpy(p + k, sixteen, 16);
        std::memcpy(p + n - 16, sixteen, 16);
        return;
    }
    if (n >= 8) {
        std::memcpy(p, &eight, 8);
        std::memcpy(p + n - 8, &eight, 8);
    } else if (n >= 4) {
        const auto four = static_cast<std::uint32_t>(eight);
        std::memcpy(p, &four, 4);
        std::memcpy(p + n - 4, &four, 4);
    } else if (n >= 2) {
        const auto two = static_cast<std::uint16_t>(eight);
        std::memcpy(p, &two, 2);
        std::memcpy(p + n - 2, &two, 2);
    } else {
        *p = color;
    }
}

// One row from x0 to x1 (screen coordinates, x0 <= x1), clipped.
void span(int y, int x0, int x1, int color) {
    const rect& c = vga.clip;
    if (y < c.top || y > c.bottom) return;
    x0 = std::max(x0, c.left);
    x1 = std::min(x1, c.right);
    if (x0 > x1) return;
    run(active_row(y) + x0, x1 - x0 + 1, static_cast<std::uint8_t>(color));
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
    cover_texts(vga.active, std::max(x0, vga.clip.left), y0, std::min(x1, vga.clip.right), y1);
}

// Radii beyond the 16-bit int of the machine this program was written for are cut to its
// largest value, which keeps the ellipse arithmetic below exact in 64 bits.
std::uint64_t radius_term(int r) {
    const std::uint64_t m = static_cast<std::uint64_t>(std::min(std::abs(r), 32767));
    return 2 * m + 1;
}

} // namespace

look chosen_look = look::standard;

void set_look(look l) {
    chosen_look = l;
    start_dac = default_dac;
    if (l == look::contrast) start_dac[7] = contrast_grey;
}

look current_look() { return chosen_look; }

void initgraph(int*, int*, const char*) {
    std::memset(pages, 0, sizeof pages);
    vga = adapter{};
    vga.dac = start_dac;
    vga.shown = make_lookup(start_dac);
    vga.on = true;
    reset_text_style();
    forget_texts();
}

int most_common_color(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, screen_w - 1);
    bottom = std::min(bottom, screen_h - 1);
    if (left > right || top > bottom) return 0;
    // Most texts are drawn on a box just filled: all of it one colour, found in one pass.
    const std::uint8_t first = active_row(top)[left];
    unsigned other = 0;
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* row = active_row(y);
        for (int x = left; x <= right; ++x)
            other |= row[x] ^ first;
    }
    if (other == 0) return first & 15;
    std::array<int, 16> count{};
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            ++count[active_row(y)[x] & 15];
    return static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
}

void clip_box(int& left, int& top, int& right, int& bottom) {
    left = std::max(left, vga.clip.left);
    top = std::max(top, vga.clip.top);
    right = std::min(right, vga.clip.right);
    bottom = std::min(bottom, vga.clip.bottom);
}

int viewport_left() { return vga.view.left; }
int viewport_top() { return vga.view.top; }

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
    walk_line(vga.view.left + x1, vga.view.top + y1, vga.view.left + x2, vga.view.top + y2,
              [](int x, int y) { plot(x, y, vga.color); });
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

namespace {

// Row dy of an ellipse, the same as row -dy: pixels with |dx| <= h belong to it, those with
// |dx| <= inner are filled (inner -1: the whole row is outline).
struct ellipse_row {
    std::int16_t h;
    std::int16_t inner;
};

// The rows |dy| = from .. to (0 <= from <= to <= b) of the ellipse with 2a + 1 = ta and
// 2b + 1 = tb, into rows[dy] and rows[-dy].
void shape_rows(std::uint64_t ta, std::uint64_t tb, int from, int to, ellipse_row* rows) {
    const int a = static_cast<int>(ta / 2);
    const int b = static_cast<int>(tb / 2);
    const std::uint64_t ta2 = ta * ta;
    const std::uint64_t tb2 = tb * tb;
    // Half-width of row dy: the largest h with 4 h^2 tb2 < ta2 (tb2 - 4 dy^2), -1 beyond b.
    // The right side is odd, so the square root's estimate is off by at most a step of
    // rounding, which the exact test settles.
    const double scale = static_cast<double>(ta2) / (4.0 * static_cast<double>(tb2));
    auto half = [&](int dy) {
        if (dy > b) return -1;
        const std::uint64_t across = tb2 - 4 * static_cast<std::uint64_t>(dy) * dy;
        const std::uint64_t limit = ta2 * across;
        int h = std::min(a, static_cast<int>(std::sqrt(scale * static_cast<double>(across))));
        while (h > 0 && 4 * static_cast<std::uint64_t>(h) * h * tb2 >= limit)
            --h;
        while (h < a && 4 * static_cast<std::uint64_t>(h + 1) * (h + 1) * tb2 < limit)
            ++h;
        return h;
    };
    int h = half(from);
    for (int dy = from; dy <= to; ++dy) {
        const int h_next = half(dy + 1);
        // Pixels with |dx| <= inner have all four neighbours inside: the row farther from the
        // centre is the narrower of the two next to it (at dy = 0 both are row 1).
        rows[dy] = {static_cast<std::int16_t>(h),
                    static_cast<std::int16_t>(std::min(h - 1, h_next))};
        rows[-dy] = rows[dy];
        h = h_next;
    }
}

// The rows of the shapes drawn lately. The balls of a frame come in few shapes, the same from
// frame to frame, so their rows are worked out once. A shape's place is a * 64 + b, modulo the
// table: two shapes share one only when their a differ by a multiple of 16 and their b are
// equal, which the balls' shapes (b three quarters of a) never are.
constexpr int cached_a = 255;
constexpr int cached_b = 63;
struct cached_shape {
    bool kept = false; // all zero until first used: the table costs no memory before
    int a = 0;
    int b = 0;
    std::array<ellipse_row, 2 * cached_b + 1> rows{}; // row dy at rows[cached_b + dy]
};
std::array<cached_shape, 1024> shapes;

// The rows of a shape too wide or too tall for the cache, as far as they can be seen.
std::array<ellipse_row, 2 * 32767 + 1> tall_rows; // row dy at tall_rows[32767 + dy]

// One row of an ellipse that the clipping leaves whole, centred on p: the fill, then the
// outline on either side of it; each pixel once.
void whole_row(std::uint8_t* p, ellipse_row r, std::uint8_t fill, std::uint8_t edge) {
    if (r.inner < 0) {
        run(p - r.h, 2 * r.h + 1, edge);
        return;
    }
    run(p - r.inner, 2 * r.inner + 1, fill);
    const int n = r.h - r.inner;
    if (n == 1) { // most rows: one outline pixel at either end
        p[-r.h] = edge;
        p[r.h] = edge;
        return;
    }
    run(p - r.h, n, edge);
    run(p + r.inner + 1, n, edge);
}

// One row that the clipping cuts, centred on column cx of the row at `row`: the parts of the
// fill and of the outline's two ends that lie from column left to column right.
void clipped_row(std::uint8_t* row, int cx, ellipse_row r, int left, int right, std::uint8_t fill,
                 std::uint8_t edge) {
    auto part = [&](int x0, int x1, std::uint8_t color) {
        x0 = std::max(x0, left);
        x1 = std::min(x1, right);
        if (x0 <= x1) run(row + x0, x1 - x0 + 1, color);
    };
    if (r.inner < 0) {
        part(cx - r.h, cx + r.h, edge);
        return;
    }
    part(cx - r.inner, cx + r.inner, fill);
    part(cx - r.h, cx - r.inner - 1, edge);
    part(cx + r.inner + 1, cx + r.h, edge);
}

#if defined(__x86_64__)
// The rows top to bottom of an ellipse centred on column cx, from column x0 to column x1 of each
// (inclusive), `blocks` blocks of 32 pixels at a time, starting at p (row top, column x0). Each
// block is read, every pixel of it that belongs to the row takes the fill or the outline colour,
// and it is written back whole: the same work for every row, whatever its width. A pixel
// beyond x1 (the rest of a row, or the next row's first ones) is written back as it was. Each
// pixel of a block knows its distance from the centre column, which fits a signed byte: ellipses
// up to block_reach pixels either side of their centre.
constexpr int block_reach = 63;

__attribute__((target("avx2"))) inline __m256i bytes(int v) {
    return _mm256_set1_epi8(static_cast<char>(v));
}

template <int blocks>
__attribute__((target("avx2"))) void ellipse_blocks(std::uint8_t* p, int x0, int x1, int cx,
                                                    const ellipse_row* rows, int top, int bottom,
                                                    int cy, std::uint8_t fill, std::uint8_t edge) {
    const __m256i column =
        _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                         21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    // The distance of each pixel from the centre column; those beyond x1 are given one that no
    // row reaches.
    __m256i distance[blocks];
    for (int k = 0; k < blocks; ++k) {
        const __m256i dx = _mm256_add_epi8(column, bytes(x0 + block_w * k - cx));
        const __m256i beyond = _mm256_cmpgt_epi8(dx, bytes(x1 - cx));
        distance[k] = _mm256_blendv_epi8(_mm256_abs_epi8(dx), bytes(127), beyond);
    }
    const __m256i fill_v = bytes(fill);
    const __m256i edge_v = bytes(edge);
    // A row's h and inner (0 .. 63, inner -1 too) are their low bytes.
    const ellipse_row* r = rows + (top - cy);
    for (int y = top; y <= bottom; ++y, ++r, p += screen_w) {
        const __m256i h = _mm256_set1_epi8(*reinterpret_cast<const char*>(&r->h));
        const __m256i inner = _mm256_set1_epi8(*reinterpret_cast<const char*>(&r->inner));
        for (int k = 0; k < blocks; ++k) {
            const __m256i outside = _mm256_cmpgt_epi8(distance[k], h);
            const __m256i outline = _mm256_cmpgt_epi8(distance[k], inner);
            const __m256i color = _mm256_blendv_epi8(fill_v, edge_v, outline);
            auto* block = reinterpret_cast<__m256i*>(p + block_w * k);
            _mm256_storeu_si256(block,
                                _mm256_blendv_epi8(color, _mm256_loadu_si256(block), outside));
        }
    }
}
#endif

// Set by the tests: every ellipse is drawn a run at a time.
bool plain_drawing = false;

// Draws the rows top to bottom of an ellipse centred on (cx, cy) in blocks, on processors with
// AVX2 and for ellipses narrow enough; answers whether it did.
bool drawn_in_blocks(int top, int bottom, int cx, int cy, int a, const ellipse_row* rows,
                     std::uint8_t fill, std::uint8_t edge) {
#if defined(__x86_64__)
    static const bool have_avx2 = __builtin_cpu_supports("avx2");
    if (!have_avx2 || plain_drawing || a > block_reach) return false;
    const int x0 = std::max(cx - a, vga.clip.left);
    const int x1 = std::min(cx + a, vga.clip.right);
    std::uint8_t* p = active_row(top) + x0;
    using blocks_of = void (*)(std::uint8_t*, int, int, int, const ellipse_row*, int, int, int,
                               std::uint8_t, std::uint8_t);
    // A row of up to 2 * block_reach + 1 pixels is 1 to 4 blocks.
    static constexpr blocks_of by_count[] = {ellipse_blocks<1>, ellipse_blocks<2>,
                                             ellipse_blocks<3>, ellipse_blocks<4>};
    by_count[(x1 - x0) / block_w](p, x0, x1, cx, rows, top, bottom, cy, fill, edge);
    return true;
#else
    (void)top, (void)bottom, (void)cx, (void)cy, (void)a, (void)rows, (void)fill, (void)edge;
    return false;
#endif
}

} // namespace

void use_plain_drawing(bool on) { plain_drawing = on; }

void fillellipse(int x, int y, int xradius, int yradius) {
    const std::uint64_t ta = radius_term(xradius); // 2a + 1
    const std::uint64_t tb = radius_term(yradius); // 2b + 1
    const int a = static_cast<int>(ta / 2);
    const int b = static_cast<int>(tb / 2);
    const int cx = vga.view.left + x;
    const int cy = vga.view.top + y;
    const rect& c = vga.clip;
    if (cx + a < c.left || cx - a > c.right || cy + b < c.top || cy - b > c.bottom) return;

    // The rows the clipping leaves, top to bottom; screen row `row` is row row - cy of the shape,
    // which is seen for |row - cy| from first to last. The rows are kept for dy from -b to b, so
    // rows[row - cy] is the row.
    const int top = std::max(cy - b, c.top);
    const int bottom = std::min(cy + b, c.bottom);
    const int first = cy < top ? top - cy : (cy > bottom ? cy - bottom : 0);
    const int last = std::max(cy - top, bottom - cy);

    const ellipse_row* rows = nullptr;
    if (a <= cached_a && b <= cached_b) {
        cached_shape& s = shapes[static_cast<std::size_t>(a * 64 + b) % shapes.size()];
        if (!s.kept || s.a != a || s.b != b) {
            shape_rows(ta, tb, 0, b, s.rows.data() + cached_b);
            s.kept = true;
            s.a = a;
            s.b = b;
        }
        rows = s.rows.data() + cached_b;
    } else {
        shape_rows(ta, tb, first, last, tall_rows.data() + 32767);
        rows = tall_rows.data() + 32767;
    }

    const auto fill = static_cast<std::uint8_t>(vga.fill);
    const auto edge = static_cast<std::uint8_t>(vga.color);
    if (drawn_in_blocks(top, bottom, cx, cy, a, rows, fill, edge)) return;
    if (cx - a >= c.left && cx + a <= c.right) {
        std::uint8_t* p = active_row(top) + cx;
        for (int row = top; row <= bottom; ++row, p += screen_w)
            whole_row(p, rows[row - cy], fill, edge);
        return;
    }
    const int left = c.left;
    const int right = c.right;
    std::uint8_t* p = active_row(top);
    for (int row = top; row <= bottom; ++row, p += screen_w)
        clipped_row(p, cx, rows[row - cy], left, right, fill, edge);
}

const std::uint8_t* page_pixels(int page) { return pages[page & 1]; }

std::uint8_t* active_page_pixels() { return pages[vga.active]; }

rgb palette_rgb(int index) { return vga.shown.shown[index & 15]; }

#if defined(__x86_64__)
namespace {

// Sixteen pixels at a time: each byte plane of the 16 colours is one register, and a byte
// shuffle looks up all 16 indices in it at once.
__attribute__((target("ssse3"))) void convert_16(const std::uint8_t* p, rgb* out, const lookup& l) {
    static_assert(screen_w * screen_h % 16 == 0);
    auto plane = [&](int k) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(l.bytes[k].data()));
    };
    const __m128i blue = plane(0);
    const __m128i green = plane(1);
    const __m128i red = plane(2);
    const __m128i top = plane(3);
    const __m128i planes_mask = _mm_set1_epi8(15);
    for (int i = 0; i < screen_w * screen_h; i += 16) {
        const __m128i index =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), planes_mask);
        const __m128i b = _mm_shuffle_epi8(blue, index);
        const __m128i g = _mm_shuffle_epi8(green, index);
        const __m128i r = _mm_shuffle_epi8(red, index);
        const __m128i x = _mm_shuffle_epi8(top, index);
        const __m128i bg_lo = _mm_unpacklo_epi8(b, g);
        const __m128i bg_hi = _mm_unpackhi_epi8(b, g);
        const __m128i rx_lo = _mm_unpacklo_epi8(r, x);
        const __m128i rx_hi = _mm_unpackhi_epi8(r, x);
        auto* o = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(o, _mm_unpacklo_epi16(bg_lo, rx_lo));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(bg_lo, rx_lo));
        _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(bg_hi, rx_hi));
        _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(bg_hi, rx_hi));
    }
}

} // namespace
#endif

void convert_visual(rgb* out) {
#if defined(__x86_64__)
    static const bool have_ssse3 = __builtin_cpu_supports("ssse3");
    if (have_ssse3) {
        convert_16(pages[vga.visual], out, vga.shown);
        return;
    }
#endif
    convert_visual_plain(out);
}

void convert_visual_plain(rgb* out) {
    const std::uint8_t* p = pages[vga.visual];
    const rgb* l = vga.shown.shown.data();
    for (int i = 0; i < screen_w * screen_h; ++i)
        out[i] = l[p[i]];
}

void rgb_bytes(const rgb* pixels, std::size_t count, std::uint8_t* bytes, bool alpha) {
    const auto put = [&](auto channels) {
        for (std::size_t n = 0; n < count; ++n, bytes += channels) {
            bytes[0] = static_cast<std::uint8_t>(pixels[n] >> 16);
            bytes[1] = static_cast<std::uint8_t>(pixels[n] >> 8);
            bytes[2] = static_cast<std::uint8_t>(pixels[n]);
            if constexpr (channels == 4) bytes[3] = 255;
        }
    };
    if (alpha)
        put(std::integral_constant<int, 4>{});
    else
        put(std::integral_constant<int, 3>{});
}

} // namespace pc
