// SPDX-License-Identifier: MIT
// The window display, on SDL2. The 640 x 350 screen is shown at 4:3, as a VGA monitor showed
// it (each pixel about 1.37 times as tall as wide), in the largest 4:3 rectangle the window holds
// (view.h), black borders around it. F11 and Alt+Enter switch full screen; every other key, and
// the closing of the window, goes to the core.
//
// Two ways to the screen. Without a GPU (no render device: a VM, Xvfb, a remote X server) the
// page is looked up straight into the window's own pixels at the window's size (scale.h) and only
// the rows that changed are sent to the X server; no GL is loaded. With a GPU, SDL's accelerated
// renderer: the page as a texture, enlarged with hard pixels to 640 x 480 times the whole number
// in a texture of that size and from there smoothed to the window's size; where its GL turns out to
// be drawn by the CPU, the first way after all. A renderer the user names (SDL_RENDER_DRIVER) is
// the one used.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/scale.h"
#include "display/view.h"
#include "exit/exit.h"

namespace display {

namespace {

using pc::keycode;
using pc::rgb;
using pc::screen_h;
using pc::screen_w;

constexpr int shown_w = 640;
constexpr int shown_h = 480;

SDL_Window* window = nullptr;
Window x_window = 0; // the window as the X server knows it; 0 on another video driver
Uint32 wake_event = static_cast<Uint32>(-1);
bool server_gone = false; // the X server went away: nothing may talk to it any more
// The window destroyed by another X client (xdotool windowclose, xkill of the window): the
// program ends at its next turn, and requests that still name the window are let fail.
bool window_destroyed = false;
// An X request failed for another reason: Xlib's words for it, said at the program's end.
std::string x_fault;
// The largest window: what the screen can show and the renderer can fill.
int largest_w = 0;
int largest_h = 0;
// Full screen as the window is and as the keys last asked for it: key presses that come faster
// than the window can switch are taken together, and only the last word counts.
bool full = false;
bool full_wanted = false;
// Made larger than its limit from outside: nothing is drawn until it is back within it.
bool oversized = false;

// The last frame presented: the runtime's picture, which stays as it is until the next present,
// and its colours.
const std::uint8_t* page_shown = nullptr;
rgb palette_shown[16] = {};
bool have_frame = false;
std::vector<band> bands;

// The accelerated path: the renderer, the page through the palette and the whole-number
// enlargement's texture.
SDL_Renderer* renderer = nullptr;
SDL_Texture* picture = nullptr;
SDL_Texture* enlarged = nullptr;
int enlarged_whole = 0;

// The program's own path: the window's pixels, and where the picture lies in them. `shadow` is a
// 32-bit copy for a window whose pixels are not four 8-bit channels.
SDL_Surface* surface = nullptr;
SDL_Surface* shadow = nullptr;
bool surface_stale = true; // the window's size changed: its pixels are to be fetched again
scaler window_scaler;
std::vector<SDL_Rect> rects;

void close_window() {
    if (server_gone) return;
    if (enlarged) SDL_DestroyTexture(enlarged);
    if (picture) SDL_DestroyTexture(picture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (shadow) SDL_FreeSurface(shadow);
    if (window) SDL_DestroyWindow(window);
    enlarged = picture = nullptr;
    renderer = nullptr;
    shadow = surface = nullptr;
    window = nullptr;
    have_frame = false;
    page_shown = nullptr;
    SDL_Quit();
}

bool open_failed(std::string& error, const char* what) {
    error = std::string(what) + ": " + SDL_GetError();
    close_window();
    return false;
}

// The window lost from outside ends the program here, at a turn of its own, with its files
// whole: never from inside Xlib's handlers, which may not call back into Xlib.
void check_window() {
    if (window_destroyed) fatal("the window was closed by another X client");
    if (!x_fault.empty()) fatal("the X server refused a request: %s", x_fault.c_str());
}

SDL_Rect rect_of(const view& v) { return SDL_Rect{v.x, v.y, v.w, v.h}; }

// The accelerated path's frame: black around the picture, the page enlarged to the whole-number
// size with hard pixels (at a whole-number size, straight into its place), then smoothed to its
// size in the window.
void draw_rendered() {
    int out_w = 0, out_h = 0;
    if (SDL_GetRendererOutputSize(renderer, &out_w, &out_h) != 0)
        fatal("cannot draw into the window: %s", SDL_GetError());
    const view v = fit_view(out_w, out_h);
    const SDL_Rect to = rect_of(v);
    bool ok = SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE) == 0 &&
              SDL_RenderClear(renderer) == 0;
    if (ok && have_frame) {
        SDL_Texture* from = picture;
        if (!v.exact()) {
            if (enlarged && enlarged_whole != v.whole) {
                SDL_DestroyTexture(enlarged);
                enlarged = nullptr;
            }
            if (!enlarged) {
                enlarged =
                    SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                      shown_w * v.whole, shown_h * v.whole);
                enlarged_whole = v.whole;
            }
            // Without textures to draw into, the picture is smoothed from the page.
            if (enlarged) {
                ok = SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest) == 0 &&
                     SDL_SetRenderTarget(renderer, enlarged) == 0 &&
                     SDL_RenderCopy(renderer, picture, nullptr, nullptr) == 0 &&
                     SDL_SetRenderTarget(renderer, nullptr) == 0;
                from = enlarged;
            }
        }
        ok = ok &&
             SDL_SetTextureScaleMode(from,
                                     v.exact() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear) == 0 &&
             SDL_RenderCopy(renderer, from, nullptr, &to) == 0;
    }
    if (!ok) fatal("cannot draw into the window: %s", SDL_GetError());
    SDL_RenderPresent(renderer);
}

