// SPDX-License-Identifier: MIT
// The web display: the program in a page, compiled to WebAssembly; the C++ side of its seam
// with the page's scripts (web/seam.js and the files it calls). The 640 x 350 screen is drawn on
// the page's canvas `screen` (the page as it is, which tests read back) and, at the page's size,
// on its canvas `view`: placed and enlarged by the window's own rule (view.h), the remaining
// fraction smoothed (spread.h), by the processor here or by WebGL2 from the same tables. Keys
// come from the keydown events of the canvas `screen` while it has the focus; every wait yields
// to the browser (Asyncify) and sleeps until an event or its time; a hidden page holds the
// program. F11 stays the browser's full screen; Alt+Enter switches the page's, as the
// full-screen button does. Every other key goes to the core.
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "display/blend.h"
#include "display/display.h"
#include "display/keys.h"
#include "display/spread.h"
#include "display/view.h"

// The page's side of the display, in web/seam.js: each call hands over to the page's scripts
// (web/keys.js, canvas.js, webgl.js, view.js, layout.js, turns.js, live.js).
extern "C" {
// The canvas `screen` opened at 640 x 350 and its keys listened for (while it has the focus);
// false if the page has none.
bool brownian_open_screen();
// The canvas `view` that shows the picture at the page's size, in device pixels: 0 if the page
// has none, 2 drawn by WebGL2, 1 by the processor. The page tells the program its stage's size
// through brownian_view_area, first when brownian_ask_for_layout asks for it.
int brownian_open_view();
void brownian_ask_for_layout();
// The next key event, its code and key as text; answers its shift and lock state as bits (shift
// 1, CapsLock 2, NumLock 4, Ctrl 8, Alt 16, repeating 32), -1 if none waits.
int brownian_take_key(char* code, int code_size, char* key, int key_size);
// Sleeps until a key event comes, or ms milliseconds (-1: no bound).
void brownian_wait_key(int ms);
bool brownian_page_hidden();
// Sleeps while the page is hidden (another tab in front, the window minimised), until it is
// shown.
void brownian_wait_while_hidden();
// A turn of the browser's own work (drawing the page, its events) with no delay.
void brownian_browsers_turn();
// The frame's 640 x 350 RGBA bytes onto the canvas `screen`: its `count` rows from `first` on,
// the others as they are.
void brownian_put_frame(const std::uint8_t* rgba, int first, int count);
// The picture's place in the stage (device pixels): the canvases `view` and `screen` over it.
void brownian_set_view_box(int x, int y, int w, int h);
// The picture, w x h RGBA bytes, onto the canvas `view`: its `count` rows from `first` on.
void brownian_put_view(const std::uint8_t* rgba, int w, int h, int first, int count);
// The view's tables, w and h taps of four 16-bit numbers, into WebGL; false if the processor
// draws the picture (now, or from now on: a size WebGL cannot hold).
bool brownian_gl_tables(const std::uint16_t* columns, int w, const std::uint16_t* rows, int h);
// The page's palette indices and its 16 colours (RGBA bytes) into WebGL (page null: those it
// has), and the view drawn from them; false if the processor draws the picture (WebGL2 not
// there, or lost).
bool brownian_gl_draw(const std::uint8_t* page, const std::uint8_t* colours);
// The page's full screen on or off, as its button switches it.
void brownian_switch_fullscreen();
void brownian_set_title(const char* title);
// The screen's text into the page's polite live region, for screen readers.
void brownian_say(const char* text);
}

namespace display {

namespace {

using pc::keycode;
using pc::rgb;
using pc::screen_h;
using pc::screen_w;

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
        out = keycode_after(keycode::a, (key[0] | 0x20) - 'a');
        return true;
    }
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
        out = keycode_after(keycode::a, code[3] - 'A');
        return true;
    }
    if (const int d = digit_after(code, "Digit"); d >= 0) {
        out = d == 0 ? keycode::d0 : keycode_after(keycode::d1, d - 1);
        return true;
    }
    if (const int d = digit_after(code, "Numpad"); d >= 0) {
        out = keycode_after(keycode::kp0, d);
        return true;
    }
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        int n = 0;
        for (const char c : code.substr(1)) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        if (n < 1 || n > 12) return false;
        out = keycode_after(keycode::f1, n - 1);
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

std::vector<std::uint8_t> rgba; // the frame on the canvas `screen`, RGBA
double last_yield_ms = 0;       // when the browser last had a turn

// ---- the picture at the page's size (view.h, spread.h)

// One column (or row) of the view: the picture's pixels a and b (b = a where it shows one), and
// the weight of b in 256ths. WebGL reads the same tables (four 16-bit numbers a tap).
struct tap {
    std::uint16_t a = 0, b = 0, next = 0, unused = 0;
};
static_assert(sizeof(tap) == 8);

