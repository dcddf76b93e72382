// SPDX-License-Identifier: MIT
// The web display: the program in a page, compiled to WebAssembly. The 640 x 350 screen is drawn
// on the page's canvas `screen` (the page as it is, which tests read back) and, at the page's
// size, on its canvas `view`: placed and enlarged by the window's own rule (view.h), the
// remaining fraction smoothed (spread.h). Keys come from the keydown events of the canvas
// `screen` while it has the focus; every wait yields to the browser (Asyncify) and sleeps until an
// event or its time; a hidden page holds the program. F11 stays the browser's full screen;
// Alt+Enter switches the page's, as the full-screen button does. Every other key goes to the core.
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "display/spread.h"
#include "display/view.h"

namespace host {

namespace {

using pc::keycode;
using pc::rgb;
using pc::screen_h;
using pc::screen_w;

// The page's key events wait in Module.keyQueue until pump takes them, in order, each in the
// same time however many wait (a queue read from its head, never an array shifted); a wait ends
// when one comes. Keys are the program's while the canvas `screen` has the focus: there the page
// lets the browser act on F11, on Tab (the focus moves on) and on keys held with Ctrl, Alt or
// Meta (its own shortcuts); every other key is the program's alone, until the program has
// ended. Elsewhere on the page every key is the browser's. The page's on-screen keys
// (Module.tapKey) go the same way as a typed key.
// clang-format off
EM_JS(void, listen_for_keys, (), {
    Module.keyQueue = {
        items: [], head: 0,
        get size() { return this.items.length - this.head; },
        push(k) { this.items.push(k); },
        take() {
            if (this.head >= this.items.length) return null;
            const k = this.items[this.head];
            this.items[this.head++] = undefined;
            if (this.head === this.items.length) { this.items.length = 0; this.head = 0; }
            return k;
        },
    };
    Module.domWake = null;
    const queue = function(k) {
        Module.keyQueue.push(k);
        if (Module.domWake) Module.domWake();
    };
    document.getElementById("screen").addEventListener("keydown", function(e) {
        if (Module.ended || e.code === "Tab") return;
        const browsers = e.code === "F11" || e.ctrlKey || e.altKey || e.metaKey;
        if (!browsers) e.preventDefault();
        const state = (name) => e.getModifierState(name) ? 1 : 0;
        queue({code: e.code, key: e.key,
               bits: e.shiftKey | state("CapsLock") << 1 | state("NumLock") << 2 |
                     e.ctrlKey << 3 | e.altKey << 4 | e.repeat << 5});
    });
    Module.tapKey = function(code, key) {
        if (!Module.ended) queue({code: code, key: key, bits: 0});
    };
});

// The next key event, its code and key as text; answers its shift and lock state as bits, -1 if
// none waits.
EM_JS(int, take_dom_key, (char* code, int code_size, char* key, int key_size), {
    const k = Module.keyQueue.take();
    if (!k) return -1;
    stringToUTF8(k.code, code, code_size);
    stringToUTF8(k.key, key, key_size);
    return k.bits;
});

// Sleeps until a key event comes, or ms milliseconds (-1: no bound). Module.waits counts the
// waits, Module.firstWaitMs is when the first began (the page ready for its first key).
EM_ASYNC_JS(void, wait_dom_key, (int ms), {
    if (Module.keyQueue.size > 0) return;
    Module.waits = (Module.waits || 0) + 1;
    if (Module.firstWaitMs === undefined) Module.firstWaitMs = performance.now();
    await new Promise(function(resolve) {
        Module.domWake = resolve;
        if (ms >= 0) setTimeout(resolve, ms);
    });
    Module.domWake = null;
});

EM_JS(bool, page_hidden, (), { return document.hidden === true; });

// Sleeps while the page is hidden (another tab in front, the window minimised), until it is
// shown. Module.held says so meanwhile.
EM_ASYNC_JS(void, wait_while_hidden, (), {
    Module.held = true;
    await new Promise(function(resolve) {
        const shown = function() {
            if (document.hidden) return;
            document.removeEventListener("visibilitychange", shown);
            resolve();
        };
        document.addEventListener("visibilitychange", shown);
    });
    Module.held = false;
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

// The canvas `view` that shows the picture at the page's size, in device pixels; false if the
// page has none. The page tells the program its stage's size through Module.placeView.
EM_JS(bool, open_view, (), {
    const view = document.getElementById("view");
    if (!view) return false;
    Module.view = view.getContext("2d", {alpha: false});
    Module.placeView = function(w, h) { _brownian_view_area(w, h); };
    return true;
});

// Asks the page for its stage's size (it answers through Module.placeView).
EM_JS(void, ask_for_layout, (), {
    if (Module.layout) Module.layout();
});

// The picture's place in the stage (device pixels): the canvases `view` and `screen` over it,
// each corner on a whole device pixel however the stage falls on the page.
EM_JS(void, set_view_box, (int x, int y, int w, int h), {
    const view = document.getElementById("view");
    const screen = document.getElementById("screen");
    const ratio = window.devicePixelRatio || 1;
    const stage = view.parentElement.getBoundingClientRect();
    const part = (v) => ((v * ratio) % 1 + 1) % 1;
    view.width = w;
    view.height = h;
    for (const c of [view, screen]) {
        c.style.left = (x - part(stage.left)) / ratio + "px";
        c.style.top = (y - part(stage.top)) / ratio + "px";
        c.style.width = w / ratio + "px";
        c.style.height = h / ratio + "px";
    }
    Module.viewImage = Module.view.createImageData(w, h);
    Module.viewBox = [x, y, w, h];
});

// The picture, w x h RGBA bytes, onto the canvas `view`.
EM_JS(void, put_view, (const std::uint8_t* rgba, int w, int h), {
    Module.viewImage.data.set(HEAPU8.subarray(rgba, rgba + w * h * 4));
    Module.view.putImageData(Module.viewImage, 0, 0);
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

// ---- the picture at the page's size (view.h, spread.h)

bool has_view = false;
bool has_frame = false;
view shown_view;
std::vector<sample> view_columns;    // for each column of the view, the page's column
std::vector<sample> view_rows;       // for each row of the view, the row of the enlargement
std::vector<std::uint8_t> wide_rows; // each page row at the view's width, RGBA
std::vector<std::uint8_t> view_rgba; // the view, RGBA

// The row of the page that row y of the whole-number enlargement (480 x whole rows) shows: the
// row under its centre, as the window shows it.
int picture_row(int y) { return ((2 * y + 1) * screen_h) / (2 * 480 * shown_view.whole); }

// One RGBA pixel (or n bytes) between a and b, by next / 256 of b.
void blend(const std::uint8_t* a, const std::uint8_t* b, int next, std::uint8_t* out, int n) {
    for (int i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>((a[i] * (256 - next) + b[i] * next + 128) >> 8);
}

// The last frame at the view's size: each page row widened once, then each view row a widened
// row or a blend of two.
void draw_view() {
    if (!has_view || !has_frame || shown_view.w <= 0) return;
    const int w = shown_view.w, h = shown_view.h;
    for (int r = 0; r < screen_h; ++r) {
        const std::uint8_t* from = rgba.data() + static_cast<std::size_t>(r) * screen_w * 4;
        std::uint8_t* out = wide_rows.data() + static_cast<std::size_t>(r) * w * 4;
        for (const sample& c : view_columns) {
            const std::uint8_t* p = from + static_cast<std::size_t>(c.from) * 4;
            if (c.next == 0)
                std::memcpy(out, p, 4);
            else
                blend(p, p + 4, c.next, out, 4);
            out += 4;
        }
    }
    const std::size_t row_bytes = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        const sample& s = view_rows[static_cast<std::size_t>(y)];
        const int a = picture_row(s.from);
        const int b = picture_row(std::min(s.from + 1, 480 * shown_view.whole - 1));
        std::uint8_t* out = view_rgba.data() + static_cast<std::size_t>(y) * row_bytes;
        const std::uint8_t* ra = wide_rows.data() + static_cast<std::size_t>(a) * row_bytes;
        if (s.next == 0 || a == b)
            std::memcpy(out, ra, row_bytes);
        else
            blend(ra, wide_rows.data() + static_cast<std::size_t>(b) * row_bytes, s.next, out,
                  static_cast<int>(row_bytes));
    }
    put_view(view_rgba.data(), w, h);
}

// Called by the page with its stage's size in device pixels, at the start and whenever it
// changes.
void place_view(int area_w, int area_h) {
    if (!has_view) return;
    shown_view = fit_view(area_w, area_h);
    view_columns = spread(screen_w, shown_view.whole, shown_view.w);
    // The enlargement's rows are already whole: each shows one row of the view, and the rest
    // are spread between them.
    view_rows = spread(480 * shown_view.whole, 1, shown_view.h);
    wide_rows.assign(static_cast<std::size_t>(shown_view.w) * screen_h * 4, 0);
    view_rgba.assign(static_cast<std::size_t>(shown_view.w) * shown_view.h * 4, 0);
    set_view_box(shown_view.x, shown_view.y, shown_view.w, shown_view.h);
    draw_view();
}

// ---- a hidden page holds the program, its clock stopped, as Pause holds it

double held_ms = 0; // the time the page has been hidden, which the clock leaves out

void hold_while_hidden() {
    if (!page_hidden()) return;
    const double from = emscripten_get_now();
    wait_while_hidden();
    held_ms += emscripten_get_now() - from;
    last_yield_ms = emscripten_get_now();
}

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
    has_view = open_view();
    if (has_view) ask_for_layout();
    return true;
}

void present(const std::uint8_t* page, const rgb* palette) {
    // The 16 colours as RGBA bytes, then each pixel's four.
    std::uint8_t colours[16 * 4];
    pc::rgb_bytes(palette, 16, colours, true);
    std::uint8_t* out = rgba.data();
    for (int n = 0; n < screen_w * screen_h; ++n, out += 4)
        std::memcpy(out, colours + 4 * (page[n] & 15), 4);
    put_frame(rgba.data());
    has_frame = true;
    draw_view();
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
    hold_while_hidden();
    if (wait_ms != 0) {
        wait_dom_key(wait_ms);
        last_yield_ms = emscripten_get_now();
    } else if (emscripten_get_now() - last_yield_ms >= turn_ms) {
        // A program that never waits (--fps 0, a long key script) still lets the page live.
        yield_now();
    }
    take_keys(take);
}

std::uint64_t ticks_ms() { return static_cast<std::uint64_t>(emscripten_get_now() - held_ms); }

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

// The page's stage, w x h device pixels: where the picture goes (Module.placeView).
extern "C" EMSCRIPTEN_KEEPALIVE void brownian_view_area(int w, int h) { host::place_view(w, h); }
