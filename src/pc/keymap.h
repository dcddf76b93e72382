// SPDX-License-Identifier: MIT
// The one translation of a key event into the word the BIOS hands out through service 16h
// function 00h (scan code * 256 + character code), on the US layout. Every display and the key
// script go through it.
#pragma once

#include <cstdint>

namespace pc {

// A key by its place on the keyboard. The grey keys (arrows, Home ... Del beside the keypad) are
// apart from the keypad keys that carry the same arrows.
// One line for each group of keys reads better than one for each key.
// clang-format off
enum class keycode : std::uint8_t {
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    d0, d1, d2, d3, d4, d5, d6, d7, d8, d9,
    minus, equals, left_bracket, right_bracket, semicolon, apostrophe, grave, backslash,
    comma, period, slash,
    enter, esc, backspace, tab, space,
    up, down, left, right, home, end, page_up, page_down, insert, del,
    kp0, kp1, kp2, kp3, kp4, kp5, kp6, kp7, kp8, kp9,
    kp_period, kp_plus, kp_minus, kp_multiply, kp_divide, kp_enter,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    pause,
};
// clang-format on
inline constexpr int keycode_count = static_cast<int>(keycode::pause) + 1;

// One key press with the state of the shift keys and locks at that moment.
struct native_key {
    keycode code = keycode::space;
    bool shift = false;
    bool caps_lock = false;
    bool num_lock = false;
    bool ctrl = false;
    bool alt = false;
};

// The word function 00h answers for this press, or 0 for a press it does not hand out (F11,
// F12, Pause, Alt+Enter, Ctrl+Alt+anything ...): such keys never reach the program.
std::uint16_t bios_word(const native_key& key);

// F11 or Alt+Enter (either Enter): the screen's own key for full screen, taken by the window and
// the page before the program sees it. The page leaves F11 to the browser.
constexpr bool full_screen_key(const native_key& key) {
    const bool enter = key.code == keycode::enter || key.code == keycode::kp_enter;
    return key.code == keycode::f11 || (key.alt && enter);
}

// The key (on the main block, with Shift where it needs it) that types the printable ASCII
// character c; false for any other character. Used by the key script.
bool key_for_char(char c, native_key& out);

} // namespace pc
