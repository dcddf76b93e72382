// SPDX-License-Identifier: MIT
// The window's own path: the page looked up into a window's pixels at 1, 2 and 3 times 640 x 480
// and in full screen on 1920 x 1080 (the picture at 2.25, its fraction smoothed), each beside a
// memset of the bytes it writes, and the same lookups a pixel at a time; and a whole frame's look
// in the window, the runtime's and the window's work together.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/scale.h"
#include "display/view.h"
#include "figures.h"
#include "host/keyscript.h"
#include "host/options.h"
#include "host/runtime.h"
#include "model/model.h"
#include "pc/graphics.h"
#include "pc/machine.h"
#include "render/render.h"
#include "scene.h"
#include "state/state.h"

namespace {

struct window_size {
    const char* name;
    int w, h;
};
constexpr window_size sizes[] = {{"scale1", 640, 480},
                                 {"scale2", 1280, 960},
                                 {"scale3", 1920, 1440},
                                 {"full1920x1080", 1920, 1080}};

void lookup(benchmark::State& state, const window_size& size, bool plain) {
    running_scene(100);
    crtanje();
    crtanje(); // the visual page now holds a frame of balls with the panel
    pc::rgb palette[16];
    for (int i = 0; i < 16; ++i)
        palette[i] = pc::palette_rgb(i);
    const std::uint8_t* page = pc::page_pixels(pc::getvisualpage());
    std::vector<pc::rgb> pixels(static_cast<std::size_t>(size.w) * size.h);
    const display::view v = display::fit_view(size.w, size.h);
    display::scaler s;
    display::scaler_for(s, v);
    std::vector<display::band> bands;
    display::use_scaling(plain ? display::scaling::plain : display::scaling::fastest);
    for (auto _ : state) {
        display::scale_page(s, page, palette,
                            pixels.data() + static_cast<std::ptrdiff_t>(v.y) * size.w + v.x, size.w,
                            nullptr, bands);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    display::use_scaling(display::scaling::fastest);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(v.w) * v.h * 4);
}

// The floor: one memset of the bytes the lookup writes, the picture's rows in the window.
void lookup_floor(benchmark::State& state, const window_size& size) {
    std::vector<pc::rgb> pixels(static_cast<std::size_t>(size.w) * size.h);
    const display::view v = display::fit_view(size.w, size.h);
    const std::size_t bytes = static_cast<std::size_t>(v.w) * v.h * sizeof(pc::rgb);
    pc::rgb* at = pixels.data() + static_cast<std::ptrdiff_t>(v.y) * size.w + v.x;
    for (auto _ : state) {
        // The picture fills whole rows of the window but in full screen, where it is one run
        // of rows each v.w wide: written row by row there, as the lookup writes it.
        if (v.w == size.w) {
            std::memset(at, 0, bytes);
        } else {
            for (int y = 0; y < v.h; ++y)
                std::memset(at + static_cast<std::ptrdiff_t>(y) * size.w, 0,
                            static_cast<std::size_t>(v.w) * 4);
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// One look at a frame of the animation in a 640 x 480 window on the window's own path, with SDL's
// dummy video driver (the window's pixels in memory, nothing sent to a server): the runtime finds
// what changed since the last picture and the window draws it, two frames of 100 molecules with
// the panel shown in turn. Then the headless display again, for the benchmarks after it.
void window_frame(benchmark::State& state) {
    running_scene(100);
    pr = 1;
    crtanje();
    move_molecules();
    crtanje(); // the two pages hold two frames that follow each other
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::vector<host::script_step> waits(1);
    waits[0].kind = host::script_step::wait;
    waits[0].count = 1'000'000'000;
    host::use_script(waits);
    host::options o;
    o.frames_per_s = 0;
    host::start_display(display::window, o);
    int page = 0;
    for (auto _ : state) {
        page ^= 1;
        pc::setvisualpage(page);
        pc::installed().look(pc::look_kind::frame);
    }
    display::window.close();
    ::unsetenv("SDL_VIDEODRIVER");
    o.headless = true;
    host::start_display(display::headless, o);
}
BENCHMARK(window_frame)->ComputeStatistics("min", fastest);

const bool registered = [] {
    for (const window_size& s : sizes) {
        benchmark::RegisterBenchmark((std::string("window_lookup/") + s.name).c_str(), lookup, s,
                                     false)
            ->ComputeStatistics("min", fastest);
        benchmark::RegisterBenchmark((std::string("window_lookup_plain/") + s.name).c_str(), lookup,
                                     s, true)
            ->ComputeStatistics("min", fastest);
        benchmark::RegisterBenchmark((std::string("window_floor/") + s.name).c_str(), lookup_floor,
                                     s)
            ->ComputeStatistics("min", fastest);
    }
    return true;
}();

} // namespace

void window_summary() {
    std::printf("the page into the window's pixels (the window's own path), against a memset of "
                "the bytes it writes:\n");
    for (const window_size& s : sizes) {
        const display::view v = display::fit_view(s.w, s.h);
        const double ours = measured_us(std::string("window_lookup/") + s.name);
        const double plain = measured_us(std::string("window_lookup_plain/") + s.name);
        const double floor = measured_us(std::string("window_floor/") + s.name);
        std::printf("  %4d x %4d (picture %d x %d%s): %7.1f us, a pixel at a time %7.1f us, memset "
                    "of its %d bytes %7.1f us, ours / floor = %.2f\n",
                    s.w, s.h, v.w, v.h, v.exact() ? "" : ", smoothed", ours, plain, v.w * v.h * 4,
                    floor, floor > 0 ? ours / floor : 0.0);
    }
    std::printf("a frame's look in a 640 x 480 window on its own path (the rows that changed found "
                "and drawn), 100 molecules with the panel: %.1f us\n",
                measured_us("window_frame"));
}
