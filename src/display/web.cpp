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
#include "display/tiles.h"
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
// A new frame: the canvas `screen` no longer shows it, until something reads it and asks for
// its RGBA bytes (brownian_screen_rgba).
void brownian_new_frame();
// The picture's place in the stage (device pixels): the canvases `view` and `screen` over it.
void brownian_set_view_box(int x, int y, int w, int h);
// The picture, w x h RGBA bytes, onto the canvas `view`: `count` rectangles of it, each four
// numbers (left, top, width, height) from `boxes` on.
void brownian_put_view(const std::uint8_t* rgba, int w, int h, const int* boxes, int count);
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

std::vector<std::uint8_t> rgba; // the frame for the canvas `screen`, RGBA, made when it is read
bool rgba_ok = false;           // rgba holds the last frame
double last_yield_ms = 0;       // when the browser last had a turn

// ---- the picture at the page's size (view.h, spread.h), only what changed (tiles.h)

// One column (or row) of the view: the picture's pixels a and b (b = a where it shows one), and
// the weight of b in 256ths. WebGL reads the same tables (four 16-bit numbers a tap).
struct tap {
    std::uint16_t a = 0, b = 0, next = 0, unused = 0;
};
static_assert(sizeof(tap) == 8);

int view_drawer = 0; // open_view's answer: 0 no view, 1 the processor, 2 WebGL2
bool has_frame = false;
// Whether the processor's rows below (wide_rows, view_rgba) and WebGL's palette indices hold the
// last frame, so that the next needs only what changed.
bool wide_ok = false;
bool gl_ok = false;
const std::uint8_t* shown_page = nullptr; // the runtime's picture, as it is until the next present
view shown_view;
std::vector<tap> view_columns;        // for each column of the view, the page's columns
std::vector<tap> view_rows;           // for each row of the view, the page's rows
reach column_reach, row_reach;        // the view's columns and rows that show each page column, row
std::vector<std::uint32_t> wide_rows; // each page row at the view's width, RGBA
std::vector<std::uint32_t> view_rgba; // the view, RGBA
std::uint8_t colours[16 * 4];         // the last frame's colours, RGBA
std::uint32_t colour_of[16];          // the same, a pixel's four bytes
std::vector<box> page_boxes;          // what the last frame changed
std::vector<int> put_boxes;           // left, top, width and height of each box handed on

// The row of the page that row y of the whole-number enlargement (480 x whole rows) shows.
int picture_row(int y) { return page_row(y, 480 * shown_view.whole); }

