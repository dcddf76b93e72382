// SPDX-License-Identifier: MIT
// The progress line of a long headless run: on a terminal, one line on standard error that
// says how far the key script has come, rewritten as it goes and erased at the end.
#pragma once

namespace host {

struct options;

// start(), once, after the files are made: a headless run whose key script waits more than two
// seconds' worth of frames at --fps (at 70 a second, the mode's own rate, with --fps 0), with
// standard error a terminal that no other output of the run writes to, shows the line, cut to
// the terminal's width; any other run never does. Registers the line's
// erasing with the quit path, so call it after every other clean-up has been registered.
void progress_start(const options& opts);
// The runtime, at each look at the keyboard that does not wait (a frame of time): counts it and
// now and then rewrites the line: "brownian: frame 1200 of 20000 (6%), 0:12 left".
void progress_look();

} // namespace host
