// SPDX-License-Identifier: MIT
// The window display's parts, private to src/display: its one state, and what each file beside
// window.cpp does for it. window_x11.cpp: the X server's faults and the window lost from outside;
// window_gpu.cpp: whether a GPU draws; window_rendered.cpp: the way through SDL's accelerated
// renderer; window_own.cpp: the program's own way into the window's pixels; window_keys.cpp:
// SDL's keys as the PC's. SDL and Xlib types appear in these files alone.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "display/scale.h"
#include "pc/graphics.h"
#include "pc/keymap.h"

namespace display {

struct window_state {
    SDL_Window* window = nullptr;
    Uint32 wake_event = static_cast<Uint32>(-1);
    // The largest window: what the screen can show and the renderer can fill.
    int largest_w = 0;
    int largest_h = 0;
    // Full screen as the window is and as the keys last asked for it: key presses that come
    // faster than the window can switch are taken together, and only the last word counts.
    bool full = false;
    bool full_wanted = false;
    // Made larger than its limit from outside: nothing is drawn until it is back within it.
    bool oversized = false;
    // The last frame presented: the runtime's picture, which stays as it is until the next
    // present, and its colours.
    const std::uint8_t* page = nullptr;
    pc::rgb palette[16] = {};

    struct x11_state {
        Display* display = nullptr; // SDL's connection to the X server; null on another driver
        Window window = 0;          // the window as the X server knows it; 0 on another driver
        bool server_gone = false;   // nothing may talk to the X server any more
        // The connection to the X server, and whether another thread dropped it (drop_x).
        std::atomic<int> fd{-1};
        std::atomic<bool> dropped{false};
        // The window destroyed by another X client (xdotool windowclose, xkill of the window):
        // the program ends at its next turn, and requests that still name the window may fail.
        bool window_destroyed = false;
        std::string fault; // an X request that failed for another reason, in Xlib's words
    } x;

    // The accelerated path: the renderer, the page through the palette and the whole-number
    // enlargement's texture. No renderer: the program's own path.
    struct rendered_state {
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* picture = nullptr;
        SDL_Texture* enlarged = nullptr;
        int enlarged_whole = 0;
    } gl;

    // The program's own path: the window's pixels, and where the picture lies in them. `shadow`
    // is a 32-bit copy for a window whose pixels are not four 8-bit channels.
    struct own_state {
        SDL_Surface* surface = nullptr;
        SDL_Surface* shadow = nullptr;
        bool stale = true; // the window's size changed: its pixels are to be fetched again
        scaler scaled;
        std::vector<band> bands;
        std::vector<SDL_Rect> rects;
    } own;
};
extern window_state win;

// window_x11.cpp. Before SDL starts: Xlib's answers to failed requests are ours. Once the window
// is open: the X window known and the server's own events asked for, and with the X11 driver
// Xlib's answer to a connection that breaks.
void catch_x_faults();
void watch_x_window(bool x11_driver);
// An X event SDL hands over as it is (the window destroyed by another client).
void x_event(const SDL_SysWMmsg* m);
// From another thread: the X server's connection shut, so that a request that waits on a server
// that does not answer ends; Xlib then finds the connection broken, and the program ends as a
// stop does.
void drop_x();
// The window's close on the X11 driver: the X window destroyed by one request of the program's
// own, where another client has not destroyed it already, and SDL left as it is for the
// program's end to close its connection. False on another driver, where SDL closes the window.
bool close_x_window();
// The window lost from outside ends the program here, at a turn of its own, with its files
// whole: never from inside Xlib's handlers, which may not call back into Xlib.
void check_window();

// window_gpu.cpp. Whether the machine has a GPU to draw with; whether `renderer` draws its GL on
// the CPU after all (Mesa's llvmpipe, softpipe, swrast).
bool have_gpu();
bool gl_in_software(SDL_Renderer* renderer);

// window_rendered.cpp. The page's texture, and the largest texture the renderer can fill in max_w
// and max_h (left as they are where it names no limit); the changed rows first to last into it;
// the frame drawn; the textures freed.
bool open_rendered(std::string& error, int& max_w, int& max_h);
void update_rendered(int first, int last);
void draw_rendered();
void close_rendered();

// window_own.cpp. The rows of the picture that show the page rows marked changed (null: all)
// into the window's pixels and to the X server, all of the window after a change of size; the
// window's pixels given up.
void draw_own(const bool* changed);
void close_own();

// window_keys.cpp. Which of the PC's keys an SDL key is; false for keys the PC had not.
bool key_of(const SDL_Keysym& k, pc::keycode& out);

} // namespace display