// The program's own path: the window's pixels fetched again after a change of size, black
// borders, the whole picture drawn.
void fresh_surface() {
    surface = SDL_GetWindowSurface(window);
    if (!surface) fatal("cannot draw into the window: %s", SDL_GetError());
    const SDL_PixelFormat* f = surface->format;
    const bool four_channels = f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 &&
                               f->Bloss == 0 && f->Rshift % 8 == 0 && f->Gshift % 8 == 0 &&
                               f->Bshift % 8 == 0;
    if (shadow) SDL_FreeSurface(shadow);
    shadow = nullptr;
    if (!four_channels) {
        shadow =
            SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
        if (!shadow) fatal("cannot draw into the window: %s", SDL_GetError());
    }
    SDL_Surface* into = shadow ? shadow : surface;
    if (SDL_FillRect(into, nullptr, SDL_MapRGB(into->format, 0, 0, 0)) != 0)
        fatal("cannot draw into the window: %s", SDL_GetError());
    scaler_for(window_scaler, fit_view(surface->w, surface->h));
    surface_stale = false;
}

// The rows of the picture that show the page rows marked changed (null: all) into the window's
// pixels, and those rows sent to the X server; all of the window after a change of size.
void draw_own(const bool* changed) {
    const bool whole_window = surface_stale;
    if (surface_stale) fresh_surface();
    SDL_Surface* into = shadow ? shadow : surface;
    if (have_frame) {
        rgb palette[16];
        for (int i = 0; i < 16; ++i)
            palette[i] = SDL_MapRGB(into->format, static_cast<Uint8>(palette_shown[i] >> 16),
                                    static_cast<Uint8>(palette_shown[i] >> 8),
                                    static_cast<Uint8>(palette_shown[i]));
        if (SDL_MUSTLOCK(into) && SDL_LockSurface(into) != 0)
            fatal("cannot draw into the window: %s", SDL_GetError());
        const view& v = window_scaler.shown;
        auto* pixels = static_cast<rgb*>(into->pixels);
        const std::ptrdiff_t pitch = into->pitch / 4;
        scale_page(window_scaler, page_shown, palette, pixels + v.y * pitch + v.x, pitch,
                   whole_window ? nullptr : changed, bands);
        if (SDL_MUSTLOCK(into)) SDL_UnlockSurface(into);
    } else {
        bands.clear();
    }
    const view& v = window_scaler.shown;
    rects.clear();
    if (whole_window)
        rects.push_back(SDL_Rect{0, 0, surface->w, surface->h});
    else
        for (const band& b : bands)
            rects.push_back(SDL_Rect{v.x, v.y + b.first, v.w, b.count});
    if (rects.empty()) return;
    for (SDL_Rect& r : rects)
        if (shadow && SDL_BlitSurface(shadow, &r, surface, &r) != 0)
            fatal("cannot draw into the window: %s", SDL_GetError());
    if (SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) != 0)
        fatal("cannot draw into the window: %s", SDL_GetError());
}

// The window shown again as it is (exposed, resized).
void draw() {
    if (oversized) return;
    if (renderer)
        draw_rendered();
    else
        draw_own(nullptr);
    check_window();
}

