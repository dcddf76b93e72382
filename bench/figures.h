// SPDX-License-Identifier: MIT
// The figures of this run of the benchmarks, kept as the console reports them, for the summary
// that main and the window's benchmarks print after them.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// The console's report, and each benchmark's time kept for the summary: the fastest of its
// repetitions when it has several, else its one run.
class keeping_reporter : public benchmark::ConsoleReporter {
  public:
    // In colour on a terminal only.
    keeping_reporter();
    void ReportRuns(const std::vector<Run>& runs) override;
    // Whether a benchmark stopped with an error.
    bool failed() const { return failed_; }

  private:
    bool failed_ = false;
};

// The least of a benchmark's repetitions: on a shared machine the run least disturbed by others.
double fastest(const std::vector<double>& times);

// The time per iteration (microseconds) of the benchmark `name` in this run, 0 when it did not
// run.
double measured_us(const std::string& name);
// A counter of this run ("benchmark/counter"), 0 when its benchmark did not run.
double counter(const std::string& name);
// The time of one whole headless frame (microseconds) at `count` molecules in this run.
double frame_us(int count);
