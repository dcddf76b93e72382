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

#include "display/blend.h"
#include "display/display.h"
#include "display/keys.h"
#include "display/spread.h"
#include "display/view.h"

namespace display {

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
    Module.screenImage = null;
    Module.presents = 0;
    return true;
});

// An ImageData of w x h RGBA bytes at `at` in the program's memory, made again only when
// `image` is not already that one (the memory grown, another place or size): no copy a frame.
EM_JS(void, define_heap_image, (), {
    Module.heapImage = function(image, at, w, h) {
        const d = image && image.data;
        if (d && d.buffer === HEAPU8.buffer && d.byteOffset === at && image.width === w &&
            image.height === h)
            return image;
        return new ImageData(new Uint8ClampedArray(HEAPU8.buffer, at, w * h * 4), w, h);
    };
});

// The frame's 640 x 350 RGBA bytes onto the canvas.
EM_JS(void, put_frame, (const std::uint8_t* rgba), {
    Module.screenImage = Module.heapImage(Module.screenImage, rgba, 640, 350);
    Module.screen.putImageData(Module.screenImage, 0, 0);
    Module.presents++;
});

// The canvas `view` that shows the picture at the page's size, in device pixels: 0 if the page
// has none, 2 drawn by WebGL2, 1 by the processor. WebGL2 draws it where the browser has a
// graphics card for it; where WebGL2 itself runs on the processor (SwiftShader, llvmpipe: school
// PCs, virtual machines), showing its picture costs the page more than drawing it by the
// processor, as the window does without a GPU. The address chooses (Module.drawWith):
// ?draw=canvas the processor, ?draw=webgl WebGL2 wherever it is there. The page tells the
// program its stage's size through Module.placeView. Module.viewDrawnBy says which draws the
// picture; Module.viewPixels() answers its w x h RGBA pixels, top row first, as it shows them.
EM_JS(int, open_view, (), {
    if (!document.getElementById("view")) return 0;
    Module.placeView = function(w, h) { _brownian_view_area(w, h); };
    // From here on the processor draws the picture, on a canvas of its own in the same place:
    // a canvas that once had a WebGL context never gives a 2D one.
    Module.viewOnCanvas = function() {
        Module.viewGl = null;
        let view = document.getElementById("view");
        Module.view = view.getContext("2d", {alpha: false});
        if (!Module.view) {
            const fresh = view.cloneNode(false);
            view.replaceWith(fresh);
            view = fresh;
            Module.view = view.getContext("2d", {alpha: false});
        }
        Module.viewDrawnBy = "canvas";
    };
    Module.viewPixels = function() {
        const view = document.getElementById("view");
        const w = view.width, h = view.height;
        if (!Module.viewGl) return Module.view.getImageData(0, 0, w, h).data;
        const g = Module.viewGl, gl = g.gl;
        // The drawing buffer is cleared once the page has shown it: drawn again, then read in
        // the same task.
        gl.drawArrays(gl.TRIANGLES, 0, 3);
        const up = new Uint8Array(w * h * 4);
        gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, up);
        const out = new Uint8Array(w * h * 4);
        for (let y = 0; y < h; ++y)
            out.set(up.subarray((h - 1 - y) * w * 4, (h - y) * w * 4), y * w * 4);
        return out;
    };
    const wanted = Module.drawWith === "webgl";
    Module.viewGl = Module.drawWith === "canvas" ? null : Module.startGl(wanted);
    if (!Module.viewGl) {
        Module.viewOnCanvas();
        return 1;
    }
    Module.viewDrawnBy = "webgl";
    return 2;
});

