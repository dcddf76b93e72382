// SPDX-License-Identifier: MIT
// What the benchmarks share: a screen and a molecule table set up from a fixed seed, whole runs
// of the animation, and the window's part of the figures that main prints after the benchmarks.
#pragma once

#include <string>
#include <vector>

inline constexpr unsigned bench_seed = 7;
// The frames of each run of the whole-frame benchmark.
inline constexpr int frames_per_run = 100;

// The menu's screen on both pages, default settings, brmol = count and a table of count
// molecules from rnd() with the random generator seeded by bench_seed: the first frame of a run,
// with the molecules still on the faces they entered by.
void seeded_scene(int count);
// One run of simulacija on the headless display that draws `frames` frames and ends on Esc.
void run_frames(long frames);
// seeded_scene(count) after a first run of 1000 frames: molecules spread through the box, as
// they are most of the time a run is watched. The table is in depth order.
void running_scene(int count);

// The window's lookups at each size beside their floors, from this run (window.cpp).
void window_summary();