int view_drawer = 0; // open_view's answer: 0 no view, 1 the processor, 2 WebGL2
bool has_frame = false;
// Whether the processor's rows below (wide_rows, view_rgba) and WebGL's palette indices hold the
// last frame, so that the next needs only the rows that changed.
bool wide_ok = false;
bool gl_ok = false;
const std::uint8_t* shown_page = nullptr; // the runtime's picture, as it is until the next present
view shown_view;
std::vector<tap> view_columns;       // for each column of the view, the page's columns
std::vector<tap> view_rows;          // for each row of the view, the page's rows
std::vector<std::uint8_t> wide_rows; // each page row at the view's width, RGBA
std::vector<std::uint8_t> view_rgba; // the view, RGBA
std::uint8_t colours[16 * 4];        // the last frame's colours, RGBA

// The row of the page that row y of the whole-number enlargement (480 x whole rows) shows.
int picture_row(int y) { return page_row(y, 480 * shown_view.whole); }

std::uint32_t pixel_at(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

std::size_t view_row_bytes() { return static_cast<std::size_t>(shown_view.w) * 4; }

// Page row r at the view's width.
void widen(int r) {
    const std::uint8_t* from = rgba.data() + static_cast<std::size_t>(r) * screen_w * 4;
    std::uint8_t* out = wide_rows.data() + static_cast<std::size_t>(r) * view_row_bytes();
    for (const tap& c : view_columns) {
        std::uint32_t v = pixel_at(from + static_cast<std::size_t>(c.a) * 4);
        if (c.next != 0) v = blend(v, pixel_at(from + static_cast<std::size_t>(c.b) * 4), c.next);
        std::memcpy(out, &v, 4);
        out += 4;
    }
}

// Row y of the view: a widened row, or a blend of two.
void make_view_row(int y) {
    const std::size_t row_bytes = view_row_bytes();
    const tap& s = view_rows[static_cast<std::size_t>(y)];
    std::uint8_t* out = view_rgba.data() + static_cast<std::size_t>(y) * row_bytes;
    const std::uint8_t* ra = wide_rows.data() + static_cast<std::size_t>(s.a) * row_bytes;
    if (s.next == 0) {
        std::memcpy(out, ra, row_bytes);
        return;
    }
    const std::uint8_t* rb = wide_rows.data() + static_cast<std::size_t>(s.b) * row_bytes;
    for (std::size_t i = 0; i < row_bytes; i += 4) {
        const std::uint32_t v = blend(pixel_at(ra + i), pixel_at(rb + i), s.next);
        std::memcpy(out + i, &v, 4);
    }
}

// The last frame at the view's size by the processor: only the page rows that changed widened
// and the view rows that show them made and put, where the rows hold the frame before (else,
// `changed` null, all of them).
void draw_on_canvas(const changed_rows* changed) {
    const int w = shown_view.w, h = shown_view.h;
    if (!wide_ok) {
        wide_rows.resize(view_row_bytes() * screen_h);
        view_rgba.resize(view_row_bytes() * static_cast<std::size_t>(h));
        for (int r = 0; r < screen_h; ++r)
            widen(r);
        for (int y = 0; y < h; ++y)
            make_view_row(y);
        wide_ok = true;
    } else if (changed) {
        for (int r = changed->first; r <= changed->last; ++r)
            if (changed->row[r]) widen(r);
        int first = h, last = -1;
        for (int y = 0; y < h; ++y) {
            const tap& s = view_rows[static_cast<std::size_t>(y)];
            if (!changed->row[s.a] && !changed->row[s.b]) continue;
            make_view_row(y);
            first = std::min(first, y);
            last = y;
        }
        if (last >= first) brownian_put_view(view_rgba.data(), w, h, first, last - first + 1);
        return;
    }
    brownian_put_view(view_rgba.data(), w, h, 0, h);
}

// The last frame at the view's size: a new frame's rows that `changed` names, or (null) the
// frame drawn again as it is.
void draw_view(const changed_rows* changed) {
    if (view_drawer == 0 || !has_frame || shown_view.w <= 0) {
        wide_ok = gl_ok = false;
        return;
    }
    if (view_drawer == 2) {
        // A new frame's palette indices go to WebGL whole: a texture updated in part costs
        // SwiftShader's WebGL 5.3 to 5.8 ms a frame at 100 molecules where whole costs 3.7 to 4.7.
        if (brownian_gl_draw(changed || !gl_ok ? shown_page : nullptr, colours)) {
            gl_ok = true;
            wide_ok = false;
            return;
        }
        view_drawer = 1;
        gl_ok = wide_ok = false;
    }
    draw_on_canvas(changed);
}

// A tap of spread's sample: the picture's pixel and the next, or the one alone.
tap tap_of(int a, int b, int next) {
    if (next == 0 || a == b) return {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(a)};
    return {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b),
            static_cast<std::uint16_t>(next)};
}

