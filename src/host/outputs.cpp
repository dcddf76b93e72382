// SPDX-License-Identifier: MIT
#include "host/outputs.h"

#include <algorithm>
#include <string>

#include "files/describe.h"
#include "files/film.h"
#include "files/plot.h"
#include "files/stats.h"
#include "files/trace.h"
#include "host/keysave.h"
#include "host/options.h"
#include "host/runtime.h"

namespace host {

namespace {

// A headless run's clock moves only as the pace sleeps: at --fps 0 a film's frames would all be
// at one time, and each would take the place of the one before.
bool film_needs_a_pace(const options& opts, std::string& error) {
    if (!opts.headless || opts.frames_per_s != 0) return true;
    error = "a headless film needs a pace, and --fps 0 has none (leave --fps out for 70 frames a "
            "second)";
    return false;
}

// A file made from its path alone.
template <bool (*make)(const std::string& path, std::string& error)>
bool made_at(const options&, const std::string& path, std::string& error) {
    return make(path, error);
}

constexpr output_row rows[] = {
    {
        .option = "--record",
        .help = "film everything the screen shows as an animated GIF",
        .suffix = "gif",
        .check = film_needs_a_pace,
        .open =
            [](const options& o, const std::string& path, std::string& error) {
                return files::film_open(path, o.record_frames, o.raw_pictures, error);
            },
        .filming = files::filming,
        .picture = files::film_frame,
        // The last picture lasts until now on the display's clock.
        .close = [] { files::film_close(display_ms()); },
    },
    {
        .option = "--stats",
        .help = "write the statistics of every animation frame to FILE as CSV",
        .suffix = "csv",
        .open = made_at<files::stats_open>,
        .look = files::stats_look,
        .close = files::stats_close,
    },
    {
        .option = "--trace",
        .help = "write the molecule marked with t, every frame, to FILE as CSV",
        .suffix = "csv",
        .open = made_at<files::trace_open>,
        .look = files::trace_look,
        .close = files::trace_close,
    },
    {
        .option = "--plot",
        .help = "draw the statistics of the run in FILE as an SVG picture at the end",
        .suffix = "svg",
        .open = made_at<files::plot_open>,
        .look = files::plot_look,
        .close = files::plot_close,
    },
    {
        .option = "--save-keys",
        .help = "write every key taken, with the time between keys and the seed,\n"
                "as a key script that --keys FILE repeats exactly (- for standard\n"
                "output)",
        .open = made_at<save_keys_open>,
        .close = save_keys_close,
    },
    {
        .option = "--describe",
        .help = "write the texts the screen shows to FILE (- for standard\n"
                "output), a block each time they change",
        .open = made_at<files::describe_open>,
        .described = files::describe_put,
        .close = files::describe_close,
    },
};
static_assert(std::ranges::all_of(rows, complete_row),
              "every output has an option, its words, and a way to make and complete the file");

} // namespace

std::span<const output_row> output_rows() { return rows; }

} // namespace host
