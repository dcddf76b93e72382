// SPDX-License-Identifier: MIT
// The window through SDL's accelerated renderer, where a GPU draws it: the page through the palette
// in a texture, enlarged with hard pixels to 640 x 480 times the whole number in a texture of that
// size and from there smoothed by the GPU to the window's size (at a whole-number size, straight
// into its place), black around it.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "display/view.h"
#include "exit/exit.h"
#include "private/window.h"

namespace display {

namespace {

using pc::rgb;
using pc::screen_h;
using pc::screen_w;

SDL_Rect rect_of(const view& v) { return SDL_Rect{v.x, v.y, v.w, v.h}; }

// The whole-number enlargement's texture, made again when the whole number changes; null where
// the renderer has no textures to draw into.
SDL_Texture* enlargement(int whole) {
    window_state::rendered_state& g = win.gl;
    if (g.enlarged && g.enlarged_whole != whole) {
        SDL_DestroyTexture(g.enlarged);
        g.enlarged = nullptr;
    }
    if (!g.enlarged) {
        g.enlarged = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                       640 * whole, 480 * whole);
        g.enlarged_whole = whole;
    }
    return g.enlarged;
}

} // namespace

bool open_rendered(std::string& error, int& max_w, int& max_h) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(win.gl.renderer, &info) != 0) {
        error = std::string("no renderer: ") + SDL_GetError();
        return false;
    }
    if (info.max_texture_width > 0) max_w = info.max_texture_width;
    if (info.max_texture_height > 0) max_h = info.max_texture_height;
    win.gl.picture = SDL_CreateTexture(win.gl.renderer, SDL_PIXELFORMAT_RGB888,
                                       SDL_TEXTUREACCESS_STREAMING, screen_w, screen_h);
    if (win.gl.picture) return true;
    error = std::string("no texture: ") + SDL_GetError();
    return false;
}

void update_rendered(int first, int last) {
    const SDL_Rect r{0, first, screen_w, last - first + 1};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(win.gl.picture, &r, &pixels, &pitch) != 0)
        fatal("cannot update the window's picture: %s", SDL_GetError());
    for (int y = first; y <= last; ++y) {
        const std::uint8_t* from = win.page + static_cast<std::size_t>(y) * screen_w;
        auto* to = reinterpret_cast<rgb*>(static_cast<std::uint8_t*>(pixels) +
                                          static_cast<std::ptrdiff_t>(y - first) * pitch);
        for (int x = 0; x < screen_w; ++x)
            to[x] = win.palette[from[x] & 15];
    }
    SDL_UnlockTexture(win.gl.picture);
}

void draw_rendered() {
    SDL_Renderer* renderer = win.gl.renderer;
    int out_w = 0, out_h = 0;
    if (SDL_GetRendererOutputSize(renderer, &out_w, &out_h) != 0)
        fatal("cannot draw into the window: %s", SDL_GetError());
    const view v = fit_view(out_w, out_h);
    const SDL_Rect to = rect_of(v);
    bool ok = SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE) == 0 &&
              SDL_RenderClear(renderer) == 0;
    if (ok && win.page) {
        SDL_Texture* from = win.gl.picture;
        // Without textures to draw into, the picture is smoothed from the page.
        if (SDL_Texture* enlarged = v.exact() ? nullptr : enlargement(v.whole)) {
            ok = SDL_SetTextureScaleMode(from, SDL_ScaleModeNearest) == 0 &&
                 SDL_SetRenderTarget(renderer, enlarged) == 0 &&
                 SDL_RenderCopy(renderer, from, nullptr, nullptr) == 0 &&
                 SDL_SetRenderTarget(renderer, nullptr) == 0;
            from = enlarged;
        }
        ok = ok &&
             SDL_SetTextureScaleMode(from,
                                     v.exact() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear) == 0 &&
             SDL_RenderCopy(renderer, from, nullptr, &to) == 0;
    }
    if (!ok) fatal("cannot draw into the window: %s", SDL_GetError());
    SDL_RenderPresent(renderer);
}

void close_rendered() {
    window_state::rendered_state& g = win.gl;
    if (g.enlarged) SDL_DestroyTexture(g.enlarged);
    if (g.picture) SDL_DestroyTexture(g.picture);
    if (g.renderer) SDL_DestroyRenderer(g.renderer);
    g = {};
}

} // namespace display
