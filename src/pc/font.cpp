// SPDX-License-Identifier: MIT
// Graphics text: the small stroked font, and the console's 8 x 14 glyphs as the default font; a
// text is UTF-8, drawn glyph by glyph.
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
#include "pc/utf8.h"

namespace pc {

namespace {

// The default font until settextstyle picks another. Every font other than it draws the small
// stroked one, at the size its table was made for, and always horizontally: the program asks
// for nothing else.
bool stroked = false;

// The glyph for each printable ASCII character is at its place in the table's head; the rest
// are found by their code points.
template <class Glyph> const Glyph* find_glyph(const Glyph* table, int count, char32_t code) {
    if (code >= first_glyph && code <= last_glyph) return &table[code - first_glyph];
    const Glyph* end = table + count;
    const Glyph* g = std::lower_bound(table + glyph_count, end, code,
                                      [](const Glyph& a, char32_t c) { return a.code < c; });
    return g != end && g->code == code ? g : nullptr;
}

int stroke_advance(const stroke_glyph* g) {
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
std::vector<glyph_pixels> glyph_index;
std::vector<glyph_pixel> glyph_pool;

void make_glyph_pixels() {
    std::vector<glyph_pixel> covered;
    for (int c = 0; c < stroke_glyph_count; ++c) {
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
        glyph_index.push_back({glyph_pool.size(), covered.size()});
        glyph_pool.insert(glyph_pool.end(), covered.begin(), covered.end());
    }
}

// Each glyph of a stroked text with the column it starts at, in turn: at(glyph or null, x).
template <class At> void each_stroked(int x, const char* text, At&& at) {
    for (const char* c = text; *c;) {
        const stroke_glyph* g = find_stroke_glyph(next_code_point(c));
        at(g, x);
        x += stroke_advance(g);
    }
}

// The pixels of a glyph, relative to where it is placed.
template <class At> void each_pixel(const stroke_glyph* g, At&& at) {
    if (!g) return;
    const glyph_pixels& px = glyph_index[static_cast<std::size_t>(g - stroke_glyphs)];
    for (std::size_t i = px.first; i < px.first + px.count; ++i)
        at(glyph_pool[i].x, glyph_pool[i].y);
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

void draw_stroked(int x, int y, const char* text) {
    if (glyph_pool.empty()) make_glyph_pixels();
    if (keeping_texts()) {
        ink_box ink;
        each_stroked(x, text, [&](const stroke_glyph* g, int gx) {
            each_pixel(g, [&](int px, int py) { ink.add(gx + px, y + py); });
        });
        note(ink, text);
    }
    const int color = getcolor();
    each_stroked(x, text, [&](const stroke_glyph* g, int gx) {
        each_pixel(g, [&](int px, int py) { putpixel(gx + px, y + py, color); });
    });
}

// Each console glyph of a text with the column it starts at, in turn: at(rows or null, x).
template <class At> void each_bitmap(int x, const char* text, At&& at) {
    for (const char* c = text; *c; x += cell_w)
        at(find_console_glyph(next_code_point(c)), x);
}

void draw_bitmap(int x, int y, const char* text) {
    if (keeping_texts()) {
        ink_box ink;
        each_bitmap(x, text, [&](const std::uint8_t* rows, int pen) {
            if (!rows) return;
            for (int r = 0; r < cell_rows; ++r)
                for (int col = 0; col < cell_w; ++col)
                    if (rows[r] & (0x80u >> col)) ink.add(pen + col, y + r);
        });
        note(ink, text);
    }
    const int color = getcolor();
    each_bitmap(x, text, [&](const std::uint8_t* rows, int pen) {
        if (!rows) return;
        for (int r = 0; r < cell_rows; ++r)
            for (int col = 0; col < cell_w; ++col)
                if (rows[r] & (0x80u >> col)) putpixel(pen + col, y + r, color);
    });
}

} // namespace

const stroke_glyph* find_stroke_glyph(char32_t code) {
    return find_glyph(stroke_glyphs, stroke_glyph_count, code);
}

const std::uint8_t* find_console_glyph(char32_t code) {
    const console_glyph* g = find_glyph(console_glyphs, console_glyph_count, code);
    return g ? g->rows : nullptr;
}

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
    for (const char* c = text; *c;) {
        const char32_t code = next_code_point(c);
        w += stroked ? stroke_advance(find_stroke_glyph(code)) : cell_w;
    }
    return w;
}

std::u32string missing_glyphs(const char* text) {
    std::u32string missing;
    for (const char* c = text; *c;) {
        const char32_t code = next_code_point(c);
        const bool has = code != not_utf8 && (stroked ? find_stroke_glyph(code) != nullptr
                                                      : find_console_glyph(code) != nullptr);
        if (!has && missing.find(code) == std::u32string::npos) missing += code;
    }
    return missing;
}

int textheight(const char*) { return stroked ? stroke_height : cell_rows; }

} // namespace pc
