// SPDX-License-Identifier: MIT
// --plot: the statistics of the run as a picture, an SVG file written when the program ends:
// the panel's three values (the mean speed, the mean kinetic energy times 10^23, the
// temperature) against the frame, one panel each with its own scale, in the colours of their
// bars, the runs marked, the texts in the language of the screens. Up to max_plot_points frames
// every frame is a point; beyond that each pixel column of a panel holds the least and the
// greatest value of its frames, and the picture says so. A plot keeps a bounded amount of the
// run however long it lasts: past max_plot_points frames it keeps spans of frames, each span's
// least and greatest values, at most max_plot_spans spans, two neighbours merged into one as the
// run grows; a pixel column then holds the least and the greatest of the spans' values whose
// frames are in it.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "pc/graphics.h"

namespace files {

inline constexpr long max_plot_points = 10000;
inline constexpr std::size_t max_plot_spans = 4096;

// What a plot shows: the frames of the run, in the order of the frames, as the statistics file
// has its lines (plot_add).
struct plot_data {
    struct frame {
        int run;
        double value[3]; // Vsr, Ek times 10^23, T
    };
    // A value and the frame (from 0) that has it.
    struct extreme {
        double value;
        long frame;
    };
    // Frames of a span: the least and the greatest value of each series, the first frame of the
    // span's that has it.
    struct span {
        extreme least[3];
        extreme greatest[3];
    };
    long count = 0;            // frames in all
    std::vector<frame> frames; // every frame while there are at most max_plot_points
    std::vector<span> spans;   // beyond that: spans of span_frames frames, in order
    long span_frames = 0;
    // The least and the greatest finite value of each series, over every frame.
    double low[3] = {INFINITY, INFINITY, INFINITY};
    double high[3] = {-INFINITY, -INFINITY, -INFINITY};
    // Where each run begins: its first frame and its number.
    struct run_start {
        long frame;
        int run;
    };
    std::vector<run_start> runs;
};

// The next frame of the run, of run `run`, with these values.
void plot_add(plot_data& data, int run, const double (&value)[3]);

// The texts and colours a plot is drawn with.
struct plot_style {
    const char* labels[3];  // the panel's labels: "Vsr=", " Ek=", "  T=" (spaces and = dropped)
    const char* meaning[3]; // what each value is, after its label
    const char* title;
    const char* frame_axis; // the frames' axis
    const char* run;        // a run's mark, %d its number
    const char* summary;    // %ld frames, %d runs
    const char* columns;    // the note of a plot of more than max_plot_points frames
    const char* empty;      // no frame at all
    pc::rgb colours[3];     // the bars' colours
};

// The SVG file of `data`; every text in it escaped for XML.
std::string plot_svg(const plot_data& data, const plot_style& style);
// Text for an SVG element or attribute: & < > " ' as entities, other bytes below 0x20 dropped.
std::string svg_text(const std::string& text);

// start() (its outputs table), once every check of the run has passed and the display is open:
// opens the file at path as every output of the program is written (output.h). On a fault answers
// false with one line in `error`.
bool plot_open(const std::string& path, std::string& error);
// The runtime, at the looks at the keyboard that do not wait, after count_look; `drawn` for the
// look that follows each animation frame, whose statistics (render.h panel_values) the plot keeps.
// Nothing while no file is open.
void plot_look(bool drawn);
// The SVG file the plot would be if the program ended now (the page's download, plot_close).
std::string plot_now();
// The quit path: draws the plot in the screens' language (state/texts.h) and the colours of the
// panel's bars as the palette shows them, and completes the file (a fault is lost output). After
// no animation frame at all a file of that name stays as it was.
void plot_close();

} // namespace files
