// SPDX-License-Identifier: MIT
// Console text on the graphics screen, as the C library's text output wrote it there: glyphs in
// text cells, straight into the active page.
#include "pc/console.h"

#include <algorithm>
#include <string>
#include <utility>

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

// The cell at (left, top) now holds ch: every text it covered is gone, and its character, if it
// has ink, is a text of its own.
void note_cell(int left, int top, const std::uint8_t* bits, unsigned char ch) {
    const int page = getactivepage();
    cover_texts(page, std::max(left, 0), std::max(top, 0),
                std::min(left + cell_w - 1, screen_w - 1),
                std::min(top + cell_h - 1, screen_h - 1));
    if (!bits) return;
    shown_text t;
    t.left = screen_w;
    t.top = screen_h;
    t.right = -1;
    t.bottom = -1;
    for (int r = 0; r < cell_h; ++r)
        for (int col = 0; col < cell_w; ++col) {
            const int x = left + col, y = top + r;
            if (!(bits[r] & (0x80u >> col)) || x < 0 || x >= screen_w || y < 0 || y >= screen_h)
                continue;
            t.left = std::min(t.left, x);
            t.right = std::max(t.right, x);
            t.top = std::min(t.top, y);
            t.bottom = std::max(t.bottom, y);
        }
    if (t.left > t.right) return;
    t.text = std::string(1, static_cast<char>(ch));
    t.color = text_fg;
    t.under = text_bg;
    t.console = true;
    note_text(page, std::move(t));
}

} // namespace

void gotoxy(int col, int row) {
    cursor_col = col;
    cursor_row = row;
}

void putch(int ch) {
    const auto c = static_cast<unsigned char>(ch);
    // A byte of its own is a character of ASCII alone: one byte of a longer UTF-8 character has
    // no glyph, and the cell is only cleared.
    const std::uint8_t* bits = c < 0x80 ? find_console_glyph(c) : nullptr;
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
    if (keeping_texts()) note_cell(left, top, bits, c);
    ++cursor_col;
}

} // namespace pc
