#include "host/trace.h"

#include <cstdio>

#include "host/frames.h"
#include "host/output.h"
#include "host/runtime.h"
#include "model/state.h"

namespace host {

namespace {

constexpr char header[] = "run,frame,x,y,z,vx,vy,vz\n";

struct trace_file {
    bool open = false;
    output out;
};
trace_file trace;

// A line that cannot be written (a full disk, a reader that went away): the file ends there and
// the program goes on; its status will say that output was lost.
void stop() {
    const std::string why = output_fault(trace.out, trace.out.error);
    output_abandon(trace.out);
    trace.open = false;
    lost(why + "; the trace ends here");
}

} // namespace

bool trace_open(const std::string& path, std::string& error) {
    trace = trace_file{};
    if (!output_open(trace.out, path, error)) return false;
    trace.open = true;
    if (!output_write(trace.out, header, sizeof header - 1)) stop();
    return true;
}

void trace_look(bool drawn) {
    if (!trace.open || !drawn || oznacen < 0) return;
    const frame_number f = last_frame();
    const molrec& m = molekul[oznacen];
    // One write a line: a line is in the file whole or not at all, also in a pipe.
    char line[256];
    const int n = std::snprintf(line, sizeof line, "%d,%ld,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g\n",
                                f.run, f.frame, m.x, m.y, m.z, m.vx, m.vy, m.vz);
    if (!output_write(trace.out, line, static_cast<std::size_t>(n))) stop();
}

void trace_close() {
    if (!trace.open) return;
    trace.open = false;
    std::string why;
    if (!output_finish(trace.out, why)) lost(why);
}

} // namespace host
