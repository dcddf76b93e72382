// SPDX-License-Identifier: MIT
#include "files/trace.h"

#include <cstdio>

#include "files/frames.h"
#include "files/output.h"
#include "state/state.h"

namespace files {

namespace {

// Keeps the trace file between calls, from trace_open's header to trace_close; frames drawn with
// no molecule marked add no line.
line_file trace{"trace", false, false, {}};

} // namespace

bool trace_open(const std::string& path, std::string& error) {
    return line_file_open(trace, path, "run,frame,x,y,z,vx,vy,vz\n", error);
}

void trace_look(bool drawn) {
    if (trace.open && drawn) line_file_frame(trace);
    // A negative marked_molecule means none is marked, and must be caught before it indexes
    // molekul; line_file_frame has counted the frame's look by then.
    if (!trace.open || !drawn || marked_molecule < 0) return;
    const frame_number f = last_frame();
    const molrec& m = molekul[marked_molecule];
    char line[256];
    const int n = std::snprintf(line, sizeof line, "%d,%ld,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g\n",
                                f.run, f.frame, m.x, m.y, m.z, m.vx, m.vy, m.vz);
    line_file_put(trace, line, static_cast<std::size_t>(n));
}

void trace_close() { line_file_close(trace); }

} // namespace files
