// SPDX-License-Identifier: MIT
#include "files/frames.h"

#include "pc/graphics.h"

namespace files {

namespace {

frame_number last = {};
bool between_runs = true; // a look has come since the last frame that no run makes
bool any_look = false;

} // namespace

void count_look(bool drawn) {
    any_look = true;
    // An animation run draws each frame on one page while it shows the other; the menu, the about
    // box and the dialog draw on the page they show, and the menu is read between two runs. So a
    // frame that follows a look with the two pages the same begins a run.
    if (!drawn) {
        if (pc::getactivepage() == pc::getvisualpage()) between_runs = true;
        return;
    }
    if (between_runs) {
        between_runs = false;
        ++last.run;
        last.frame = 0;
    }
    ++last.frame;
}

frame_number last_frame() { return last; }

bool looked() { return any_look; }

void reset_frames() {
    last = {};
    between_runs = true;
    any_look = false;
}

} // namespace files
