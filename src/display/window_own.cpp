// SPDX-License-Identifier: MIT
// The window's own path, where no GPU draws it: the page looked up straight into the window's own
// pixels at the window's size (scale.h) and only the rows of the picture that changed sent to the
// X server; no GL is loaded.
#include <SDL.h>

#include <cstddef>

#include "display/view.h"
#include "exit/exit.h"
#include "private/window.h"

namespace display {

namespace {

using pc::rgb;

// The window's pixels fetched again after a change of size, black borders.
void fresh_surface() {
    window_state::own_state& o = win.own;
    o.surface = SDL_GetWindowSurface(win.window);
    if (!o.surface) fatal("cannot draw into the window: %s", SDL_GetError());
    const SDL_PixelFormat* f = o.surface->format;
    const bool four_channels = f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 &&
                               f->Bloss == 0 && f->Rshift % 8 == 0 && f->Gshift % 8 == 0 &&
                               f->Bshift % 8 == 0;
    if (o.shadow) SDL_FreeSurface(o.shadow);
    o.shadow = nullptr;
    if (!four_channels) {
        o.shadow = SDL_CreateRGBSurfaceWithFormat(0, o.surface->w, o.surface->h, 32,
                                                  SDL_PIXELFORMAT_RGB888);
        if (!o.shadow) fatal("cannot draw into the window: %s", SDL_GetError());
    }
    SDL_Surface* into = o.shadow ? o.shadow : o.surface;
    if (SDL_FillRect(into, nullptr, SDL_MapRGB(into->format, 0, 0, 0)) != 0)
        fatal("cannot draw into the window: %s", SDL_GetError());
    scaler_for(o.scaled, fit_view(o.surface->w, o.surface->h));
    o.stale = false;
}

} // namespace

void draw_own(const bool* changed) {
    window_state::own_state& o = win.own;
    // A size changed by the window manager or the X server between two turns of events also
    // takes the window's pixels away: fetched again whenever the window's size is not theirs.
    if (!o.stale && o.surface) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSizeInPixels(win.window, &w, &h);
        if (w != o.surface->w || h != o.surface->h) o.stale = true;
    }
    const bool whole_window = o.stale;
    if (o.stale) fresh_surface();
    SDL_Surface* into = o.shadow ? o.shadow : o.surface;
    if (win.page) {
        rgb palette[16];
        for (int i = 0; i < 16; ++i)
            palette[i] = SDL_MapRGB(into->format, static_cast<Uint8>(win.palette[i] >> 16),
                                    static_cast<Uint8>(win.palette[i] >> 8),
                                    static_cast<Uint8>(win.palette[i]));
        if (SDL_MUSTLOCK(into) && SDL_LockSurface(into) != 0)
            fatal("cannot draw into the window: %s", SDL_GetError());
        const view& v = o.scaled.shown;
        auto* pixels = static_cast<rgb*>(into->pixels);
        const std::ptrdiff_t pitch = into->pitch / 4;
        scale_page(o.scaled, win.page, palette, pixels + v.y * pitch + v.x, pitch,
                   whole_window ? nullptr : changed, o.bands);
        if (SDL_MUSTLOCK(into)) SDL_UnlockSurface(into);
    } else {
        o.bands.clear();
    }
    const view& v = o.scaled.shown;
    o.rects.clear();
    if (whole_window)
        o.rects.push_back(SDL_Rect{0, 0, o.surface->w, o.surface->h});
    else
        for (const band& b : o.bands)
            o.rects.push_back(SDL_Rect{v.x, v.y + b.first, v.w, b.count});
    if (o.rects.empty()) return;
    for (SDL_Rect& r : o.rects)
        if (o.shadow && SDL_BlitSurface(o.shadow, &r, o.surface, &r) != 0)
            fatal("cannot draw into the window: %s", SDL_GetError());
    if (SDL_UpdateWindowSurfaceRects(win.window, o.rects.data(),
                                     static_cast<int>(o.rects.size())) == 0)
        return;
    // SDL gave the pixels up for a change of size it knew of before this program did: the
    // whole picture once more into the window's new pixels.
    if (!whole_window) {
        o.stale = true;
        draw_own(nullptr);
        return;
    }
    fatal("cannot draw into the window: %s", SDL_GetError());
}

void close_own() {
    if (win.own.shadow) SDL_FreeSurface(win.own.shadow);
    win.own.shadow = win.own.surface = nullptr;
    win.own.stale = true;
}

} // namespace display
