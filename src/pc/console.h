// SPDX-License-Identifier: MIT
// Console text on the graphics screen: 80 x 25 cells of 8 x 14 pixels, numbered from 1.
#pragma once

namespace pc {

inline constexpr int cell_w = 8;
inline constexpr int cell_h = 14;

void gotoxy(int col, int row);
// Writes one character at the cursor cell on the active page (glyph over a black cell) and
// moves the cursor one cell right; the program's printf("%c", ch).
void putch(int ch);

} // namespace pc
