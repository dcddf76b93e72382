// Runs the benchmarks on the headless display, then prints the figures side by side: our balls
// against the floor and SDL2_gfx, whole frames by molecule count, the conversion against memcpy.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "host/options.h"
#include "host/runtime.h"
#include "scene.h"

namespace {

std::map<std::string, double> times_us;
bool failed = false; // a benchmark stopped with an error

// The console's report, and each benchmark's time kept for the summary: the fastest of its
// repetitions when it has several, else its one run.
class keeping_reporter : public benchmark::ConsoleReporter {
  public:
    // In colour on a terminal only.
    keeping_reporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) {
                failed = true;
                continue;
            }
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "min") continue;
            times_us[r.run_name.str()] =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e6;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// "a / b", or "-" when either did not run.
std::string ratio(double a, double b) {
    if (a <= 0 || b <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", a / b);
    return text;
}

// The figures side by side; "0.0" for a benchmark that did not run (--benchmark_filter).
void summary() {
    const double ours = measured_us("balls_ours");
    const double floor = measured_us("balls_floor");
    const double gfx = measured_us("balls_sdl2_gfx");
    std::printf("\nclear + 100 balls: ours %.1f us, floor %.1f us, SDL2_gfx %.1f us\n", ours, floor,
                gfx);
    std::printf("  ours / floor = %s, SDL2_gfx / ours = %s\n", ratio(ours, floor).c_str(),
                ratio(gfx, ours).c_str());
    std::printf("physics of a frame at 100 molecules: %.1f us; crtanje with the panel: %.1f us\n",
                measured_us("physics"), measured_us("scene_with_panel"));
    std::printf("whole headless frame (physics, crtanje with the panel, key test):\n");
    for (int count : {2, 10, 30, 50, 100}) {
        const double us = frame_us(count);
        std::printf("  %3d molecules: %6.1f us, %8.0f frames/s\n", count, us,
                    us > 0 ? 1e6 / us : 0.0);
    }
    const double conv = measured_us("convert");
    const double copy = measured_us("convert_memcpy");
    std::printf("conversion of a page: %.1f us, memcpy of its size %.1f us, ratio %s\n", conv, copy,
                ratio(conv, copy).c_str());
}

} // namespace

double fastest(const std::vector<double>& times) {
    return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
}

double measured_us(const std::string& name) {
    const auto it = times_us.find(name);
    return it == times_us.end() ? 0.0 : it->second;
}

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
    if (failed) std::fputs("brownian_bench: a benchmark stopped with an error\n", stderr);
    host::quit(failed ? 1 : 0);
}