// WebGL2 on the canvas `view`: the page's palette indices (R8UI, 640 x 350) and its 16 colours
// (RGBA8UI) each frame, and the view's column and row tables (RGBA16UI, one texel a column or
// row: the two picture pixels and the weight of the second in 256ths, as draw_view reads them)
// each time its size changes. Each view pixel is the blend of blends draw_view makes, in the
// same integers. Null where WebGL2 is not there, or runs on the processor and is not `wanted`.
EM_JS(void, define_gl, (), {
    Module.startGl = function(wanted) {
        const canvas = document.getElementById("view");
        const gl = canvas.getContext("webgl2", {alpha: false, antialias: false, depth: false,
            stencil: false, premultipliedAlpha: false, preserveDrawingBuffer: false,
            failIfMajorPerformanceCaveat: !wanted});
        if (!gl) return null;
        if (!wanted) {
            // The GL under WebGL: some browsers name it as the renderer, others only through
            // this extension.
            let name = String(gl.getParameter(gl.RENDERER));
            if (name === "WebKit WebGL") {
                const info = gl.getExtension("WEBGL_debug_renderer_info");
                if (info) name = String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL));
            }
            if (/SwiftShader|llvmpipe|softpipe|lavapipe|swrast|Software|Basic Render/i.test(name)) {
                const lose = gl.getExtension("WEBGL_lose_context");
                if (lose) lose.loseContext();
                return null;
            }
        }
        const compile = function(kind, text) {
            const s = gl.createShader(kind);
            gl.shaderSource(s, text);
            gl.compileShader(s);
            return s;
        };
        const program = gl.createProgram();
        gl.attachShader(program, compile(gl.VERTEX_SHADER, [
            "#version 300 es",
            "// One triangle over the whole view.",
            "void main() {",
            "    gl_Position = vec4(float((gl_VertexID & 1) * 4 - 1),",
            "                   float((gl_VertexID >> 1) * 4 - 1), 0.0, 1.0);",
            "}",
        ].join("\n")));
        gl.attachShader(program, compile(gl.FRAGMENT_SHADER, [
            "#version 300 es",
            "precision highp float;",
            "precision highp int;",
            "precision highp usampler2D;",
            "uniform usampler2D page;    // 640 x 350 palette indices",
            "uniform usampler2D colours; // 16 x 1",
            "uniform usampler2D columns; // view width x 1: picture column, the next, weight",
            "uniform usampler2D rows;    // view height x 1: page row, the next, weight",
            "uniform int height;         // the view's, in pixels",
            "out vec4 shown;",
            "uvec3 pixel(uint x, uint y) {",
            "    uint i = texelFetch(page, ivec2(x, y), 0).r & 15u;",
            "    return texelFetch(colours, ivec2(i, 0u), 0).rgb;",
            "}",
            "// a and b by next / 256 of b, rounded to the nearest as the processor does.",
            "uvec3 blend(uvec3 a, uvec3 b, uint next) {",
            "    return (a * (256u - next) + b * next + 128u) >> 8u;",
            "}",
            "uvec3 widened(uvec3 c, uint y) {",
            "    uvec3 a = pixel(c.x, y);",
            "    return c.z == 0u ? a : blend(a, pixel(c.y, y), c.z);",
            "}",
            "void main() {",
            "    ivec2 at = ivec2(gl_FragCoord.xy);",
            "    uvec3 c = texelFetch(columns, ivec2(at.x, 0), 0).xyz;",
            "    uvec3 r = texelFetch(rows, ivec2(height - 1 - at.y, 0), 0).xyz;",
            "    uvec3 top = widened(c, r.x);",
            "    uvec3 v = r.z == 0u ? top : blend(top, widened(c, r.y), r.z);",
            "    shown = vec4(vec3(v) / 255.0, 1.0);",
            "}",
        ].join("\n")));
        gl.linkProgram(program);
        if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
            for (const s of gl.getAttachedShaders(program))
                console.warn("brownian: the view's WebGL2 shader: " + gl.getShaderInfoLog(s));
            console.warn("brownian: the view's WebGL2 program: " + gl.getProgramInfoLog(program));
            return null;
        }
        gl.useProgram(program);
        gl.disable(gl.DITHER);
        gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
        gl.bindVertexArray(gl.createVertexArray());
        const texture = function(unit, name) {
            const t = gl.createTexture();
            gl.activeTexture(gl.TEXTURE0 + unit);
            gl.bindTexture(gl.TEXTURE_2D, t);
            gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
            gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
            gl.uniform1i(gl.getUniformLocation(program, name), unit);
            return t;
        };
        const g = {gl: gl, page: texture(0, "page"), colours: texture(1, "colours"),
                   columns: texture(2, "columns"), rows: texture(3, "rows"),
                   height: gl.getUniformLocation(program, "height"),
                   most: gl.getParameter(gl.MAX_TEXTURE_SIZE)};
        gl.activeTexture(gl.TEXTURE0);
        gl.texStorage2D(gl.TEXTURE_2D, 1, gl.R8UI, 640, 350);
        gl.activeTexture(gl.TEXTURE1);
        gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8UI, 16, 1);
        // Lost (the GPU reset, too many contexts), the processor draws the picture from then on,
        // at once: a held program presents no frame.
        canvas.addEventListener("webglcontextlost", function() {
            if (Module.viewGl !== g) return;
            Module.viewOnCanvas();
            if (Module.layout) Module.layout();
        });
        return g;
    };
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
    Module.viewBox = [x, y, w, h];
});

