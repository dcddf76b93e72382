#include "host/stats.h"

#include <cstdio>

#include "host/frames.h"
#include "host/output.h"
#include "host/runtime.h"
#include "model/state.h"
#include "render/render.h"

namespace host {

namespace {

constexpr char header[] = "run,frame,brm,brmol,vsr,ek,t\n";

struct stats_file {
    bool open = false;
    output out;
};
stats_file stats;

// A line that cannot be written (a full disk, a reader that went away): the file ends there and
// the program goes on; its status will say that output was lost.
void stop() {
    const std::string why = output_fault(stats.out, stats.out.error);
    output_abandon(stats.out);
    stats.open = false;
    lost(why + "; the statistics end here");
}

} // namespace

bool stats_open(const std::string& path, std::string& error) {
    stats = stats_file{};
    if (!output_open(stats.out, path, error)) return false;
    stats.open = true;
    if (!output_write(stats.out, header, sizeof header - 1)) stop();
    return true;
}

void stats_look(bool drawn) {
    if (!stats.open || !drawn) return;
    const frame_number f = last_frame();
    const panel_stats s = statistike();
    // One write a line: a line is in the file whole or not at all, also in a pipe.
    char line[160];
    const int n = std::snprintf(line, sizeof line, "%d,%ld,%d,%d,%.17g,%.17g,%.17g\n", f.run,
                                f.frame, brm, brmol, s.Vsr, shown_ek(s.Ek), s.T);
    if (!output_write(stats.out, line, static_cast<std::size_t>(n))) stop();
}

void stats_close() {
    if (!stats.open) return;
    stats.open = false;
    std::string why;
    if (!output_finish(stats.out, why)) lost(why);
}

} // namespace host
