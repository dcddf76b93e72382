// SPDX-License-Identifier: MIT
// SDL's keys as the PC's: letters by the layout's labels, every other key by its place.
#include <SDL.h>

#include "display/keys.h"
#include "private/window.h"

namespace display {

namespace {

using pc::keycode;

// Pairs one SDL key position with the PC key it stands for. Several positions may share a code, as
// the two backslash keys do, so the pairing is read from position to code and has no single way
// back.
struct scan_key {
    SDL_Scancode scan;
    keycode code;
};

// The keys other than letters, digits, keypad digits and function keys, which SDL numbers in
// runs.
constexpr scan_key scan_keys[] = {
    {SDL_SCANCODE_MINUS, keycode::minus},
    {SDL_SCANCODE_EQUALS, keycode::equals},
    {SDL_SCANCODE_LEFTBRACKET, keycode::left_bracket},
    {SDL_SCANCODE_RIGHTBRACKET, keycode::right_bracket},
    {SDL_SCANCODE_SEMICOLON, keycode::semicolon},
    {SDL_SCANCODE_APOSTROPHE, keycode::apostrophe},
    {SDL_SCANCODE_GRAVE, keycode::grave},
    {SDL_SCANCODE_BACKSLASH, keycode::backslash},
    {SDL_SCANCODE_NONUSBACKSLASH, keycode::backslash},
    {SDL_SCANCODE_COMMA, keycode::comma},
    {SDL_SCANCODE_PERIOD, keycode::period},
    {SDL_SCANCODE_SLASH, keycode::slash},
    {SDL_SCANCODE_RETURN, keycode::enter},
    {SDL_SCANCODE_ESCAPE, keycode::esc},
    {SDL_SCANCODE_BACKSPACE, keycode::backspace},
    {SDL_SCANCODE_TAB, keycode::tab},
    {SDL_SCANCODE_SPACE, keycode::space},
    {SDL_SCANCODE_UP, keycode::up},
    {SDL_SCANCODE_DOWN, keycode::down},
    {SDL_SCANCODE_LEFT, keycode::left},
    {SDL_SCANCODE_RIGHT, keycode::right},
    {SDL_SCANCODE_HOME, keycode::home},
    {SDL_SCANCODE_END, keycode::end},
    {SDL_SCANCODE_PAGEUP, keycode::page_up},
    {SDL_SCANCODE_PAGEDOWN, keycode::page_down},
    {SDL_SCANCODE_INSERT, keycode::insert},
    {SDL_SCANCODE_DELETE, keycode::del},
    {SDL_SCANCODE_KP_0, keycode::kp0},
    {SDL_SCANCODE_KP_PERIOD, keycode::kp_period},
    {SDL_SCANCODE_KP_PLUS, keycode::kp_plus},
    {SDL_SCANCODE_KP_MINUS, keycode::kp_minus},
    {SDL_SCANCODE_KP_MULTIPLY, keycode::kp_multiply},
    {SDL_SCANCODE_KP_DIVIDE, keycode::kp_divide},
    {SDL_SCANCODE_KP_ENTER, keycode::kp_enter},
    {SDL_SCANCODE_PAUSE, keycode::pause},
};

} // namespace

// Turns one SDL key into a PC key for key_down. Returns false and leaves out as it was for a key
// with no PC code here, such as F13 or Shift alone; key_down then drops the press and reads the
// modifiers from keysym.mod instead.
bool key_of(const SDL_Keysym& k, keycode& out) {
    const SDL_Scancode s = k.scancode;
    // The label must be tried before the place: on a French layout the key at the US Q place has
    // the label a and gives keycode::a. The place decides only where the label is no Latin letter,
    // as on a Cyrillic layout. Digit 0 stands apart below because SDL numbers it after 9, so F3
    // can be counted as 2 from F1 but 0 can't be counted from 1.
    if (k.sym >= SDLK_a && k.sym <= SDLK_z)
        out = keycode_after(keycode::a, k.sym - SDLK_a);
    else if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        out = keycode_after(keycode::a, s - SDL_SCANCODE_A);
    else if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        out = keycode_after(keycode::d1, s - SDL_SCANCODE_1);
    else if (s == SDL_SCANCODE_0)
        out = keycode::d0;
    else if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        out = keycode_after(keycode::kp1, s - SDL_SCANCODE_KP_1);
    else if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        out = keycode_after(keycode::f1, s - SDL_SCANCODE_F1);
    else {
        // Reached only by keys outside the runs above; keypad 0 is found here, since SDL numbers
        // it after keypad 9.
        for (const scan_key& sk : scan_keys) {
            if (sk.scan == s) {
                out = sk.code;
                return true;
            }
        }
        return false;
    }
    return true;
}

} // namespace display
