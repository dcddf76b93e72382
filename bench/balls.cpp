// SPDX-License-Identifier: MIT
// The balls of one frame, 100 molecules of a seeded run projected as crtanje projects them, drawn
// on a 640 x 350 screen after clearing the view area and clipped to it: by crtanje itself
// (without the panel); by SDL2_gfx on SDL's software renderer, the peer, whose pixels are counted
// where they differ from ours; and the floor, one memset of as many bytes as the frame writes at
// the least (the cleared view area and every pixel of every ellipse, overdraw counted), on a
// buffer that stays in the cache.
#include <SDL.h>
#include <SDL2_gfxPrimitives.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "figures.h"
#include "model/model.h"
#include "pc/graphics.h"
#include "render/render.h"
#include "scene.h"
#include "state/state.h"
#include "state/volume.h"

namespace {

// The view area inside the frame, in screen coordinates; the viewport's origin is its corner.
constexpr int view_left = 1;
constexpr int view_top = 1;
constexpr int view_right = 638;
constexpr int view_bottom = 328;

struct ellipse {
    int x, y, rx, ry; // viewport coordinates
    int fill, outline;
};

// The three ellipses of every drawn molecule, far to near, with the integer arguments crtanje
// passes to fillellipse.
std::vector<ellipse> frame_ellipses() {
    std::vector<ellipse> out;
    const int kx = xmax / 2 - 320;
    const int ky = ymax / 2 - 175;
    for (int i = 0; i < brmol; ++i) {
        const molrec& m = molekul[i];
        const double sx = ((m.x - xlo(m.z)) * 640.0) / (xmax - ((m.z * 2.0) * kx) / zmax);
        const double sy = ((m.y - ylo(m.z)) * 350.0) / (ymax - ((m.z * 2.0) * ky) / zmax);
        const double r = m.z / 50.0;
        const int hx = static_cast<int>(sx + r / 3.0);
        const int hy = static_cast<int>(sy - r / 3.0);
        out.push_back({static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(r),
                       static_cast<int>((r * 15.0) / 20.0), 9, 1});
        out.push_back(
            {hx, hy, static_cast<int>(r / 3.0), static_cast<int>(((r / 3.0) * 15.0) / 20.0), 2, 2});
        out.push_back(
            {hx, hy, static_cast<int>(r / 5.0), static_cast<int>(((r / 5.0) * 15.0) / 20.0), 3, 2});
    }
    return out;
}

struct pixel_run {
    int offset; // into the page
    int length;
    std::uint8_t color;
};

// The runs of one ellipse, row by row, found pixel by pixel from the ellipse's rule: (dx, dy)
// is inside when (2 dx)^2 (2b + 1)^2 + (2 dy)^2 (2a + 1)^2 < (2a + 1)^2 (2b + 1)^2, and an
// inside pixel with a horizontal or vertical neighbour outside is outline.
void add_runs(const ellipse& e, std::vector<pixel_run>& runs) {
    const long long a = std::abs(e.rx);
    const long long b = std::abs(e.ry);
    const long long ta2 = (2 * a + 1) * (2 * a + 1);
    const long long tb2 = (2 * b + 1) * (2 * b + 1);
    auto inside = [&](long long dx, long long dy) {
        return 4 * dx * dx * tb2 + 4 * dy * dy * ta2 < ta2 * tb2;
    };
    for (long long dy = -b; dy <= b; ++dy) {
        const long long y = view_top + e.y + dy;
        if (y < view_top || y > view_bottom) continue;
        pixel_run run{0, 0, 0};
        for (long long dx = -a; dx <= a; ++dx) {
            const long long x = view_left + e.x + dx;
            if (x < view_left || x > view_right || !inside(dx, dy)) continue;
            const bool edge = !inside(dx - 1, dy) || !inside(dx + 1, dy) || !inside(dx, dy - 1) ||
                              !inside(dx, dy + 1);
            const std::uint8_t color = static_cast<std::uint8_t>(edge ? e.outline : e.fill);
            const int offset = static_cast<int>(y * pc::screen_w + x);
            if (run.length > 0 && run.color == color && run.offset + run.length == offset) {
                ++run.length;
                continue;
            }
            if (run.length > 0) runs.push_back(run);
            run = {offset, 1, color};
        }
        if (run.length > 0) runs.push_back(run);
    }
}

constexpr int view_w = view_right - view_left + 1;
constexpr int view_h = view_bottom - view_top + 1;

void clear_view(std::uint8_t* page) {
    for (int y = view_top; y <= view_bottom; ++y)
        std::memset(page + y * pc::screen_w + view_left, 0, view_w);
}

// The frame of the running scene, drawn once by crtanje (the table stays in depth order).
void balls_scene() {
    running_scene(100);
    pr = -1;
    crtanje();
}

void balls_ours(benchmark::State& state) {
    balls_scene();
    for (auto _ : state) {
        crtanje();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(balls_ours)->ComputeStatistics("min", fastest);

void balls_floor(benchmark::State& state) {
    balls_scene();
    std::vector<pixel_run> runs;
    for (const ellipse& e : frame_ellipses())
        add_runs(e, runs);
    // The runs must be the pixels crtanje draws, or their count means nothing.
    std::vector<std::uint8_t> page(static_cast<std::size_t>(pc::screen_w) * pc::screen_h, 0);
    clear_view(page.data());
    std::size_t ball_bytes = 0;
    for (const pixel_run& r : runs) {
        std::memset(page.data() + r.offset, r.color, static_cast<std::size_t>(r.length));
        ball_bytes += static_cast<std::size_t>(r.length);
    }
    const std::uint8_t* ours = pc::page_pixels(drawn_page());
    for (int y = view_top; y <= view_bottom; ++y)
        if (std::memcmp(page.data() + y * pc::screen_w + view_left,
                        ours + y * pc::screen_w + view_left, view_w) != 0) {
            state.SkipWithError("the ellipses' runs are not the pixels crtanje draws");
            return;
        }
    const std::size_t bytes = static_cast<std::size_t>(view_w) * view_h + ball_bytes;
    std::vector<std::uint8_t> buffer(bytes);
    for (auto _ : state) {
        std::memset(buffer.data(), 0, buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.counters["ball_bytes"] = static_cast<double>(ball_bytes);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(balls_floor)->ComputeStatistics("min", fastest);

void balls_sdl2_gfx(benchmark::State& state) {
    balls_scene();
    const std::vector<ellipse> ellipses = frame_ellipses();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, pc::screen_w, pc::screen_h, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    const SDL_Rect view{view_left, view_top, view_w, view_h};
    SDL_RenderSetClipRect(renderer, &view);
    auto channel = [](int index, int shift) {
        return static_cast<Uint8>(pc::palette_rgb(index) >> shift & 0xFF);
    };
    // Answers the number of calls that failed.
    auto draw = [&] {
        int failed = 0;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
        failed += SDL_RenderFillRect(renderer, &view) != 0;
        for (const ellipse& e : ellipses) {
            const auto x = static_cast<Sint16>(view_left + e.x);
            const auto y = static_cast<Sint16>(view_top + e.y);
            const auto rx = static_cast<Sint16>(std::abs(e.rx));
            const auto ry = static_cast<Sint16>(std::abs(e.ry));
            failed +=
                filledEllipseRGBA(renderer, x, y, rx, ry, channel(e.fill, 16), channel(e.fill, 8),
                                  channel(e.fill, 0), SDL_ALPHA_OPAQUE) != 0;
            failed +=
                ellipseRGBA(renderer, x, y, rx, ry, channel(e.outline, 16), channel(e.outline, 8),
                            channel(e.outline, 0), SDL_ALPHA_OPAQUE) != 0;
        }
        failed += SDL_RenderFlush(renderer) != 0;
        return failed;
    };
    if (draw() != 0) state.SkipWithError(SDL_GetError());
    // The pixels of the view area that SDL2_gfx draws in another colour than crtanje does.
    const std::uint8_t* ours = pc::page_pixels(drawn_page());
    int differing = 0;
    for (int y = view_top; y <= view_bottom; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = view_left; x <= view_right; ++x)
            differing += (row[x] & 0xFFFFFFu) != pc::palette_rgb(ours[y * pc::screen_w + x]);
    }
    state.counters["differing_pixels"] = differing;
    for (auto _ : state) {
        draw();
        benchmark::DoNotOptimize(surface->pixels);
        benchmark::ClobberMemory();
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(balls_sdl2_gfx)->ComputeStatistics("min", fastest);

} // namespace