// Called by the page with its stage's size in device pixels, at the start and whenever it
// changes. The tables are made again only when the picture's size changes.
void place_view(int area_w, int area_h) {
    if (view_drawer == 0) return;
    const view placed = fit_view(area_w, area_h);
    const bool resized = placed.w != shown_view.w || placed.h != shown_view.h ||
                         placed.whole != shown_view.whole || view_columns.empty();
    shown_view = placed;
    if (resized) {
        view_columns.clear();
        for (const sample& c : spread(screen_w, shown_view.whole, shown_view.w))
            view_columns.push_back(tap_of(c.from, c.from + 1, c.next));
        // The enlargement's rows are already whole: each shows one row of the view, and the rest
        // are spread between them; each row of the enlargement shows the page row under its
        // centre.
        view_rows.clear();
        const int last = 480 * shown_view.whole - 1;
        for (const sample& r : spread(480 * shown_view.whole, 1, shown_view.h))
            view_rows.push_back(
                tap_of(picture_row(r.from), picture_row(std::min(r.from + 1, last)), r.next));
    }
    // The canvas is cleared even at the same size: drawn again.
    brownian_set_view_box(shown_view.x, shown_view.y, shown_view.w, shown_view.h);
    if (resized) wide_ok = false;
    if (resized && view_drawer == 2 &&
        !brownian_gl_tables(&view_columns[0].a, shown_view.w, &view_rows[0].a, shown_view.h)) {
        view_drawer = 1;
        gl_ok = false;
    }
    draw_view(nullptr);
}

// ---- a hidden page holds the program, its clock stopped, as Pause holds it

double held_ms = 0; // the time the page has been hidden, which the clock leaves out

void hold_while_hidden() {
    if (!brownian_page_hidden()) return;
    const double from = emscripten_get_now();
    brownian_wait_while_hidden();
    held_ms += emscripten_get_now() - from;
    last_yield_ms = emscripten_get_now();
}

// Long enough a run without a turn for the browser: a page that cannot draw or take keys.
constexpr double turn_ms = 15;

void yield_now() {
    brownian_browsers_turn();
    last_yield_ms = emscripten_get_now();
}

bool open(const setup&, std::string& error) {
    if (!brownian_open_screen()) {
        error = "the page has no canvas with the id screen";
        return false;
    }
    rgba.assign(static_cast<std::size_t>(screen_w) * screen_h * 4, 0);
    last_yield_ms = emscripten_get_now();
    view_drawer = brownian_open_view();
    if (view_drawer != 0) brownian_ask_for_layout();
    return true;
}

void present(const std::uint8_t* page, const rgb* palette, const changed_rows& changed) {
    // The 16 colours as RGBA bytes, then the four of each pixel of the rows that changed.
    pc::rgb_bytes(palette, 16, colours, true);
    for (int y = changed.first; y <= changed.last; ++y) {
        if (!changed.row[y]) continue;
        const std::uint8_t* from = page + static_cast<std::size_t>(y) * screen_w;
        std::uint8_t* out = rgba.data() + static_cast<std::size_t>(y) * screen_w * 4;
        for (int x = 0; x < screen_w; ++x, out += 4)
            std::memcpy(out, colours + 4 * (from[x] & 15), 4);
    }
    brownian_put_frame(rgba.data(), changed.first, changed.last - changed.first + 1);
    shown_page = page;
    has_frame = true;
    draw_view(&changed);
}

// The key events waiting, in order, to `take`; Alt+Enter switches the page's full screen.
void take_keys(void (*take)(const event&)) {
    char code[32];
    char key[16];
    for (int bits; (bits = brownian_take_key(code, sizeof code, key, sizeof key)) >= 0;) {
        pc::native_key k;
        if (!key_of(code, key, k.code)) continue;
        k.shift = (bits & 1) != 0;
        k.caps_lock = (bits & 2) != 0;
        k.num_lock = (bits & 4) != 0;
        k.ctrl = (bits & 8) != 0;
        k.alt = (bits & 16) != 0;
        if (k.code == keycode::f11) continue; // the browser's
        hand_key(k, (bits & 32) != 0, take, brownian_switch_fullscreen);
    }
}

void pump(int wait_ms, void (*take)(const event&)) {
    hold_while_hidden();
    if (wait_ms != 0) {
        brownian_wait_key(wait_ms);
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

void set_title(const char* title) { brownian_set_title(title); }

void say(const char* text) { brownian_say(text); }

// The page's build has no other display.
bool wanted(const setup&) { return true; }

} // namespace

const backend web = checked({
    .name = "page",
    .wanted = wanted,
    .fails = "cannot show the program on the page",
    .instead = nullptr,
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
});

} // namespace display

// The page's stage, w x h device pixels: where the picture goes (Module.placeView).
extern "C" EMSCRIPTEN_KEEPALIVE void brownian_view_area(int w, int h) { display::place_view(w, h); }
