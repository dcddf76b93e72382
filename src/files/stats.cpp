// SPDX-License-Identifier: MIT
#include "files/stats.h"

#include <cstdio>

#include "files/frames.h"
#include "files/output.h"
#include "render/render.h"
#include "state/state.h"

namespace files {

namespace {

// Keeps the statistics file between calls: stats_open writes the header, stats_look a line for
// each drawn frame, stats_close ends it.
line_file stats{"statistics", false, false, {}};

} // namespace

bool stats_open(const std::string& path, std::string& error) {
    return line_file_open(stats, path, "run,frame,brm,brmol,vsr,ek,t\n", error);
}

void stats_look(bool drawn) {
    if (stats.open && drawn) line_file_frame(stats);
    // open is tested again because line_file_frame may have changed it.
    if (!stats.open || !drawn) return;
    const frame_number f = last_frame();
    const panel_stats s = panel_values();
    char line[160];
    // The longest line, 132 characters with doubles of 24, fits in 160, so n is its whole length.
    const int n = std::snprintf(line, sizeof line, "%d,%ld,%d,%d,%.17g,%.17g,%.17g\n", f.run,
                                f.frame, brm, brmol, s.Vsr, shown_ek(s.Ek), s.T);
    line_file_put(stats, line, static_cast<std::size_t>(n));
}

void stats_close() { line_file_close(stats); }

} // namespace files
