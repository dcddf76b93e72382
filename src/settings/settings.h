// SPDX-License-Identifier: MIT
// The settings dialog behind the menu's "Podesavanje" and its numeric entry field.
#pragma once

#include <cstdint>

// The dialog, for each value it changes: a black box (x1, y1)-(x2, y2) with a yellow cursor, up
// to five digits echoed as console text from cell (col, row), where 8 (col - 1) = x1 + 10.
// Digits, Backspace, Enter and Esc count by their character code. Answers the number typed
// modulo 65536, or 65535 for Esc; the box is left grey, the panel's colour.
std::uint16_t editor(int x1, int y1, int x2, int y2, int col, int row);
// editor's answer for Esc, which a typed 65535 gives too; the dialog then shows nothing.
inline constexpr std::uint16_t entry_abandoned = 65535;
// The menu's second item: the modal dialog over the view area. Up and Down choose a row, Enter
// types a new value for it; a value inside the row's range changes the parameter at once (the
// next animation run uses it). Esc, or Enter on "Povratak u meni:", closes it and paints
// (100, 20)-(300, 280) black.
void podesavanje();
// The dialog, for a number outside a row's range: the "Los unos" box on the given corners until
// one key press (taken with getch and not looked at); then the spot is grey again.
void prompt(int x1, int y1, int x2, int y2);