// Xlib's answer to a connection that broke: the X server was killed or went down, or it closed
// this client's connection (xkill), which Xlib cannot tell apart. Instead of its own message and
// exit, one line of ours and the program's exit path, which must not send the server anything.
int x_server_gone(Display* d) {
    server_gone = true;
    fatal("the X server %s closed the window's connection or went away", XDisplayString(d));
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

// Whether the machine has a GPU to draw with: a render node of the kernel's graphics drivers or
// NVIDIA's own device files. Without one, GL could only be drawn by the CPU.
bool have_gpu() {
    namespace fs = std::filesystem;
    auto any = [](const char* folder, const char* prefix) {
        std::error_code e;
        for (fs::directory_iterator i(folder, e), end; !e && i != end; i.increment(e))
            if (i->path().filename().string().rfind(prefix, 0) == 0) return true;
        return false;
    };
    return any("/dev/dri", "renderD") || any("/dev", "nvidia");
}

// Xlib's answer to a request that failed. A window another client destroys (a window manager, a
// test closing it) fails the requests made for it until the program has seen it go: those are
// let pass. Any other fault is kept and ends the program at its next turn, through its exit
// path, rather than at once as Xlib's own answer would, which would leave its files unfinished.
int x_request_failed(Display* d, XErrorEvent* e) {
    if (window_destroyed || e->error_code == BadWindow) return 0;
    if (e->error_code == BadDrawable && x_window != 0 && e->resourceid == x_window) {
        window_destroyed = true;
        return 0;
    }
    if (x_fault.empty()) {
        char text[160] = "";
        XGetErrorText(d, e->error_code, text, sizeof text);
        x_fault = std::string(text) + " (request " + std::to_string(e->request_code) + ")";
    }
    return 0;
}

bool open(const setup& opts, std::string& error) {
    // SIGINT and SIGTERM belong to the core, which wakes the window through wake().
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    // With only DISPLAY set, X11 alone: Wayland's attempt would only print its own complaints.
    if (!asked && !std::getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // Before SDL, which hands faults on to the handler it found and puts that one back as it
    // closes its connections, when the last requests for a window can still fail.
    XSetErrorHandler(x_request_failed);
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
    const char* named = std::getenv("SDL_RENDER_DRIVER");
    if (named || have_gpu()) {
        // With --fps 0 nothing holds the frames back, not even the monitor.
        Uint32 render_flags = SDL_RENDERER_ACCELERATED;
        if (opts.frames_per_s != 0) render_flags |= SDL_RENDERER_PRESENTVSYNC;
        renderer = SDL_CreateRenderer(window, -1, render_flags);
        if (renderer && !named && gl_in_software()) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer) {
        // The window's pixels sent to the X server as they are, never through GL: without a GPU
        // GL would cost several times the CPU and memory for the same picture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // A video driver without pixels of the window's own (Wayland's) has only a renderer.
        if (!SDL_GetWindowSurface(window)) {
            renderer = SDL_CreateRenderer(window, -1, 0);
            if (!renderer) return open_failed(error, "no way to draw into the window");
        }
    }
    // The X window, once a GL renderer has made it again, and the X server's own events: the
    // window destroyed by another client is one of them.
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(window, &wm) == SDL_TRUE && wm.subsystem == SDL_SYSWM_X11)
        x_window = wm.info.x11.window;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // A renderer that names no limit, and the program's own path, have what fits in an int's
    // bytes.
    constexpr int software_limit = 16384;
    int max_w = software_limit, max_h = software_limit;
    if (renderer) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer, &info) != 0) return open_failed(error, "no renderer");
        if (info.max_texture_width > 0) max_w = info.max_texture_width;
        if (info.max_texture_height > 0) max_h = info.max_texture_height;
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                    screen_w, screen_h);
        if (!picture) return open_failed(error, "no texture");
    } else {
        surface_stale = true;
    }
    largest_w = std::min(screen.w, max_w);
    largest_h = std::min(screen.h, max_h);
    SDL_SetWindowMaximumSize(window, largest_w, largest_h);
    wake_event = SDL_RegisterEvents(1);
    if (wake_event == static_cast<Uint32>(-1)) return open_failed(error, "no user event");
    draw();
    if (driver == "x11") XSetIOErrorHandler(x_server_gone);
    return true;
}

// The rows first to last of the page through the palette into the picture's texture.
void update_picture(const std::uint8_t* page, const rgb* palette, int first, int last) {
    const SDL_Rect r{0, first, screen_w, last - first + 1};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture, &r, &pixels, &pitch) != 0)
        fatal("cannot update the window's picture: %s", SDL_GetError());
    for (int y = first; y <= last; ++y) {
        const std::uint8_t* from = page + static_cast<std::size_t>(y) * screen_w;
        auto* to = reinterpret_cast<rgb*>(static_cast<std::uint8_t*>(pixels) +
                                          static_cast<std::ptrdiff_t>(y - first) * pitch);
        for (int x = 0; x < screen_w; ++x)
            to[x] = palette[from[x] & 15];
    }
    SDL_UnlockTexture(picture);
}

void present(const std::uint8_t* page, const rgb* palette, const changed_rows& changed) {
    page_shown = page;
    std::copy(palette, palette + 16, palette_shown);
    have_frame = true;
    if (renderer) {
        update_picture(page, palette, changed.first, changed.last);
        if (!oversized) draw_rendered();
    } else if (!oversized) {
        draw_own(changed.row);
    }
    check_window();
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

// An X event SDL hands over as it is: the window destroyed by another client.
void x_event(const SDL_SysWMmsg* m) {
    if (!m || m->subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = m->msg.x11.event;
    if (x.type == DestroyNotify && x_window != 0 && x.xdestroywindow.window == x_window)
        window_destroyed = true;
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
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) take(event{event::closed, {}, false});
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                surface_stale = true;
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
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The program's own pixels are still there after an exposure: sent again.
                if (!renderer && !surface_stale && !oversized) {
                    if (SDL_UpdateWindowSurface(window) != 0)
                        fatal("cannot draw into the window: %s", SDL_GetError());
                } else {
                    draw();
                }
            }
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

const backend window = {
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

} // namespace display
