// The window display, on SDL2. The 640 x 350 screen is shown at 4:3, as a VGA monitor showed
// it (each pixel about 1.37 times as tall as wide), with black borders when the window's shape
// differs. F11 and Alt+Enter switch full screen; every other key, and the closing of the window,
// goes to the core.
#include <SDL.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "display/display.h"
#include "exit/exit.h"

namespace host {

namespace {

using pc::keycode;
using pc::rgb;
using pc::screen_h;
using pc::screen_w;

constexpr int shown_w = 640;
constexpr int shown_h = 480;

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr; // the last frame presented
bool have_frame = false;
Uint32 wake_event = static_cast<Uint32>(-1);
bool server_gone = false; // the X server went away: nothing may talk to it any more
// The largest window: what the screen can show and the renderer can fill.
int largest_w = 0;
int largest_h = 0;
// Full screen as the window is and as the keys last asked for it: key presses that come faster
// than the window can switch are taken together, and only the last word counts.
bool full = false;
bool full_wanted = false;
// Made larger than its limit from outside: nothing is drawn until it is back within it.
bool oversized = false;

void close_window() {
    if (server_gone) return;
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    have_frame = false;
    SDL_Quit();
}

bool open_failed(std::string& error, const char* what) {
    error = std::string(what) + ": " + SDL_GetError();
    close_window();
    return false;
}

// The last frame again, stretched to 640 x 480 inside black borders.
void draw() {
    if (oversized) return;
    if (SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE) != 0 ||
        SDL_RenderClear(renderer) != 0 ||
        (have_frame && SDL_RenderCopy(renderer, texture, nullptr, nullptr) != 0))
        fatal("cannot draw into the window: %s", SDL_GetError());
    SDL_RenderPresent(renderer);
}

// Xlib's answer to a connection that broke (the X server was killed or went down): instead of
// its own message and exit, one line of ours and the program's exit path, which must not send
// the server anything.
int x_server_gone(Display* d) {
    server_gone = true;
    fatal("the X server %s went away", XDisplayString(d));
}

// True when the renderer just made draws with a GL that the CPU itself does (Mesa's llvmpipe,
// softpipe or swrast), known by the name GL gives its renderer.
bool gl_in_software() {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::string(info.name).rfind("opengl", 0) != 0)
        return false;
    using get_string = const unsigned char* (*)(unsigned int);
    constexpr unsigned int gl_renderer = 0x1F01;
    const auto gl_get_string = reinterpret_cast<get_string>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = gl_get_string ? gl_get_string(gl_renderer) : nullptr;
    if (!name) return false;
    const std::string n(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (n.find(software) != std::string::npos) return true;
    return false;
}

// Xlib's answer to a request that failed. A window another client destroys (a window manager, a
// test closing it) can fail the last requests made for it, which Xlib's own answer would end the
// program for: those are let pass; any other fault gets Xlib's own answer.
XErrorHandler xlib_errors = nullptr;
int x_request_failed(Display* d, XErrorEvent* e) {
    if (e->error_code == BadWindow) return 0;
    return xlib_errors ? xlib_errors(d, e) : 0;
}

bool open(const display_setup& opts, std::string& error) {
    // SIGINT and SIGTERM belong to the core, which wakes the window through wake().
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Whole screen pixels, no blur: each becomes a block of the same colour.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    // With only DISPLAY set, X11 alone: Wayland's attempt would only print its own complaints.
    if (!asked && !std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // Before SDL, which hands faults on to the handler it found and puts that one back as it
    // closes its connections, when the last requests for a window can still fail.
    if (!xlib_errors) xlib_errors = XSetErrorHandler(x_request_failed);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return open_failed(error, "no display");
    // SDL falls back to drivers that show nothing; only a user who names one gets it.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (!asked && (driver == "offscreen" || driver == "dummy")) {
        error = "no display: no X11 or Wayland server answers";
        close_window();
        return false;
    }
    SDL_Rect screen{0, 0, shown_w, shown_h};
    if (SDL_GetDisplayBounds(0, &screen) != 0) return open_failed(error, "no screen size");
    SDL_Rect usable = screen;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = screen;
    // The size --scale asks for, or the largest 4:3 size that fits on the screen.
    int w = std::min({shown_w * opts.scale, usable.w, usable.h * 4 / 3});
    w = std::max(w, 1);
    const int h = std::max(w * 3 / 4, 1);
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    full = full_wanted = opts.fullscreen;
    window =
        SDL_CreateWindow("brownian", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) return open_failed(error, "no window");
    // With --fps 0 nothing holds the frames back, not even the monitor.
    Uint32 render_flags = SDL_RENDERER_ACCELERATED;
    if (opts.frames_per_s != 0) render_flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer = SDL_CreateRenderer(window, -1, render_flags);
    // A renderer the user names (SDL_RENDER_DRIVER) is the one used.
    if (renderer && !std::getenv("SDL_RENDER_DRIVER") && gl_in_software()) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    // No GPU (no GL at all, or GL drawn by the CPU: a VM, Xvfb, a remote X server): SDL's own
    // renderer, and the window's pixels sent to the X server as they are rather than through GL,
    // which would cost several times the CPU and memory for the same picture. No vsync.
    if (!renderer) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) return open_failed(error, "no renderer");
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return open_failed(error, "no renderer");
    // A renderer that names no limit has the software renderer's: what fits in an int's bytes.
    constexpr int software_limit = 16384;
    largest_w =
        std::min(screen.w, info.max_texture_width > 0 ? info.max_texture_width : software_limit);
    largest_h =
        std::min(screen.h, info.max_texture_height > 0 ? info.max_texture_height : software_limit);
    SDL_SetWindowMaximumSize(window, largest_w, largest_h);
    if (SDL_RenderSetLogicalSize(renderer, shown_w, shown_h) != 0)
        return open_failed(error, "no 640 x 480 presentation");
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                screen_w, screen_h);
    if (!texture) return open_failed(error, "no texture");
    wake_event = SDL_RegisterEvents(1);
    if (wake_event == static_cast<Uint32>(-1)) return open_failed(error, "no user event");
    draw();
    if (driver == "x11") XSetIOErrorHandler(x_server_gone);
    return true;
}