// The picture, w x h RGBA bytes, onto the canvas `view`.
EM_JS(void, put_view, (const std::uint8_t* rgba, int w, int h), {
    Module.viewImage = Module.heapImage(Module.viewImage, rgba, w, h);
    Module.view.putImageData(Module.viewImage, 0, 0);
});

// The view's tables, w and h taps of four 16-bit numbers (see define_gl), into WebGL; false if
// the processor draws the picture (now, or from now on: a size WebGL cannot hold).
EM_JS(bool, gl_tables, (const std::uint16_t* columns, int w, const std::uint16_t* rows, int h), {
    const g = Module.viewGl;
    if (!g) return false;
    const gl = g.gl;
    if (gl.isContextLost() || w > g.most || h > g.most || gl.drawingBufferWidth !== w ||
        gl.drawingBufferHeight !== h) {
        Module.viewOnCanvas();
        return false;
    }
    const table = function(unit, texture, from, n) {
        gl.activeTexture(gl.TEXTURE0 + unit);
        gl.deleteTexture(texture);
        const t = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, t);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA16UI, n, 1, 0, gl.RGBA_INTEGER, gl.UNSIGNED_SHORT,
                      HEAPU16.subarray(from >> 1, (from >> 1) + 4 * n));
        return t;
    };
    g.columns = table(2, g.columns, columns, w);
    g.rows = table(3, g.rows, rows, h);
    gl.activeTexture(gl.TEXTURE0);
    gl.viewport(0, 0, w, h);
    gl.uniform1i(g.height, h);
    return true;
});

// The page's palette indices and its 16 colours (RGBA bytes) into WebGL (page null: those it
// has), and the view drawn from them; false if the processor draws the picture (WebGL2 not
// there, or lost).
EM_JS(bool, gl_draw, (const std::uint8_t* page, const std::uint8_t* colours), {
    const g = Module.viewGl;
    if (!g) return false;
    const gl = g.gl;
    if (gl.isContextLost()) {
        Module.viewOnCanvas();
        return false;
    }
    if (page) {
        gl.activeTexture(gl.TEXTURE1);
        gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 16, 1, gl.RGBA_INTEGER, gl.UNSIGNED_BYTE,
                         HEAPU8.subarray(colours, colours + 64));
        gl.activeTexture(gl.TEXTURE0);
        gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 640, 350, gl.RED_INTEGER, gl.UNSIGNED_BYTE,
                         HEAPU8.subarray(page, page + 640 * 350));
    }
    gl.drawArrays(gl.TRIANGLES, 0, 3);
    return true;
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

std::vector<std::uint8_t> rgba; // the frame being put on the canvas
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

