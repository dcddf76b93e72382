// The settings dialog behind the menu's "Podesavanje" and its numeric entry field.
#pragma once

#include <cstdint>

// A boxed field of up to five digits; answers the number typed (mod 65536), or 65535 for Esc.
std::uint16_t editor(int x1, int y1, int x2, int y2, int col, int row);
// The modal settings dialog.
void podesavanje();
// The "Los unos" box on the given corners, until one key press.
void prompt(int x1, int y1, int x2, int y2);
