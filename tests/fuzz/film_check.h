// SPDX-License-Identifier: MIT
// The key-stream fuzzer's film: each input's run (its first 100 pictures) filmed as --record
// --raw-pictures films it, to a temporary file, on a clock of 70 looks at the keyboard a second;
// after the input giflib must read the film whole, its frames inside the screen, and the screen
// after its last frame must be the last picture shown. A fault aborts with one line saying what
// broke.
#pragma once

namespace film_check {

// Once, after the runtime is installed: the pictures the screen shows go to the film.
void install();
// Each look at the keyboard: a frame of the film's clock.
void look();
// Before each input: a new film.
void begin();
// After each input: the film closed, read back and removed.
void check();

} // namespace film_check
