// SPDX-License-Identifier: MIT
// The web display: the program in a page, compiled to WebAssembly. The 640 x 350 screen is drawn
// on the page's canvas `screen`, which the page shows at 4:3; keys come from the page's keydown
// events; every wait yields to the browser (Asyncify) and sleeps until an event or its time.
// F11 stays the browser's full screen; Alt+Enter switches the page's, as the full-screen button
// does. Every other key goes to the core.
#include <emscripten.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "display/display.h"

namespace host {

namespace {

using pc::keycode;
using pc::rgb;
using pc::screen_h;
using pc::screen_w;

// The page's keydown events wait in Module.domKeys until pump takes them; a wait ends when one
// comes. The page lets the browser act on F11 and on keys held with Ctrl, Alt or Meta (its own
// shortcuts); every other key is the program's alone, until the program has ended.
// clang-format off
EM_JS(void, listen_for_keys, (), {
    Module.domKeys = [];
    Module.domWake = null;
    window.addEventListener("keydown", function(e) {
        if (Module.ended) return;
        const browsers = e.code === "F11" || e.ctrlKey || e.altKey || e.metaKey;
        if (!browsers) e.preventDefault();
        Module.domKeys.push(e);
        if (Module.domWake) Module.domWake();
    });
});

// The next key event, its code and key as text and its shift and lock state as bits; -1 if none.
EM_JS(int, take_dom_key, (char* code, int code_size, char* key, int key_size), {
    const e = Module.domKeys.shift();
    if (!e) return -1;
    stringToUTF8(e.code, code, code_size);
    stringToUTF8(e.key, key, key_size);
    const state = (name) => e.getModifierState(name) ? 1 : 0;
    return e.shiftKey | state("CapsLock") << 1 | state("NumLock") << 2 | e.ctrlKey << 3 |
           e.altKey << 4 | e.repeat << 5;
});

// Sleeps until a key event comes, or ms milliseconds (-1: no bound). Module.waits counts the
// waits, Module.firstWaitMs is when the first began (the page ready for its first key).
EM_ASYNC_JS(void, wait_dom_key, (int ms), {
    if (Module.domKeys.length > 0) return;
    Module.waits = (Module.waits || 0) + 1;
    if (Module.firstWaitMs === undefined) Module.firstWaitMs = performance.now();
    await new Promise(function(resolve) {
        Module.domWake = resolve;
        if (ms >= 0) setTimeout(resolve, ms);
    });
    Module.domWake = null;
});

// A turn of the browser's own work (drawing the page, its events) with no delay: a zero timeout
// would be held to 4 ms after a few in a row.
EM_ASYNC_JS(void, yield_to_browser, (), {
    await new Promise(function(resolve) {
        const channel = new MessageChannel();
        channel.port1.onmessage = function() { resolve(); };
        channel.port2.postMessage(0);
    });
});

EM_JS(bool, open_canvas, (), {
    const canvas = document.getElementById("screen");
    if (!canvas) return false;
    canvas.width = 640;
    canvas.height = 350;
    Module.screen = canvas.getContext("2d", {alpha: false});
    Module.screenImage = Module.screen.createImageData(640, 350);
    Module.presents = 0;
    return true;
});

// The frame's 640 x 350 RGBA bytes onto the canvas.
EM_JS(void, put_frame, (const std::uint8_t* rgba), {
    Module.screenImage.data.set(HEAPU8.subarray(rgba, rgba + 640 * 350 * 4));
    Module.screen.putImageData(Module.screenImage, 0, 0);
    Module.presents++;
});

EM_JS(void, switch_fullscreen, (), {
    if (Module.switchFullscreen) Module.switchFullscreen();
});

EM_JS(void, set_page_title, (const char* title), {
    document.title = UTF8ToString(title);
});
// clang-format on

struct dom_code {
    std::string_view code;
    keycode key;
};

// The keys other than letters, digits, keypad digits and function keys, by their DOM code: the
// key's place on the keyboard.
constexpr dom_code dom_codes[] = {
    {"Minus", keycode::minus},
    {"Equal", keycode::equals},
    {"BracketLeft", keycode::left_bracket},
    {"BracketRight", keycode::right_bracket},
    {"Semicolon", keycode::semicolon},
    {"Quote", keycode::apostrophe},
    {"Backquote", keycode::grave},
    {"Backslash", keycode::backslash},
    {"IntlBackslash", keycode::backslash},
    {"Comma", keycode::comma},
    {"Period", keycode::period},
    {"Slash", keycode::slash},
    {"Enter", keycode::enter},
    {"Escape", keycode::esc},
    {"Backspace", keycode::backspace},
    {"Tab", keycode::tab},
    {"Space", keycode::space},
    {"ArrowUp", keycode::up},
    {"ArrowDown", keycode::down},
    {"ArrowLeft", keycode::left},
    {"ArrowRight", keycode::right},
    {"Home", keycode::home},
    {"End", keycode::end},
    {"PageUp", keycode::page_up},
    {"PageDown", keycode::page_down},
    {"Insert", keycode::insert},
    {"Delete", keycode::del},
    {"NumpadDecimal", keycode::kp_period},
    {"NumpadAdd", keycode::kp_plus},
    {"NumpadSubtract", keycode::kp_minus},
    {"NumpadMultiply", keycode::kp_multiply},
    {"NumpadDivide", keycode::kp_divide},
    {"NumpadEnter", keycode::kp_enter},
    {"Pause", keycode::pause},
};

keycode offset(keycode first, int n) { return static_cast<keycode>(static_cast<int>(first) + n); }

// A digit 0 to 9 at the end of `s` after `prefix`: its value, or -1.
int digit_after(std::string_view s, std::string_view prefix) {
    if (s.size() != prefix.size() + 1 || !s.starts_with(prefix)) return -1;
    const char c = s.back();
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// Which of our keys the event names. Letters follow the layout's labels (the key marked D types
// d, its `key`); every other key goes by its place on a US keyboard (its `code`). False for keys
// the PC had not.
bool key_of(std::string_view code, std::string_view key, keycode& out) {
    if (key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= 'A' && key[0] <= 'Z'))) {
        out = offset(keycode::a, (key[0] | 0x20) - 'a');
        return true;
    }
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
        out = offset(keycode::a, code[3] - 'A');
        return true;
    }
    if (const int d = digit_after(code, "Digit"); d >= 0) {
        out = d == 0 ? keycode::d0 : offset(keycode::d1, d - 1);
        return true;
    }
    if (const int d = digit_after(code, "Numpad"); d >= 0) {
        out = offset(keycode::kp0, d);
        return true;
    }
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        int n = 0;
        for (const char c : code.substr(1)) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        if (n < 1 || n > 12) return false;
        out = offset(keycode::f1, n - 1);
        return true;
    }
    for (const dom_code& d : dom_codes) {
        if (d.code == code) {
            out = d.key;
            return true;
        }
    }
    return false;
}