void present(const rgb* frame) {
    if (SDL_UpdateTexture(texture, nullptr, frame, screen_w * static_cast<int>(sizeof(rgb))) != 0)
        fatal("cannot update the window's picture: %s", SDL_GetError());
    have_frame = true;
    draw();
}

// Full screen as the keys last asked, once all the events waiting have been taken.
void switch_fullscreen() {
    if (full == full_wanted) return;
    full = full_wanted;
    const Uint32 to = full ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u;
    if (SDL_SetWindowFullscreen(window, to) != 0)
        std::fprintf(stderr, "brownian: cannot switch full screen: %s\n", SDL_GetError());
}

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

keycode offset(keycode first, int n) { return static_cast<keycode>(static_cast<int>(first) + n); }

// Which of our keys SDL reports. Letters follow the layout's labels (the key marked D types d);
// every other key goes by its place on a US keyboard. False for keys the PC had not.
bool key_of(const SDL_Keysym& k, keycode& out) {
    const SDL_Scancode s = k.scancode;
    if (k.sym >= SDLK_a && k.sym <= SDLK_z)
        out = offset(keycode::a, k.sym - SDLK_a);
    else if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        out = offset(keycode::a, s - SDL_SCANCODE_A);
    else if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        out = offset(keycode::d1, s - SDL_SCANCODE_1);
    else if (s == SDL_SCANCODE_0)
        out = keycode::d0;
    else if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        out = offset(keycode::kp1, s - SDL_SCANCODE_KP_1);
    else if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        out = offset(keycode::f1, s - SDL_SCANCODE_F1);
    else {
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

void key_down(const SDL_KeyboardEvent& e, void (*take)(const event&)) {
    event ev;
    ev.kind = event::key;
    pc::native_key& k = ev.key_press;
    if (!key_of(e.keysym, k.code)) return;
    const Uint16 mod = e.keysym.mod;
    k.shift = (mod & KMOD_SHIFT) != 0;
    k.caps_lock = (mod & KMOD_CAPS) != 0;
    k.num_lock = (mod & KMOD_NUM) != 0;
    k.ctrl = (mod & KMOD_CTRL) != 0;
    k.alt = (mod & KMOD_ALT) != 0;
    ev.repeat = e.repeat != 0;
    // The window's own keys, which neither reach the program nor end a pause.
    if (pc::full_screen_key(k)) {
        if (!ev.repeat) full_wanted = !full_wanted;
        return;
    }
    take(ev);
}

void handle(const SDL_Event& e, void (*take)(const event&)) {
    switch (e.type) {
        case SDL_QUIT:
            take(event{event::closed, {}, false});
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) take(event{event::closed, {}, false});
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // An X client that ignores the limit the window asks for can make it larger:
                // back within it, and nothing drawn at that size.
                oversized = e.window.data1 > largest_w || e.window.data2 > largest_h;
                if (oversized) {
                    SDL_SetWindowSize(window, std::min(e.window.data1, largest_w),
                                      std::min(e.window.data2, largest_h));
                    break;
                }
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                draw();
            break;
        case SDL_KEYDOWN:
            key_down(e.key, take);
            break;
        default:
            break; // the wake event only ends the wait
    }
}

void pump(int wait_ms, void (*take)(const event&)) {
    SDL_Event e;
    int got = 0;
    if (wait_ms < 0) {
        got = SDL_WaitEvent(&e);
        if (!got) fatal("cannot wait for the window's events: %s", SDL_GetError());
    } else if (wait_ms == 0) {
        got = SDL_PollEvent(&e);
    } else {
        got = SDL_WaitEventTimeout(&e, wait_ms);
    }
    while (got) {
        handle(e, take);
        got = SDL_PollEvent(&e);
    }
    switch_fullscreen();
}

std::uint64_t ticks_ms() { return SDL_GetTicks64(); }

void sleep_ms(std::uint32_t ms) { SDL_Delay(ms); }

void set_title(const char* title) { SDL_SetWindowTitle(window, title); }

void wake() {
    SDL_Event e{};
    e.type = wake_event;
    // Fails only when the event queue is full, and then the wait ends anyway.
    SDL_PushEvent(&e);
}

} // namespace

const display window_display = {
    .open = open,
    .close = close_window,
    .present = present,
    .pump = pump,
    .ticks_ms = ticks_ms,
    .sleep_ms = sleep_ms,
    .set_title = set_title,
    .wake = wake,
    .types = true,
};

} // namespace host