std::uint32_t pixel_at(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Colours c and d, the second by next / 256: where they are the same (most of the black around
// the balls), the one.
std::uint32_t mixed(std::uint32_t c, std::uint32_t d, unsigned next) {
    return c == d ? c : blend(c, d, next);
}

std::size_t view_w() { return static_cast<std::size_t>(shown_view.w); }

// Columns first to last of page row r at the view's width.
void widen(int r, int first, int last) {
    const std::uint8_t* from = shown_page + static_cast<std::size_t>(r) * screen_w;
    std::uint32_t* out = wide_rows.data() + static_cast<std::size_t>(r) * view_w();
    for (int x = first; x <= last; ++x) {
        const tap& c = view_columns[static_cast<std::size_t>(x)];
        const std::uint32_t v = colour_of[from[c.a] & 15];
        out[x] = c.next == 0 ? v : mixed(v, colour_of[from[c.b] & 15], c.next);
    }
}

// Columns first to last of row y of the view: a widened row, or a blend of two.
void make_view_row(int y, int first, int last) {
    const tap& s = view_rows[static_cast<std::size_t>(y)];
    const auto n = static_cast<std::size_t>(last - first + 1);
    std::uint32_t* out = view_rgba.data() + static_cast<std::size_t>(y) * view_w() + first;
    const std::uint32_t* ra = wide_rows.data() + static_cast<std::size_t>(s.a) * view_w() + first;
    if (s.next == 0) {
        std::memcpy(out, ra, n * 4);
        return;
    }
    const std::uint32_t* rb = wide_rows.data() + static_cast<std::size_t>(s.b) * view_w() + first;
    for (std::size_t i = 0; i < n; ++i)
        out[i] = mixed(ra[i], rb[i], s.next);
}

void hand_on(const box& b) {
    put_boxes.insert(put_boxes.end(), {b.left, b.top, b.right - b.left + 1, b.bottom - b.top + 1});
}

// The last frame at the view's size by the processor: where the rows hold the frame before,
// only the view's pixels that show what changed (`changed`) made again, each changed run of a
// changed page row widened and each view row made again where either of its page rows changed,
// and the boxes of 16 x 16 tiles around them put; else (`changed` null) all of it.
void draw_on_canvas(const changed_rows* changed) {
    const int w = shown_view.w, h = shown_view.h;
    put_boxes.clear();
    if (!wide_ok) {
        wide_rows.resize(view_w() * screen_h);
        view_rgba.resize(view_w() * static_cast<std::size_t>(h));
        for (int r = 0; r < screen_h; ++r)
            widen(r, 0, w - 1);
        for (int y = 0; y < h; ++y)
            make_view_row(y, 0, w - 1);
        wide_ok = true;
        hand_on({0, 0, w - 1, h - 1});
    } else if (changed) {
        const changed_rows& c = *changed;
        for (int r = c.first; r <= c.last; ++r)
            if (c.row[r])
                each_run(c.groups[r], [&](int first, int last) {
                    int from = 0, to = 0;
                    view_columns_of(first, last, column_reach, from, to);
                    if (from <= to) widen(r, from, to);
                });
        const int top = row_reach.first_after[static_cast<std::size_t>(c.first)];
        const int bottom = row_reach.last_before[static_cast<std::size_t>(c.last)];
        for (int y = top; y <= bottom; ++y) {
            const tap& s = view_rows[static_cast<std::size_t>(y)];
            each_run(c.groups[s.a] | c.groups[s.b], [&](int first, int last) {
                int from = 0, to = 0;
                view_columns_of(first, last, column_reach, from, to);
                if (from <= to) make_view_row(y, from, to);
            });
        }
        changed_boxes(c, page_boxes);
        for (const box& b : page_boxes)
            if (const box v = view_box(b, column_reach, row_reach); !v.empty()) hand_on(v);
    } else {
        hand_on({0, 0, w - 1, h - 1});
    }
    if (!put_boxes.empty())
        brownian_put_view(reinterpret_cast<const std::uint8_t*>(view_rgba.data()), w, h,
                          put_boxes.data(), static_cast<int>(put_boxes.size() / 4));
}

// The last frame at the view's size: what a new frame changed (`changed`), or (null) the frame
// drawn again as it is.
void draw_view(const changed_rows* changed) {
    if (view_drawer == 0 || !has_frame || shown_view.w <= 0) {
        wide_ok = gl_ok = false;
        return;
    }
    if (view_drawer == 2) {
        // A new frame's palette indices go to WebGL whole. The boxes that changed, each a texture
        // upload of its own, cost SwiftShader's WebGL more (bench/page.js with &draw=webgl, 100
        // molecules: the main thread 7.7 ms a frame against 7.1 whole at 1366 x 768, 12.9 against
        // 10.9 at 1920 x 1080, 11.5 against 10.3 on a phone): some ninety calls where one does.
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
        column_reach = reach_of(view_columns, screen_w);
        row_reach = reach_of(view_rows, screen_h);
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

// A picture the page's tests changed (show_change), shown in place of the runtime's until its
// next frame, which is then drawn whole.
std::vector<std::uint8_t> changed_page;

// A new picture, `changed` from the one shown before.
void show_frame(const std::uint8_t* page, const changed_rows& changed) {
    shown_page = page;
    has_frame = true;
    rgba_ok = false;
    brownian_new_frame();
    draw_view(&changed);
}

void present(const std::uint8_t* page, const rgb* palette, const changed_rows& changed) {
    pc::rgb_bytes(palette, 16, colours, true);
    for (int i = 0; i < 16; ++i)
        colour_of[i] = pixel_at(colours + 4 * i);
    if (shown_page == changed_page.data() && !changed_page.empty()) {
        // The runtime's changes are from its own picture, not from the one the tests showed.
        changed_page.clear();
        wide_ok = gl_ok = false;
    }
    show_frame(page, changed);
}

// The page's tests: pixels left to right, top to bottom of the picture shown set to colour
// `index`, and the picture shown again as a frame that changed only those; false, and nothing
// shown, before the first frame or for a box outside the page.
bool show_change(int left, int top, int right, int bottom, int index) {
    if (!has_frame || left < 0 || top < 0 || right >= screen_w || bottom >= screen_h ||
        right < left || bottom < top)
        return false;
    const std::size_t size = static_cast<std::size_t>(screen_w) * screen_h;
    if (shown_page != changed_page.data()) changed_page.assign(shown_page, shown_page + size);
    changed_rows changed;
    changed.first = top;
    changed.last = bottom;
    constexpr int w = changed_rows::group_w;
    const std::uint64_t groups =
        ((std::uint64_t{2} << (right / w)) - 1) & ~((std::uint64_t{1} << (left / w)) - 1);
    for (int y = top; y <= bottom; ++y) {
        std::memset(&changed_page[static_cast<std::size_t>(y) * screen_w + left], index & 15,
                    static_cast<std::size_t>(right - left + 1));
        changed.row[y] = true;
        changed.groups[y] = groups;
    }
    show_frame(changed_page.data(), changed);
    return true;
}

// The last frame's RGBA bytes, made from the runtime's picture when they are asked for.
const std::uint8_t* screen_rgba() {
    if (has_frame && !rgba_ok) {
        const std::uint8_t* from = shown_page;
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            std::memcpy(&rgba[i], &colour_of[*from++ & 15], 4);
        rgba_ok = true;
    }
    return rgba.data();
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
    .groups = true,
});

} // namespace display

// The page's stage, w x h device pixels: where the picture goes (Module.placeView).
extern "C" EMSCRIPTEN_KEEPALIVE void brownian_view_area(int w, int h) { display::place_view(w, h); }

// The last frame's 640 x 350 RGBA bytes, for the canvas `screen` when something reads it (black
// before the first), made from the runtime's picture only then.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* brownian_screen_rgba() {
    return display::screen_rgba();
}

// For the page's tests: the picture shown with a box of it in another colour, as a frame that
// changed only that box (the view drawn as a frame draws it).
extern "C" EMSCRIPTEN_KEEPALIVE bool brownian_show_change(int left, int top, int right, int bottom,
                                                          int index) {
    return display::show_change(left, top, right, bottom, index);
}
