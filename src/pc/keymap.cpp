// SPDX-License-Identifier: MIT
#include "pc/keymap.h"

#include <array>

#include "pc/keys.h"

namespace pc {

namespace {

// How the locks act on a key.
enum class kind : std::uint8_t {
    plain,  // locks do nothing
    letter, // CapsLock swaps plain and shifted, as Shift does
    keypad, // NumLock swaps plain (the grey key's word) and shifted (the digit's)
};

// The four words of a key: alone, with Shift, with Ctrl, with Alt. 0: function 00h answers
// nothing for that combination (the enhanced function 10h would, but the program uses 00h).
struct row {
    keycode code;
    kind how;
    std::uint16_t plain, shifted, ctrl, alt;
};

constexpr std::uint16_t word(int scan, int ch) {
    return static_cast<std::uint16_t>(scan << 8 | ch);
}

constexpr row letter(keycode code, int scan, char lower) {
    const int l = static_cast<unsigned char>(lower);
    return {code,
            kind::letter,
            word(scan, l),
            word(scan, l - 'a' + 'A'),
            word(scan, l - 'a' + 1),
            word(scan, 0)};
}

constexpr row key(keycode code, int scan, int plain, int shifted, int ctrl = -1, int alt = -1) {
    return {code,
            kind::plain,
            word(scan, plain),
            word(scan, shifted),
            ctrl < 0 ? std::uint16_t{0} : static_cast<std::uint16_t>(ctrl),
            alt < 0 ? std::uint16_t{0} : static_cast<std::uint16_t>(alt)};
}

// A grey key: no character code, the same word with or without Shift.
constexpr row grey(keycode code, int scan, int ctrl = -1) {
    return {code,
            kind::plain,
            word(scan, 0),
            word(scan, 0),
            ctrl < 0 ? std::uint16_t{0} : static_cast<std::uint16_t>(ctrl),
            0};
}

// A keypad key of the digit block: the grey key's word with NumLock off, the digit's with it on.
constexpr row pad(keycode code, int scan, char digit, int ctrl = -1) {
    return {code,
            kind::keypad,
            word(scan, 0),
            word(scan, digit),
            ctrl < 0 ? std::uint16_t{0} : static_cast<std::uint16_t>(ctrl),
            0};
}

// F1 to F10 take four blocks of scan codes: alone, Shift, Ctrl, Alt.
constexpr row fkey(keycode code, int n) {
    return {code,
            kind::plain,
            word(0x3A + n, 0),
            word(0x53 + n, 0),
            word(0x5D + n, 0),
            word(0x67 + n, 0)};
}

constexpr row none(keycode code) { return {code, kind::plain, 0, 0, 0, 0}; }

using K = keycode;

constexpr std::array<row, keycode_count> rows = {{
    letter(K::a, 0x1E, 'a'),
    letter(K::b, 0x30, 'b'),
    letter(K::c, 0x2E, 'c'),
    letter(K::d, 0x20, 'd'),
    letter(K::e, 0x12, 'e'),
    letter(K::f, 0x21, 'f'),
    letter(K::g, 0x22, 'g'),
    letter(K::h, 0x23, 'h'),
    letter(K::i, 0x17, 'i'),
    letter(K::j, 0x24, 'j'),
    letter(K::k, 0x25, 'k'),
    letter(K::l, 0x26, 'l'),
    letter(K::m, 0x32, 'm'),
    letter(K::n, 0x31, 'n'),
    letter(K::o, 0x18, 'o'),
    letter(K::p, 0x19, 'p'),
    letter(K::q, 0x10, 'q'),
    letter(K::r, 0x13, 'r'),
    letter(K::s, 0x1F, 's'),
    letter(K::t, 0x14, 't'),
    letter(K::u, 0x16, 'u'),
    letter(K::v, 0x2F, 'v'),
    letter(K::w, 0x11, 'w'),
    letter(K::x, 0x2D, 'x'),
    letter(K::y, 0x15, 'y'),
    letter(K::z, 0x2C, 'z'),
    // The digit row: Alt gives the scan codes 78h to 83h, Ctrl+2 the NUL character.
    key(K::d0, 0x0B, '0', ')', -1, 0x8100),
    key(K::d1, 0x02, '1', '!', -1, 0x7800),
    key(K::d2, 0x03, '2', '@', 0x0300, 0x7900),
    key(K::d3, 0x04, '3', '#', -1, 0x7A00),
    key(K::d4, 0x05, '4', '$', -1, 0x7B00),
    key(K::d5, 0x06, '5', '%', -1, 0x7C00),
    key(K::d6, 0x07, '6', '^', 0x071E, 0x7D00),
    key(K::d7, 0x08, '7', '&', -1, 0x7E00),
    key(K::d8, 0x09, '8', '*', -1, 0x7F00),
    key(K::d9, 0x0A, '9', '(', -1, 0x8000),
    key(K::minus, 0x0C, '-', '_', 0x0C1F, 0x8200),
    key(K::equals, 0x0D, '=', '+', -1, 0x8300),
    key(K::left_bracket, 0x1A, '[', '{', 0x1A1B),
    key(K::right_bracket, 0x1B, ']', '}', 0x1B1D),
    key(K::semicolon, 0x27, ';', ':'),
    key(K::apostrophe, 0x28, '\'', '"'),
    key(K::grave, 0x29, '`', '~'),
    key(K::backslash, 0x2B, '\\', '|', 0x2B1C),
    key(K::comma, 0x33, ',', '<'),
    key(K::period, 0x34, '.', '>'),
    key(K::slash, 0x35, '/', '?'),
    key(K::enter, 0x1C, 0x0D, 0x0D, 0x1C0A),
    key(K::esc, 0x01, 0x1B, 0x1B, 0x011B),
    key(K::backspace, 0x0E, 0x08, 0x08, 0x0E7F),
    key(K::tab, 0x0F, 0x09, 0x00),
    key(K::space, 0x39, ' ', ' ', 0x3920, 0x3920),
    grey(K::up, 0x48),
    grey(K::down, 0x50),
    grey(K::left, 0x4B, 0x7300),
    grey(K::right, 0x4D, 0x7400),
    grey(K::home, 0x47, 0x7700),
    grey(K::end, 0x4F, 0x7500),
    grey(K::page_up, 0x49, 0x8400),
    grey(K::page_down, 0x51, 0x7600),
    grey(K::insert, 0x52),
    grey(K::del, 0x53),
    pad(K::kp0, 0x52, '0'),
    pad(K::kp1, 0x4F, '1', 0x7500),
    pad(K::kp2, 0x50, '2'),
    pad(K::kp3, 0x51, '3', 0x7600),
    pad(K::kp4, 0x4B, '4', 0x7300),
    pad(K::kp5, 0x4C, '5'),
    pad(K::kp6, 0x4D, '6', 0x7400),
    pad(K::kp7, 0x47, '7', 0x7700),
    pad(K::kp8, 0x48, '8'),
    pad(K::kp9, 0x49, '9', 0x8400),
    pad(K::kp_period, 0x53, '.'),
    key(K::kp_plus, 0x4E, '+', '+'),
    key(K::kp_minus, 0x4A, '-', '-'),
    key(K::kp_multiply, 0x37, '*', '*'),
    // Function 00h hands the keypad's / and Enter over as the main block's keys.
    key(K::kp_divide, 0x35, '/', '/'),
    key(K::kp_enter, 0x1C, 0x0D, 0x0D, 0x1C0A),
    fkey(K::f1, 1),
    fkey(K::f2, 2),
    fkey(K::f3, 3),
    fkey(K::f4, 4),
    fkey(K::f5, 5),
    fkey(K::f6, 6),
    fkey(K::f7, 7),
    fkey(K::f8, 8),
    fkey(K::f9, 9),
    fkey(K::f10, 10),
    // Only the enhanced function 10h knows F11 and F12.
    none(K::f11),
    none(K::f12),
    none(K::pause),
}};

constexpr bool in_order() {
    for (int n = 0; n < keycode_count; ++n)
        if (static_cast<int>(rows[n].code) != n) return false;
    return true;
}
static_assert(in_order(), "one row per keycode, in the order of the enum");

constexpr const row& row_of(keycode code) { return rows[static_cast<int>(code)]; }
// The codes the program tests by name are this table's.
static_assert(row_of(K::esc).plain == word(scan_esc, char_esc) &&
                  row_of(K::enter).plain == word(scan_enter, char_enter) &&
                  row_of(K::kp_enter).plain == word(scan_enter, char_enter) &&
                  (row_of(K::backspace).plain & 0xFF) == char_backspace,
              "keys.h names the codes of Esc, Enter and Backspace as the table does");
static_assert(row_of(K::up).plain == word(scan_up, 0) &&
                  row_of(K::down).plain == word(scan_down, 0) &&
                  row_of(K::left).plain == word(scan_left, 0) &&
                  row_of(K::right).plain == word(scan_right, 0),
              "keys.h names the arrows' scan codes as the table does");
static_assert((row_of(K::d).plain & 0xFF) == char_d && (row_of(K::d).shifted & 0xFF) == char_D &&
                  (row_of(K::t).plain & 0xFF) == char_t && (row_of(K::t).shifted & 0xFF) == char_T,
              "keys.h names the characters of d and t as the table does");

} // namespace

std::uint16_t bios_word(const native_key& key) {
    const int n = static_cast<int>(key.code);
    if (n < 0 || n >= keycode_count) return 0;
    const row& r = rows[n];
    // The BIOS looks at Alt first, then Ctrl, then Shift and the locks.
    if (key.alt) return key.ctrl ? 0 : r.alt;
    if (key.ctrl) return r.ctrl;
    bool shifted = key.shift;
    if (r.how == kind::letter && key.caps_lock) shifted = !shifted;
    if (r.how == kind::keypad && key.num_lock) shifted = !shifted;
    return shifted ? r.shifted : r.plain;
}

bool key_for_char(char c, native_key& out) {
    if (c < ' ' || c > '~') return false;
    // The keypad is not searched: a typist uses the main block.
    for (const row& r : rows) {
        if (r.code >= keycode::up) break;
        for (bool shift : {false, true}) {
            const std::uint16_t w = shift ? r.shifted : r.plain;
            if (w != 0 && (w & 0xFF) == static_cast<unsigned char>(c)) {
                out = native_key{};
                out.code = r.code;
                out.shift = shift;
                return true;
            }
        }
    }
    return false;
}

} // namespace pc
