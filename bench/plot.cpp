// SPDX-License-Identifier: MIT
// The plot's share of a long run: a million frames of statistics kept for --plot, then drawn.
// Reported: the time a frame adds and the bytes the plot keeps of the whole run, which must not
// grow with the run's length (a frame of the statistics file is about 90 bytes).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "figures.h"
#include "files/plot.h"

namespace {

constexpr long plot_frames = 1'000'000;

void plot_million(benchmark::State& state) {
    std::size_t kept = 0;
    std::size_t svg = 0;
    for (auto _ : state) {
        files::plot_data data;
        for (long n = 0; n < plot_frames; ++n) {
            const double t = static_cast<double>(n);
            files::plot_add(data, 1 + static_cast<int>(n / 100'000),
                            {100.0 + std::sin(t / 997.0), 380.0 + std::cos(t / 313.0), 680.0});
        }
        kept = data.frames.capacity() * sizeof(files::plot_data::frame) +
               data.spans.capacity() * sizeof(files::plot_data::span) +
               data.runs.capacity() * sizeof(files::plot_data::run_start);
        const files::plot_style style{{"Vsr", "Ek", "T"},
                                      {"", "", ""},
                                      "",
                                      "",
                                      "%d",
                                      "%ld %d",
                                      "",
                                      "",
                                      {0x0000AA, 0x5555FF, 0xAA0000}};
        svg = files::plot_svg(data, style).size();
        benchmark::DoNotOptimize(svg);
    }
    state.counters["kept_bytes"] = static_cast<double>(kept);
    state.counters["svg_bytes"] = static_cast<double>(svg);
}
BENCHMARK(plot_million)->ComputeStatistics("min", fastest)->Unit(benchmark::kMillisecond);

} // namespace
