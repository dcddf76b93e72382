// SPDX-License-Identifier: MIT
// The codes of the keys the program tests by name. A BIOS key word is scan code * 256 +
// character code, and the same key has a different number in each half (Enter is scan code 28
// and character 13, Esc scan code 1 and character 27), so every name says which half it is:
// scan_ for the scan code (what scan() answers, the word shifted right by 8), char_ for the
// character code (what getch() answers, or bioskey(0) & 0xFF). The key table (keymap.cpp) holds
// the same numbers for every key and is checked against these.
#pragma once

namespace pc {

// Scan codes: the key's place on the keyboard, whatever Shift or NumLock do.
inline constexpr int scan_esc = 0x01;
inline constexpr int scan_enter = 0x1C; // the keypad's Enter too
inline constexpr int scan_up = 0x48;    // the keypad's 8 with NumLock off too
inline constexpr int scan_left = 0x4B;  // the keypad's 4 ...
inline constexpr int scan_right = 0x4D; // ... 6 ...
inline constexpr int scan_down = 0x50;  // ... and 2

// Character codes: what the key types.
inline constexpr int char_backspace = 0x08;
inline constexpr int char_enter = 0x0D; // the keypad's Enter too
inline constexpr int char_esc = 0x1B;
inline constexpr int char_d = 'd';
inline constexpr int char_D = 'D';
inline constexpr int char_t = 't';
inline constexpr int char_T = 'T';

} // namespace pc
