// SPDX-License-Identifier: MIT
// The parts of one animation frame at 100 molecules, whole headless frames at 2 to 100
// molecules, and the conversion of the visual page beside writing its output alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "figures.h"
#include "model/model.h"
#include "pc/clib.h"
#include "pc/graphics.h"
#include "render/render.h"
#include "scene.h"
#include "state/state.h"

namespace {

// Every pair tested, the responses and the steps of one frame, as the animation loop does them,
// each time from the same seeded table so that every iteration does the same work.
void physics(benchmark::State& state) {
    running_scene(100);
    std::array<molrec, table_size> table;
    std::copy(std::begin(molekul), std::end(molekul), table.begin());
    const std::int16_t live = brm;
    for (auto _ : state) {
        std::copy(table.begin(), table.end(), std::begin(molekul));
        brm = live;
        pc::srand(bench_seed);
        move_molecules();
        benchmark::DoNotOptimize(molekul);
    }
}
BENCHMARK(physics)->ComputeStatistics("min", fastest);

void scene_with_panel(benchmark::State& state) {
    running_scene(100);
    pr = 1;
    for (auto _ : state) {
        crtanje();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(scene_with_panel)->ComputeStatistics("min", fastest);

// Whole frames of simulacija on the headless display, each iteration one run of frames_per_run
// frames; the first run starts from the seeded table, the later ones go on from the last.
void headless_frames(benchmark::State& state) {
    seeded_scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        run_frames(frames_per_run);
    state.counters["frames_per_s"] = benchmark::Counter(
        static_cast<double>(frames_per_run), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(headless_frames)
    ->Arg(2)
    ->Arg(10)
    ->Arg(30)
    ->Arg(50)
    ->Arg(100)
    ->ComputeStatistics("min", fastest);

constexpr std::size_t frame_pixels = static_cast<std::size_t>(pc::screen_w) * pc::screen_h;

void convert(benchmark::State& state) {
    running_scene(100);
    crtanje();
    crtanje(); // the visual page now holds a frame of balls with the panel
    std::vector<pc::rgb> out(frame_pixels);
    for (auto _ : state) {
        pc::convert_visual(out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(out.size() * sizeof(pc::rgb)));
}
BENCHMARK(convert)->ComputeStatistics("min", fastest);

// The conversion's floor: writing its output, 896 000 bytes, with memset.
void convert_floor(benchmark::State& state) {
    std::vector<pc::rgb> out(frame_pixels);
    for (auto _ : state) {
        std::memset(out.data(), 0, out.size() * sizeof(pc::rgb));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(out.size() * sizeof(pc::rgb)));
}
BENCHMARK(convert_floor)->ComputeStatistics("min", fastest);

} // namespace
