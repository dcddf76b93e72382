// SPDX-License-Identifier: MIT
// The key table: the BIOS words of native keys with their modifiers, and the key that types
// each printable character.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "pc/keymap.h"

namespace {

using pc::keycode;
using pc::native_key;

native_key press(keycode code, const char* mods = "") {
    native_key k;
    k.code = code;
    k.shift = std::strchr(mods, 'S') != nullptr;
    k.caps_lock = std::strchr(mods, 'C') != nullptr;
    k.num_lock = std::strchr(mods, 'N') != nullptr;
    k.ctrl = std::strchr(mods, '^') != nullptr;
    k.alt = std::strchr(mods, 'A') != nullptr;
    return k;
}

TEST(keymap_test, WordsOfServiceSixteenFunctionZero) {
    struct row {
        keycode code;
        const char* mods; // S shift, C caps lock, N num lock, ^ ctrl, A alt
        std::uint16_t word;
    };
    const row rows[] = {
        {keycode::enter, "", 0x1C0D},
        {keycode::kp_enter, "", 0x1C0D},
        {keycode::kp_enter, "N", 0x1C0D},
        {keycode::esc, "", 0x011B},
        {keycode::backspace, "", 0x0E08},
        {keycode::tab, "", 0x0F09},
        {keycode::space, "", 0x3920},
        // Grey arrows, whatever NumLock says.
        {keycode::up, "", 0x4800},
        {keycode::left, "N", 0x4B00},
        {keycode::right, "", 0x4D00},
        {keycode::down, "S", 0x5000},
        // The keypad: arrows with NumLock off, digits with it on; Shift turns NumLock round.
        {keycode::kp8, "", 0x4800},
        {keycode::kp4, "", 0x4B00},
        {keycode::kp6, "", 0x4D00},
        {keycode::kp2, "", 0x5000},
        {keycode::kp8, "N", 0x4838},
        {keycode::kp4, "N", 0x4B34},
        {keycode::kp6, "N", 0x4D36},
        {keycode::kp2, "N", 0x5032},
        {keycode::kp4, "SN", 0x4B00},
        {keycode::kp4, "S", 0x4B34},
        {keycode::kp7, "N", 0x4737},
        {keycode::kp7, "", 0x4700},
        {keycode::home, "", 0x4700},
        {keycode::kp9, "N", 0x4939},
        {keycode::kp1, "N", 0x4F31},
        {keycode::kp3, "N", 0x5133},
        {keycode::kp5, "N", 0x4C35},
        {keycode::kp5, "", 0x4C00},
        {keycode::kp0, "N", 0x5230},
        {keycode::kp0, "", 0x5200},
        {keycode::insert, "", 0x5200},
        {keycode::kp_period, "N", 0x532E},
        {keycode::kp_period, "", 0x5300},
        {keycode::del, "", 0x5300},
        // Function keys; F11, F12 and Pause are not handed out, nor is Alt+Enter.
        {keycode::f1, "", 0x3B00},
        {keycode::f10, "", 0x4400},
        {keycode::f1, "S", 0x5400},
        {keycode::f1, "^", 0x5E00},
        {keycode::f10, "A", 0x7100},
        {keycode::f11, "", 0},
        {keycode::f12, "", 0},
        {keycode::pause, "", 0},
        {keycode::enter, "A", 0},
        {keycode::kp_enter, "A", 0},
        // Letters: Shift xor CapsLock; Ctrl gives the control character, Alt no character.
        {keycode::a, "", 0x1E61},
        {keycode::a, "S", 0x1E41},
        {keycode::a, "C", 0x1E41},
        {keycode::a, "SC", 0x1E61},
        {keycode::d, "", 0x2064},
        {keycode::d, "S", 0x2044},
        {keycode::c, "^", 0x2E03},
        {keycode::z, "^", 0x2C1A},
        {keycode::a, "A", 0x1E00},
        // Digits and punctuation; CapsLock leaves them alone.
        {keycode::d1, "", 0x0231},
        {keycode::d1, "C", 0x0231},
        {keycode::d5, "", 0x0635},
        {keycode::d0, "", 0x0B30},
        {keycode::d1, "S", 0x0221},
        {keycode::d2, "S", 0x0340},
        {keycode::d3, "S", 0x0423},
        {keycode::period, "", 0x342E},
        {keycode::comma, "", 0x332C},
        {keycode::slash, "S", 0x353F},
        {keycode::minus, "", 0x0C2D},
        {keycode::semicolon, "S", 0x273A},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "key " << static_cast<int>(r.code) << " mods '" << r.mods << "'");
        EXPECT_EQ(pc::bios_word(press(r.code, r.mods)), r.word);
    }
}

TEST(keymap_test, EveryPrintableCharacterHasAKeyThatTypesIt) {
    for (int c = ' '; c <= '~'; ++c) {
        SCOPED_TRACE(static_cast<char>(c));
        native_key k;
        ASSERT_TRUE(pc::key_for_char(static_cast<char>(c), k));
        EXPECT_EQ(pc::bios_word(k) & 0xFF, c);
        EXPECT_FALSE(k.caps_lock || k.num_lock || k.ctrl || k.alt);
        EXPECT_LT(static_cast<int>(k.code), static_cast<int>(keycode::up)); // main block only
    }
    native_key k;
    EXPECT_TRUE(pc::key_for_char('D', k) && k.code == keycode::d && k.shift);
    EXPECT_TRUE(pc::key_for_char('d', k) && k.code == keycode::d && !k.shift);
    EXPECT_TRUE(pc::key_for_char('!', k) && k.code == keycode::d1 && k.shift);
    EXPECT_TRUE(pc::key_for_char('7', k) && k.code == keycode::d7 && !k.shift);
    for (char c : {'\n', '\t', '\x7F', '\x80', '\0'})
        EXPECT_FALSE(pc::key_for_char(c, k)) << static_cast<int>(c);
}

} // namespace
