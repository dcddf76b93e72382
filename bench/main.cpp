// SPDX-License-Identifier: MIT
// Runs the benchmarks on the headless display, then prints each figure beside its floor or its
// peer, from the same run: our balls against one memset of the bytes the frame writes and
// against SDL2_gfx, the conversion against writing its output, whole frames by molecule count;
// then a film's frames, as a GIF and as videos, and the plot of a long run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "figures.h"
#include "host/options.h"
#include "host/runtime.h"
#include "scene.h"

namespace {

// "a / b", or "-" when either did not run.
std::string ratio(double a, double b) {
    if (a <= 0 || b <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", a / b);
    return text;
}

// The figures beside their floors and peers; "0.0" for a benchmark that did not run
// (--benchmark_filter).
void summary() {
    const double ours = measured_us("balls_ours");
    const double floor = measured_us("balls_floor");
    const double gfx = measured_us("balls_sdl2_gfx");
    const double bytes = counter("balls_floor/bytes");
    const double ball_bytes = counter("balls_floor/ball_bytes");
    const double differing = counter("balls_sdl2_gfx/differing_pixels");
    std::printf("\nclear + 100 balls: ours %.1f us\n", ours);
    std::printf("  floor %.1f us, one memset of the %.0f bytes the frame writes (%.0f cleared, "
                "%.0f of balls): ours / floor = %s\n",
                floor, bytes, bytes - ball_bytes, ball_bytes, ratio(ours, floor).c_str());
    std::printf("  SDL2_gfx %.1f us, %.0f pixels (%.2f %% of the view area) drawn differently: "
                "SDL2_gfx / ours = %s\n",
                gfx, differing, 100.0 * differing / (638.0 * 328.0), ratio(gfx, ours).c_str());
    const double conv = measured_us("convert");
    const double conv_floor = measured_us("convert_floor");
    std::printf("conversion of a page: %.1f us\n", conv);
    std::printf("  floor %.1f us, writing its 896000 output bytes: ours / floor = %s\n", conv_floor,
                ratio(conv, conv_floor).c_str());
    std::printf("physics of a frame at 100 molecules: %.1f us; crtanje with the panel: %.1f us\n",
                measured_us("physics"), measured_us("scene_with_panel"));
    std::printf("whole headless frame (physics, crtanje with the panel, key test):\n");
    for (int count : {2, 10, 30, 50, 100}) {
        const double us = frame_us(count);
        std::printf("  %3d molecules: %6.1f us, %8.0f frames/s\n", count, us,
                    us > 0 ? 1e6 / us : 0.0);
    }
    std::printf("a film frame at 100 molecules: %.0f us and %.0f bytes at 4:3, %.0f us and %.0f "
                "bytes raw\n",
                measured_us("film_4x3"), counter("film_4x3/bytes_per_frame"),
                measured_us("film_raw"), counter("film_raw/bytes_per_frame"));
    std::printf("a video frame at 100 molecules, 4:3: %.0f us and %.0f bytes as WebM (VP9), "
                "%.0f us and %.0f bytes as MP4 (H.264)\n",
                measured_us("film_webm"), counter("film_webm/bytes_per_frame"),
                measured_us("film_mp4"), counter("film_mp4/bytes_per_frame"));
    std::printf("the plot of 1000000 frames: %.2f us a frame, %.0f bytes kept of the run, an SVG "
                "of %.0f bytes\n",
                measured_us("plot_million") / 1e6, counter("plot_million/kept_bytes"),
                counter("plot_million/svg_bytes"));
    window_summary();
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    // Whole frames look at the keyboard: on the headless display, unpaced.
    host::options opts;
    opts.headless = true;
    opts.frames_per_s = 0;
    host::start(opts);
    keeping_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    summary();
    if (reporter.failed())
        std::fputs("brownian_bench: a benchmark stopped with an error\n", stderr);
    quit(reporter.failed() ? 1 : 0);
}
