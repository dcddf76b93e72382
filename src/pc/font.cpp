// SPDX-License-Identifier: MIT
// Graphics text: the small stroked font, and the console's 8 x 14 glyphs as the default font.
#include "private/font.h"

#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "pc/console.h"
#include "pc/graphics.h"

namespace pc {

namespace {

// The default font until settextstyle picks another. Every font other than it draws the small
// stroked one, at the size its table was made for, and always horizontally: the program asks
// for nothing else.
bool stroked = false;

const stroke_glyph* glyph_of(unsigned char ch) {
    if (ch < first_glyph || ch > last_glyph) return nullptr;
    return &stroke_glyphs[ch - first_glyph];
}

int stroke_advance(unsigned char ch) {
    const stroke_glyph* g = glyph_of(ch);
    return g ? g->advance : stroke_glyphs[0].advance; // unknown characters advance like a space
}

// The pixels a stroked glyph covers, from the top-left corner of its ink: its lines and its
// single points, each pixel once, row by row. Worked out for every glyph at the first stroked
// text: the pool is empty until then.
struct glyph_pixel {
    int y;
    int x;
    auto operator<=>(const glyph_pixel&) const = default;
};
struct glyph_pixels {
    std::size_t first; // index of its first pixel in glyph_pool
    std::size_t count;
};
std::array<glyph_pixels, glyph_count> glyph_index;
std::vector<glyph_pixel> glyph_pool;

void make_glyph_pixels() {
    std::vector<glyph_pixel> covered;
    for (int c = 0; c < glyph_count; ++c) {
        const stroke_glyph& g = stroke_glyphs[c];
        const stroke_point* p = stroke_points + g.first;
        covered.clear();
        auto cover = [&](int x, int y) { covered.push_back({y, x}); };
        for (int i = 0; i < g.count; ++i) {
            if (p[i].pen_down)
                walk_line(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y, cover);
            else if (i + 1 == g.count || !p[i + 1].pen_down)
                cover(p[i].x, p[i].y); // a stroke of one pixel
        }
        std::sort(covered.begin(), covered.end());
        covered.erase(std::unique(covered.begin(), covered.end()), covered.end());
        glyph_index[c] = {glyph_pool.size(), covered.size()};
        glyph_pool.insert(glyph_pool.end(), covered.begin(), covered.end());
    }
}

// The ink box of a text about to be drawn at (x, y), viewport coordinates, noted with the colour
// under it before a pixel of it is drawn. Nothing is noted for a text of no ink or none that can
// be seen.
struct ink_box {
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
    void add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

void note(const ink_box& ink, const char* text) {
    shown_text t;
    t.left = viewport_left() + ink.left;
    t.top = viewport_top() + ink.top;
    t.right = viewport_left() + ink.right;
    t.bottom = viewport_top() + ink.bottom;
    clip_box(t.left, t.top, t.right, t.bottom);
    if (t.left > t.right || t.top > t.bottom) return;
    t.text = text;
    t.color = getcolor();
    t.under = most_common_color(t.left, t.top, t.right, t.bottom);
    note_text(getactivepage(), std::move(t));
}

// The stroked text about to be drawn at (x, y), noted with its ink box.
void note_stroked(int x, int y, const char* text) {
    ink_box ink;
    for (const char* c = text; *c; ++c) {
        const auto ch = static_cast<unsigned char>(*c);
        if (glyph_of(ch)) {
            const glyph_pixels& g = glyph_index[ch - first_glyph];
            for (std::size_t i = g.first; i < g.first + g.count; ++i)
                ink.add(x + glyph_pool[i].x, y + glyph_pool[i].y);
        }
        x += stroke_advance(ch);
    }
    note(ink, text);
}

void draw_stroked(int x, int y, const char* text) {
    if (glyph_pool.empty()) make_glyph_pixels();
    if (keeping_texts()) note_stroked(x, y, text);
    const int color = getcolor();
    for (const char* c = text; *c; ++c) {
        const auto ch = static_cast<unsigned char>(*c);
        if (glyph_of(ch)) {
            const glyph_pixels& g = glyph_index[ch - first_glyph];
            for (std::size_t i = g.first; i < g.first + g.count; ++i)
                putpixel(x + glyph_pool[i].x, y + glyph_pool[i].y, color);
        }
        x += stroke_advance(ch);
    }
}

void draw_bitmap(int x, int y, const char* text) {
    if (keeping_texts()) {
        ink_box ink;
        int pen = x;
        for (const char* c = text; *c; ++c, pen += cell_w) {
            const auto ch = static_cast<unsigned char>(*c);
            if (ch < first_glyph || ch > last_glyph) continue;
            for (int r = 0; r < cell_rows; ++r)
                for (int col = 0; col < cell_w; ++col)
                    if (console_glyphs[ch - first_glyph][r] & (0x80u >> col))
                        ink.add(pen + col, y + r);
        }
        note(ink, text);
    }
    const int color = getcolor();
    for (const char* c = text; *c; ++c, x += cell_w) {
        const auto ch = static_cast<unsigned char>(*c);
        if (ch < first_glyph || ch > last_glyph) continue;
        for (int r = 0; r < cell_rows; ++r) {
            const unsigned bits = console_glyphs[ch - first_glyph][r];
            for (int col = 0; col < cell_w; ++col)
                if (bits & (0x80u >> col)) putpixel(x + col, y + r, color);
        }
    }
}

} // namespace

void reset_text_style() { stroked = false; }

void settextstyle(int font, int, int) { stroked = font != 0; }

void outtextxy(int x, int y, const char* text) {
    if (stroked)
        draw_stroked(x, y, text);
    else
        draw_bitmap(x, y, text);
}

int textwidth(const char* text) {
    int w = 0;
    for (const char* c = text; *c; ++c)
        w += stroked ? stroke_advance(static_cast<unsigned char>(*c)) : cell_w;
    return w;
}

int textheight(const char*) { return stroked ? stroke_height : cell_rows; }

} // namespace pc
