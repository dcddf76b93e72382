// SPDX-License-Identifier: MIT
// The window display, on SDL2. The 640 x 350 screen is shown at 4:3, as a VGA monitor showed
// it (each pixel about 1.37 times as tall as wide), in the largest 4:3 rectangle the window holds
// (view.h), black borders around it. F11 and Alt+Enter switch full screen; every other key, and
// the closing of the window, goes to the core.
//
// Two ways to the screen: without a GPU the program's own (window_own.cpp), with one SDL's
// accelerated renderer (window_rendered.cpp), and where its GL turns out to be drawn by the CPU
// the first way after all (window_gpu.cpp). A renderer the user names (SDL_RENDER_DRIVER) is the
// one used. The X server's faults and the window's close on X11 are window_x11.cpp's, the keys
// window_keys.cpp's.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "display/display.h"
#include "display/keys.h"
#include "exit/exit.h"
#include "private/window.h"

namespace display {

window_state win;

namespace {

using pc::rgb;

constexpr int shown_w = 640;
constexpr int shown_h = 480;

void close_window() {
    if (win.x.server_gone || close_x_window()) return;
    close_rendered();
    close_own();
    if (win.window) SDL_DestroyWindow(win.window);
    win.window = nullptr;
    win.page = nullptr;
    SDL_Quit();
}

bool open_failed(std::string& error, const std::string& what) {
    error = what;
    close_window();
    return false;
}

// The window shown again as it is (exposed, resized).
void draw() {
    if (win.oversized) return;
    if (win.gl.renderer)
        draw_rendered();
    else
        draw_own(nullptr);
    check_window();
}

// The way to the screen: the accelerated renderer where a GPU draws it (or the user names one),
// else the window's own pixels, sent to the X server as they are, never through GL.
bool choose_way(int frames_per_s, std::string& error) {
    const char* named = std::getenv("SDL_RENDER_DRIVER");
    if (named || have_gpu()) {
        // With --fps 0 nothing holds the frames back, not even the monitor.
        Uint32 flags = SDL_RENDERER_ACCELERATED;
        if (frames_per_s != 0) flags |= SDL_RENDERER_PRESENTVSYNC;
        win.gl.renderer = SDL_CreateRenderer(win.window, -1, flags);
        if (win.gl.renderer && !named && gl_in_software(win.gl.renderer)) {
            SDL_DestroyRenderer(win.gl.renderer);
            win.gl.renderer = nullptr;
        }
    }
    if (win.gl.renderer) return true;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A video driver without pixels of the window's own (Wayland's) has only a renderer.
    if (SDL_GetWindowSurface(win.window)) return true;
    win.gl.renderer = SDL_CreateRenderer(win.window, -1, 0);
    if (win.gl.renderer) return true;
    error = std::string("no way to draw into the window: ") + SDL_GetError();
    return false;
}

bool open(const setup& asked, std::string& error) {
    // SIGINT and SIGTERM belong to the core, which wakes the window through wake().
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const char* driver_asked = std::getenv("SDL_VIDEODRIVER");
    if (!driver_asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    // With only DISPLAY set, X11 alone: Wayland's attempt would only print its own complaints.
    if (!driver_asked && !std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    catch_x_faults();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return open_failed(error, std::string("no display: ") + SDL_GetError());
    // SDL falls back to drivers that show nothing; only a user who names one gets it.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (!driver_asked && (driver == "offscreen" || driver == "dummy"))
        return open_failed(error, "no display: no X11 or Wayland server answers");
    SDL_Rect screen{0, 0, shown_w, shown_h};
    if (SDL_GetDisplayBounds(0, &screen) != 0)
        return open_failed(error, std::string("no screen size: ") + SDL_GetError());
    SDL_Rect usable = screen;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = screen;
    // The size --scale asks for, or the largest 4:3 size that fits on the screen.
    const int w = std::max(std::min({shown_w * asked.scale, usable.w, usable.h * 4 / 3}), 1);
    const int h = std::max(w * 3 / 4, 1);
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (asked.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    win.full = win.full_wanted = asked.fullscreen;
    win.window =
        SDL_CreateWindow("brownian", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win.window) return open_failed(error, std::string("no window: ") + SDL_GetError());
    if (!choose_way(asked.frames_per_s, error)) return open_failed(error, error);
    // A renderer that names no limit, and the program's own path, have what fits in an int's
    // bytes.
    int max_w = 16384, max_h = 16384;
    if (win.gl.renderer && !open_rendered(error, max_w, max_h)) return open_failed(error, error);
    win.own.stale = true;
    win.largest_w = std::min(screen.w, max_w);
    win.largest_h = std::min(screen.h, max_h);
    SDL_SetWindowMaximumSize(win.window, win.largest_w, win.largest_h);
    win.wake_event = SDL_RegisterEvents(1);
    if (win.wake_event == static_cast<Uint32>(-1))
        return open_failed(error, std::string("no user event: ") + SDL_GetError());
    watch_x_window(driver == "x11");
    draw();
    return true;
}

void present(const std::uint8_t* page, const rgb* palette, const changed_rows& changed) {
    win.page = page;
    std::copy(palette, palette + 16, win.palette);
    if (win.gl.renderer) {
        update_rendered(changed.first, changed.last);
        if (!win.oversized) draw_rendered();
    } else if (!win.oversized) {
        draw_own(changed.row);
    }
    check_window();
}

// Full screen as the keys last asked, once all the events waiting have been taken.
void switch_fullscreen() {
    if (win.full == win.full_wanted) return;
    win.full = win.full_wanted;
    const Uint32 to = win.full ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u;
    if (SDL_SetWindowFullscreen(win.window, to) != 0)
        std::fprintf(stderr, "brownian: cannot switch full screen: %s\n", SDL_GetError());
    // The window's size changes now, before its event comes: its pixels are fetched again at
    // the next present (the animation presents before it takes the event).
    win.own.stale = true;
}

void key_down(const SDL_KeyboardEvent& e, void (*take)(const event&)) {
    pc::native_key k;
    if (!key_of(e.keysym, k.code)) return;
    const Uint16 mod = e.keysym.mod;
    k.shift = (mod & KMOD_SHIFT) != 0;
    k.caps_lock = (mod & KMOD_CAPS) != 0;
    k.num_lock = (mod & KMOD_NUM) != 0;
    k.ctrl = (mod & KMOD_CTRL) != 0;
    k.alt = (mod & KMOD_ALT) != 0;
    hand_key(k, e.repeat != 0, take, [] { win.full_wanted = !win.full_wanted; });
}

void window_event(const SDL_WindowEvent& e, void (*take)(const event&)) {
    if (e.event == SDL_WINDOWEVENT_CLOSE) take(event{event::closed, {}, false});
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        win.own.stale = true;
        // An X client that ignores the limit the window asks for can make it larger: back within
        // it, and nothing drawn at that size.
        win.oversized = e.data1 > win.largest_w || e.data2 > win.largest_h;
        if (win.oversized) {
            SDL_SetWindowSize(win.window, std::min(e.data1, win.largest_w),
                              std::min(e.data2, win.largest_h));
            return;
        }
    }
    if (e.event != SDL_WINDOWEVENT_EXPOSED && e.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
    // The program's own pixels are still there after an exposure: sent again.
    if (!win.gl.renderer && !win.own.stale && !win.oversized) {
        if (SDL_UpdateWindowSurface(win.window) != 0)
            fatal("cannot draw into the window: %s", SDL_GetError());
    } else {
        draw();
    }
}

void handle(const SDL_Event& e, void (*take)(const event&)) {
    switch (e.type) {
        case SDL_QUIT:
            take(event{event::closed, {}, false});
            break;
        case SDL_SYSWMEVENT:
            x_event(e.syswm.msg);
            break;
        case SDL_WINDOWEVENT:
            window_event(e.window, take);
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
        check_window();
        got = SDL_PollEvent(&e);
    }
    switch_fullscreen();
    check_window();
}

bool wanted(const setup& asked) { return !asked.headless; }
std::uint64_t ticks_ms() { return SDL_GetTicks64(); }
void sleep_ms(std::uint32_t ms) { SDL_Delay(ms); }
void set_title(const char* title) { SDL_SetWindowTitle(win.window, title); }

void wake() {
    SDL_Event e{};
    e.type = win.wake_event;
    // Fails only when the event queue is full, and then the wait ends anyway.
    SDL_PushEvent(&e);
}

} // namespace

const backend window = checked({
    .name = "window",
    .wanted = wanted,
    .fails = "cannot open a window",
    .instead = "--headless runs without one",
    .open = open,
    .close = close_window,
    .present = present,
    .pump = pump,
    .ticks_ms = ticks_ms,
    .sleep_ms = sleep_ms,
    .set_title = set_title,
    .wake = wake,
    .drop = drop_x,
    .types = true,
    .say = nullptr,
});

} // namespace display
