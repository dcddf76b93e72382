// Console text on the graphics screen, as the C library's text output wrote it there: glyphs in
// text cells, straight into the active page.
#include "pc/console.h"

#include "pc/graphics.h"
#include "private/font.h"

namespace pc {

static_assert(cell_h == cell_rows);

namespace {

// The console's text colour: white on black cells.
constexpr std::uint8_t text_fg = 15;
constexpr std::uint8_t text_bg = 0;

int cursor_col = 1;
int cursor_row = 1;

} // namespace

void gotoxy(int col, int row) {
    cursor_col = col;
    cursor_row = row;
}

void putch(int ch) {
    const auto c = static_cast<unsigned char>(ch);
    const std::uint8_t* bits = c >= first_glyph && c <= last_glyph
                                   ? console_glyphs[c - first_glyph]
                                   : nullptr; // no glyph: the cell is only cleared
    const int left = cell_w * (cursor_col - 1);
    const int top = cell_h * (cursor_row - 1);
    std::uint8_t* page = active_page_pixels();
    for (int r = 0; r < cell_h; ++r) {
        const int y = top + r;
        if (y < 0 || y >= screen_h) continue;
        for (int col = 0; col < cell_w; ++col) {
            const int x = left + col;
            if (x < 0 || x >= screen_w) continue;
            const bool ink = bits && (bits[r] & (0x80u >> col));
            page[y * screen_w + x] = ink ? text_fg : text_bg;
        }
    }
    ++cursor_col;
}

} // namespace pc
