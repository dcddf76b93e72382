// SPDX-License-Identifier: MIT
#include "host/outputs.h"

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
// The film's name says how it is coded (and this build must have the coder).
bool check_film(const options& opts, std::string& error) {
    if (opts.headless && opts.frames_per_s == 0) {
        // The pace may be the key script's own (its `fps 0`), which only --fps N overrides.
        error = opts.fps_named ? "a headless film needs a pace, and --fps 0 has none (leave --fps "
                                 "out for 70 frames a second)"
                               : "a headless film needs a pace, and the key script's fps 0 has "
                                 "none (--fps 70 gives it one)";
        return false;
    }
    return files::film_check(opts.output_path("--record"), error);
}

bool open_film(const options& o, const std::string& path, std::string& error) {
    return files::film_open(path, o.record_frames, o.raw_pictures, error);
}

// The last picture lasts until now on the display's clock.
void close_film() { files::film_close(display_ms()); }

// The files made from their path alone.
bool open_stats(const options&, const std::string& p, std::string& e) {
    return files::stats_open(p, e);
}
bool open_trace(const options&, const std::string& p, std::string& e) {
    return files::trace_open(p, e);
}
bool open_plot(const options&, const std::string& p, std::string& e) {
    return files::plot_open(p, e);
}
bool open_keys(const options&, const std::string& p, std::string& e) {
    return save_keys_open(p, e);
}
bool open_text(const options&, const std::string& p, std::string& e) {
    return files::describe_open(p, e);
}

constexpr output_row rows[] = {
    {
        .option = "--record",
        .help = "film everything the screen shows as an animated GIF, or as a video\n"
                "where FILE ends in .webm (VP9) or .mp4 (H.264)",
        .suffix = "gif|webm|mp4",
        .check = check_film,
        .open = open_film,
        .filming = files::filming,
        .picture = files::film_frame,
        .close = close_film,
    },
    {
        .option = "--stats",
        .help = "write the statistics of every animation frame to FILE as CSV",
        .suffix = "csv",
        .open = open_stats,
        .look = files::stats_look,
        .close = files::stats_close,
    },
    {
        .option = "--trace",
        .help = "write the molecule marked with t, every frame, to FILE as CSV",
        .suffix = "csv",
        .open = open_trace,
        .look = files::trace_look,
        .close = files::trace_close,
    },
    {
        .option = "--plot",
        .help = "draw the statistics of the run in FILE as an SVG picture at the end",
        .suffix = "svg",
        .open = open_plot,
        .look = files::plot_look,
        .close = files::plot_close,
    },
    {
        .option = "--save-keys",
        .help = "write every key taken, with the time between keys and the seed,\n"
                "as a key script that --keys FILE repeats exactly (- for standard\n"
                "output)",
        .open = open_keys,
        .close = save_keys_close,
    },
    {
        .option = "--describe",
        .help = "write the texts the screen shows to FILE (- for standard\n"
                "output), a block each time they change",
        .open = open_text,
        .described = files::describe_put,
        .close = files::describe_close,
    },
};

} // namespace

std::span<const output_row> output_rows() { return rows; }

} // namespace host
