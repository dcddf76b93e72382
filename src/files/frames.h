// SPDX-License-Identifier: MIT
// The numbers the files a run leaves behind give the animation's frames: the run, counted from 1
// since the start, and the frame within it, counted from 1.
#pragma once

namespace files {

struct frame_number {
    int run = 0;
    long frame = 0;
};

// The runtime, at every look at the keyboard and before the files take their lines; `drawn` for
// the look that follows an animation frame, which then gets the next number.
void count_look(bool drawn);
// The number of the frame the last drawn look followed; run 0 before the first.
frame_number last_frame();
// Whether the program has looked at the keyboard since the start: it started (every check at
// start passed). A start refused writes no file: the quit path leaves every file as it was.
bool looked();
// Back to the start: for the tests, which run the program many times in one process.
void reset_frames();

} // namespace files
