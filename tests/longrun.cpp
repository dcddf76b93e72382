// SPDX-License-Identifier: MIT
// Long runs: the whole program on the headless display, its settings typed into the dialog, then
// one animation run of many frames at 100 molecules. At every look at the keyboard the program's
// state must keep its rules (invariants.h); the run ends on Esc and "Kraj" and reports its
// frames per second.
//
//   longrun CASE FRAMES [SEED]      CASE: a box (default, narrow, slim, wide) and a depth factor
//                                   (poz1, poz0, poz13), e.g. narrow-poz13; or "list"
//
// Exit status 0 when every rule held, 1 at the first that broke (one line says which, at which
// frame), 2 for a bad command line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fixture/invariants.h"
#include "host/keyscript.h"
#include "host/options.h"
#include "host/runtime.h"
#include "pc/machine.h"
#include "program/program.h"

namespace {

struct box_case {
    const char* name;
    const char* keys; // X-maksimum and Y-maksimum rows of the dialog
    int x, y;         // the box they give
};
// The box the program starts with, the narrowest and the widest the dialog accepts, and one
// unit wider than the narrowest (kx 1), where injected molecules get depth velocities up to
// zmax / kx.
const box_case boxes[] = {
    {"default", "down down", 16000, 8700},
    {"narrow", "down down enter \"641\" enter down enter \"351\" enter", 641, 351},
    {"slim", "down down enter \"642\" enter down enter \"352\" enter", 642, 352},
    {"wide", "down down enter \"32500\" enter down enter \"32500\" enter", 32500, 32500},
};

struct depth_case {
    const char* name;
    const char* keys; // typed on the Z-maksimum row
    int poz;          // the factor they give
};
// zmax is 2500: a depth below it gives poz 0, the greatest accepted depth poz 13.
const depth_case depths[] = {
    {"poz1", "", 1},
    {"poz0", "enter \"200\" enter", 0},
    {"poz13", "enter \"32500\" enter", 13},
};

using clock_type = std::chrono::steady_clock;

long frames = 0;
clock_type::time_point first_frame;
const char* case_name = "";

// The runtime below the emulated PC, with the rules checked at every look.
void look(pc::look_kind kind) {
    if (kind == pc::look_kind::frame && frames++ == 0) first_frame = clock_type::now();
    const std::string why = invariants::broken();
    if (!why.empty()) {
        std::fprintf(stderr, "longrun %s: frame %ld: %s\n", case_name, frames, why.c_str());
        std::exit(1);
    }
    host::runtime_machine().look(kind);
}

void keys_ran_out() {
    std::fprintf(stderr, "longrun %s: the keys ran out before \"Kraj\"\n", case_name);
    std::exit(1);
}

// The keys of a case: 100 molecules, the box and the depth in the dialog, then one run.
std::string script(const box_case& b, const depth_case& d, long run_frames) {
    std::string s = "right enter enter \"100\" enter ";
    s += b.keys;
    // From the Y-maksimum row (or the X-maksimum row, two down from the top, when the box keeps
    // its size) to the Z-maksimum row.
    s += std::strcmp(b.name, "default") == 0 ? " down down " : " down ";
    s += d.keys;
    s += " esc right enter wait " + std::to_string(run_frames) + " esc right right right enter";
    return s;
}

int usage() {
    std::fputs("usage: longrun CASE FRAMES [SEED]   (longrun list: the cases)\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
        for (const box_case& b : boxes)
            for (const depth_case& d : depths)
                std::printf("%s-%s\n", b.name, d.name);
        return 0;
    }
    if (argc < 3 || argc > 4) return usage();
    const box_case* box = nullptr;
    const depth_case* depth = nullptr;
    for (const box_case& b : boxes)
        for (const depth_case& d : depths)
            if (std::string(b.name) + "-" + d.name == argv[1]) {
                box = &b;
                depth = &d;
            }
    char* end = nullptr;
    const long run_frames = std::strtol(argv[2], &end, 10);
    if (!box || *end != '\0' || run_frames < 1 || run_frames > 999'999'999) return usage();
    case_name = argv[1];

    std::vector<host::script_step> steps;
    host::script_error e;
    if (!host::parse_script(script(*box, *depth, run_frames), steps, e)) {
        std::fprintf(stderr, "longrun: the case's keys: '%s' %s\n", e.word.c_str(), e.what.c_str());
        return 2;
    }
    host::options opts;
    opts.headless = true;
    opts.seed = argc == 4 ? std::atoi(argv[3]) : 1;
    opts.frames_per_s = 0;
    host::start(opts);
    pc::machine checked = host::runtime_machine();
    checked.look = look;
    pc::install(checked);
    reset_program();
    host::use_script(steps);
    host::on_keys_out(keys_ran_out);
    program_main();
    if (brmol != 100 || xmax != box->x || ymax != box->y || poz != depth->poz) {
        std::fprintf(stderr, "longrun %s: the dialog left brmol %d, box %d x %d, poz %d\n",
                     case_name, brmol, xmax, ymax, poz);
        return 1;
    }
    const double seconds = std::chrono::duration<double>(clock_type::now() - first_frame).count();
    // The run's frames: the waits and the frame that took the Esc.
    const long run = run_frames + 1;
    if (frames != run) {
        std::fprintf(stderr, "longrun %s: %ld frames, wanted %ld\n", case_name, frames, run);
        return 1;
    }
    std::printf("longrun %s: %ld frames at 100 molecules in %.1f s, %.0f frames/s\n", case_name,
                frames, seconds, static_cast<double>(frames) / seconds);
    return 0;
}
