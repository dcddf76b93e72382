// SPDX-License-Identifier: MIT
#include "figures.h"

#include <unistd.h>

#include <algorithm>
#include <map>

#include "scene.h"

namespace {

std::map<std::string, double> times_us;
std::map<std::string, double> counters; // "benchmark/counter"

} // namespace

keeping_reporter::keeping_reporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void keeping_reporter::ReportRuns(const std::vector<Run>& runs) {
    // A benchmark that has repetitions reports them first and its aggregates after, all under one
    // run_name, so the min aggregate overwrites what the single repetitions stored.
    for (const Run& r : runs) {
        if (r.error_occurred) {
            failed_ = true;
            // Nothing is stored for a run that failed, so the lookups below answer 0 for it unless
            // another run of that name succeeded.
            continue;
        }
        if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "min") continue;
        for (const auto& [name, value] : r.counters)
            counters[r.run_name.str() + "/" + name] = value.value;
        // The adjusted time is per iteration in the benchmark's own unit: 2500 ns / 1e9 * 1e6 =
        // 2.5 us.
        times_us[r.run_name.str()] =
            r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e6;
    }
    ConsoleReporter::ReportRuns(runs);
}

double fastest(const std::vector<double>& times) {
    return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
}

double measured_us(const std::string& name) {
    const auto it = times_us.find(name);
    return it == times_us.end() ? 0.0 : it->second;
}

double counter(const std::string& name) {
    const auto it = counters.find(name);
    return it == counters.end() ? 0.0 : it->second;
}

double frame_us(int count) {
    // One iteration is frames_per_run frames: 5000 us over 100 frames gives 50 us.
    return measured_us("headless_frames/" + std::to_string(count)) / frames_per_run;
}
