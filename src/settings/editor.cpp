// SPDX-License-Identifier: MIT
#include "settings/settings.h"

#include "pc/console.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "pc/keys.h"

namespace {

constexpr int max_digits = 5;

// The cursor stands in the last pixel column of the previous digit's cell, just before the cell
// of digit n.
void cursor(int x1, int y1, int y2, int n) {
    const int x = x1 + 9 + 8 * n;
    pc::line(x, y1 + 4, x, y2 - 6);
}

} // namespace

std::uint16_t editor(int x1, int y1, int x2, int y2, int col, int row) {
    std::uint16_t value = 0;
    int n = 0;
    pc::setfillstyle(pc::SOLID_FILL, 0);
    pc::bar(x1, y1, x2, y2);
    pc::setcolor(9);
    pc::rectangle(x1, y1, x2, y2);
    for (;;) {
        pc::setcolor(14);
        cursor(x1, y1, y2, n);
        // Keys count by their character code alone: keypad digits only with NumLock on, and the
        // keypad's Enter like the main one.
        const int ch = pc::bioskey(0) & 0xFF;
        if (ch >= '0' && ch <= '9' && n < max_digits) {
            pc::setcolor(0);
            cursor(x1, y1, y2, n);
            pc::gotoxy(col + n, row);
            pc::putch(ch);
            // A 16-bit value: five digits above 65535 wrap, and the caller judges the wrapped
            // number.
            value = static_cast<std::uint16_t>(value * 10 + (ch - '0'));
            n = n + 1;
            continue;
        }
        if (ch == pc::char_backspace && n > 0) {
            n = n - 1;
            pc::setfillstyle(pc::SOLID_FILL, 0);
            pc::bar(x1 + 9 + 8 * n, y1 + 4, x1 + 17 + 8 * n, y2 - 6);
            value = static_cast<std::uint16_t>(value / 10);
        }
        if (ch == pc::char_enter) {
            pc::setfillstyle(pc::SOLID_FILL, 7);
            pc::bar(x1, y1, x2, y2);
            return value;
        }
        if (ch == pc::char_esc) {
            pc::setfillstyle(pc::SOLID_FILL, 7);
            pc::bar(x1, y1, x2, y2);
            return entry_abandoned;
        }
    }
}
