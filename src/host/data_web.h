// SPDX-License-Identifier: MIT
// The page's data (data_web.cpp): the statistics, the marked molecule's trace, the plot and the
// film of the run shown, kept in the program's memory (files/memory.h) as the native program
// writes them with --stats, --trace, --plot and --record, and the run's keys, handed to the page's
// downloads. The page asks for them at any time; they are made at the end of the program's next
// look at the keyboard, all those asked for together, so that the files and the keys saved with
// them are of one moment: a headless replay of those keys ends there and writes the same files.
#pragma once

#include <cstdint>

namespace host {

// What the page may ask for, as bits: brownian_ask in data_web.cpp.
enum page_file : int {
    keys_file = 1,
    stats_file = 2,
    trace_file = 4,
    plot_file = 8,
    film_file = 16,
};

// main_web, once the display is open and the keys are kept: the files made, the film on where the
// run has a pace (not at ?fps=0, where a film's frames would all have one time).
void data_start(bool paced);
// main_web, after each look at the keyboard: the files asked for handed to the page, the film
// switched as asked, and about once a second what the files hold, for the page to show.
void data_after_look();

} // namespace host