// The last frame at the view's size by the processor: each page row widened once, then each view
// row a widened row or a blend of two.
void draw_on_canvas() {
    const int w = shown_view.w, h = shown_view.h;
    const std::size_t row_bytes = static_cast<std::size_t>(w) * 4;
    wide_rows.resize(row_bytes * screen_h);
    view_rgba.resize(row_bytes * static_cast<std::size_t>(h));
    for (int r = 0; r < screen_h; ++r) {
        const std::uint8_t* from = rgba.data() + static_cast<std::size_t>(r) * screen_w * 4;
        std::uint8_t* out = wide_rows.data() + static_cast<std::size_t>(r) * row_bytes;
        for (const tap& c : view_columns) {
            std::uint32_t v = pixel_at(from + static_cast<std::size_t>(c.a) * 4);
            if (c.next != 0)
                v = blend(v, pixel_at(from + static_cast<std::size_t>(c.b) * 4), c.next);
            std::memcpy(out, &v, 4);
            out += 4;
        }
    }
    for (int y = 0; y < h; ++y) {
        const tap& s = view_rows[static_cast<std::size_t>(y)];
        std::uint8_t* out = view_rgba.data() + static_cast<std::size_t>(y) * row_bytes;
        const std::uint8_t* ra = wide_rows.data() + static_cast<std::size_t>(s.a) * row_bytes;
        if (s.next == 0) {
            std::memcpy(out, ra, row_bytes);
            continue;
        }
        const std::uint8_t* rb = wide_rows.data() + static_cast<std::size_t>(s.b) * row_bytes;
        for (std::size_t i = 0; i < row_bytes; i += 4) {
            const std::uint32_t v = blend(pixel_at(ra + i), pixel_at(rb + i), s.next);
            std::memcpy(out + i, &v, 4);
        }
    }
    put_view(view_rgba.data(), w, h);
}

// The last frame at the view's size; `page` the frame's palette indices when they are new to
// WebGL, else null.
void draw_view(const std::uint8_t* page) {
    if (view_drawer == 0 || !has_frame || shown_view.w <= 0) return;
    if (view_drawer == 2 && gl_draw(page, colours)) return;
    view_drawer = 1;
    draw_on_canvas();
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
    set_view_box(shown_view.x, shown_view.y, shown_view.w, shown_view.h);
    if (resized && view_drawer == 2 &&
        !gl_tables(&view_columns[0].a, shown_view.w, &view_rows[0].a, shown_view.h))
        view_drawer = 1;
    draw_view(nullptr);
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

bool open(const setup&, std::string& error) {
    if (!open_canvas()) {
        error = "the page has no canvas with the id screen";
        return false;
    }
    rgba.assign(static_cast<std::size_t>(screen_w) * screen_h * 4, 0);
    listen_for_keys();
    last_yield_ms = emscripten_get_now();
    define_heap_image();
    define_gl();
    view_drawer = open_view();
    if (view_drawer != 0) ask_for_layout();
    return true;
}

void present(const std::uint8_t* page, const rgb* palette, const changed_rows&) {
    // The 16 colours as RGBA bytes, then each pixel's four.
    pc::rgb_bytes(palette, 16, colours, true);
    std::uint8_t* out = rgba.data();
    for (int n = 0; n < screen_w * screen_h; ++n, out += 4)
        std::memcpy(out, colours + 4 * (page[n] & 15), 4);
    put_frame(rgba.data());
    has_frame = true;
    draw_view(page);
}

// The key events waiting, in order, to `take`; Alt+Enter switches the page's full screen.
void take_keys(void (*take)(const event&)) {
    char code[32];
    char key[16];
    for (int bits; (bits = take_dom_key(code, sizeof code, key, sizeof key)) >= 0;) {
        pc::native_key k;
        if (!key_of(code, key, k.code)) continue;
        k.shift = (bits & 1) != 0;
        k.caps_lock = (bits & 2) != 0;
        k.num_lock = (bits & 4) != 0;
        k.ctrl = (bits & 8) != 0;
        k.alt = (bits & 16) != 0;
        if (k.code == keycode::f11) continue; // the browser's
        hand_key(k, (bits & 32) != 0, take, switch_fullscreen);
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
