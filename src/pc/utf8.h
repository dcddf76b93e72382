// SPDX-License-Identifier: MIT
// UTF-8, as the program's texts are written: one code point at a time. The fonts draw a text
// glyph by glyph from it; the catalogues' reader checks their texts with it.
#pragma once

#include <string>

namespace pc {

// What a byte that does not begin a well-formed character stands for.
inline constexpr char32_t not_utf8 = 0xFFFD;

// The character that begins at s, with s moved past it. A byte that does not begin a well-formed
// sequence (a stray continuation byte, an overlong form, a surrogate, a value beyond U+10FFFF, a
// sequence cut short) is one not_utf8, and s moves on by that byte alone. s must not be at the
// text's terminating '\0'.
inline char32_t next_code_point(const char*& s) {
    const auto b0 = static_cast<unsigned char>(*s++);
    if (b0 < 0x80) return b0;
    int more = 0;
    char32_t c = 0, least = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        more = 1, c = b0 & 0x1F, least = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        more = 2, c = b0 & 0x0F, least = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        more = 3, c = b0 & 0x07, least = 0x10000;
    } else {
        return not_utf8;
    }
    const char* p = s;
    for (int i = 0; i < more; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        if ((b & 0xC0) != 0x80) return not_utf8;
        c = c << 6 | (b & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return not_utf8;
    s = p + more;
    return c;
}

// The character c (at most U+10FFFF) written after `out` in UTF-8.
inline void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    const int more = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    out += static_cast<char>(((0xFF00 >> (more + 1)) & 0xFF) | (c >> 6 * more));
    for (int i = more - 1; i >= 0; --i)
        out += static_cast<char>(0x80 | (c >> 6 * i & 0x3F));
}

} // namespace pc