std::vector<std::uint8_t> rgba; // the frame being put on the canvas
double last_yield_ms = 0;       // when the browser last had a turn

// Long enough a run without a turn for the browser: a page that cannot draw or take keys.
constexpr double turn_ms = 15;

void yield_now() {
    yield_to_browser();
    last_yield_ms = emscripten_get_now();
}

bool open(const display_setup&, std::string& error) {
    if (!open_canvas()) {
        error = "the page has no canvas with the id screen";
        return false;
    }
    rgba.assign(static_cast<std::size_t>(screen_w) * screen_h * 4, 0);
    listen_for_keys();
    last_yield_ms = emscripten_get_now();
    return true;
}

void present(const std::uint8_t* page, const rgb* palette) {
    std::uint8_t* out = rgba.data();
    for (int n = 0; n < screen_w * screen_h; ++n, out += 4) {
        const rgb c = palette[page[n] & 15];
        out[0] = static_cast<std::uint8_t>(c >> 16);
        out[1] = static_cast<std::uint8_t>(c >> 8);
        out[2] = static_cast<std::uint8_t>(c);
        out[3] = 255;
    }
    put_frame(rgba.data());
}

// The key events waiting, in order, to `take`; Alt+Enter switches the page's full screen.
void take_keys(void (*take)(const event&)) {
    char code[32];
    char key[16];
    for (int bits; (bits = take_dom_key(code, sizeof code, key, sizeof key)) >= 0;) {
        event ev;
        ev.kind = event::key;
        pc::native_key& k = ev.key_press;
        if (!key_of(code, key, k.code)) continue;
        k.shift = (bits & 1) != 0;
        k.caps_lock = (bits & 2) != 0;
        k.num_lock = (bits & 4) != 0;
        k.ctrl = (bits & 8) != 0;
        k.alt = (bits & 16) != 0;
        ev.repeat = (bits & 32) != 0;
        if (k.code == keycode::f11) continue; // the browser's
        if (pc::full_screen_key(k)) {
            if (!ev.repeat) switch_fullscreen();
            continue;
        }
        take(ev);
    }
}

void pump(int wait_ms, void (*take)(const event&)) {
    if (wait_ms != 0) {
        wait_dom_key(wait_ms);
        last_yield_ms = emscripten_get_now();
    } else if (emscripten_get_now() - last_yield_ms >= turn_ms) {
        // A program that never waits (--fps 0, a long key script) still lets the page live.
        yield_now();
    }
    take_keys(take);
}

std::uint64_t ticks_ms() { return static_cast<std::uint64_t>(emscripten_get_now()); }

void sleep_ms(std::uint32_t ms) {
    emscripten_sleep(ms);
    last_yield_ms = emscripten_get_now();
}

void set_title(const char* title) { set_page_title(title); }

// The screen's text, for screen readers: the page's polite live region `described`.
// clang-format off
EM_JS(void, say_in_page, (const char* text), {
    const region = document.getElementById("described");
    if (region) region.textContent = UTF8ToString(text);
});
// clang-format on

void say(const char* text) { say_in_page(text); }

} // namespace

const display web_display = {
    .open = open,
    .close = nullptr,
    .present = present,
    .pump = pump,
    .ticks_ms = ticks_ms,
    .sleep_ms = sleep_ms,
    .set_title = set_title,
    .wake = nullptr,
    .types = true,
    .say = say,
};

} // namespace host
