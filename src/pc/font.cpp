// Graphics text: the small stroked font, and the console's 8 x 14 glyphs as the default font.
#include "pc/font.h"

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

void draw_stroked(int x, int y, const char* text) {
    const int color = getcolor();
    for (const char* c = text; *c; ++c) {
        const auto ch = static_cast<unsigned char>(*c);
        if (const stroke_glyph* g = glyph_of(ch)) {
            const stroke_point* p = stroke_points + g->first;
            for (int i = 0; i < g->count; ++i) {
                if (p[i].pen_down)
                    line(x + p[i - 1].x, y + p[i - 1].y, x + p[i].x, y + p[i].y);
                else if (i + 1 == g->count || !p[i + 1].pen_down)
                    putpixel(x + p[i].x, y + p[i].y, color); // a stroke of one pixel
            }
        }
        x += stroke_advance(ch);
    }
}

void draw_bitmap(int x, int y, const char* text) {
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
