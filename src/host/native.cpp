// SPDX-License-Identifier: MIT
// The native program's start: the files a run writes checked and made, the stop signals, and the
// window or headless display. The web page starts without any of them (main_web.cpp).
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <vector>

#include "display/display.h"
#include "exit/exit.h"
#include "files/describe.h"
#include "files/film.h"
#include "files/output.h"
#include "files/plot.h"
#include "files/stats.h"
#include "files/trace.h"
#include "host/keysave.h"
#include "host/keyscript.h"
#include "host/options.h"
#include "host/progress.h"
#include "host/runtime.h"

namespace host {

namespace {

// SIGINT, SIGTERM and SIGHUP (the terminal closed) are blocked in every thread and taken here, so
// that a display waiting for events can be woken (a signal handler could not call into the
// display). The program ends at its next look at the keyboard, with its files whole; a second
// signal before that ends it at once, for a program that has stopped looking, its temporary
// files removed (the files of those names stay as they were). A signal the program was started
// with ignored (nohup, a script's `&`) stays ignored.
void catch_stop_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction was {};
        if (sigaction(sig, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
        sigaddset(&set, sig);
    }
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0)
        fatal("cannot block SIGINT, SIGTERM and SIGHUP");
    std::thread([set] {
        for (;;) {
            int sig = 0;
            if (sigwait(&set, &sig) != 0) continue;
            if (ask_stop()) continue;
            files::output_remove_temporaries();
            std::_Exit(128 + sig);
        }
    }).detach();
}

// The display's clock, for the film's last picture.
const display::backend* shown_on = nullptr;

void end_film() { files::film_close(shown_on ? shown_on->ticks_ms() : 0); }

// Each animation frame's lines in the statistics and trace files, and its values for the plot;
// each frame of time for the progress line.
void lines_of_frame(bool drawn) {
    files::stats_look(drawn);
    files::trace_look(drawn);
    files::plot_look(drawn);
    progress_look();
}

// The checks at start, before any file is touched; the first fault is one line and status 2.
// One path for two files the run writes, or for the key script and one of them, would lose one
// of them. Shots and pictures may share a path with each other (a later one replaces an earlier
// one), with no other file. Then every file's folder must take it.
void check_outputs(const options& opts) {
    struct named {
        std::string what;
        std::string path;
    };
    std::vector<named> files;
    // A key script read from standard input is the file standard input has open.
    if (!opts.keys.empty())
        files.push_back({"--keys", opts.keys == "-" ? "/dev/stdin" : opts.keys});
    if (!opts.record.empty()) files.push_back({"--record", opts.record});
    if (!opts.stats.empty()) files.push_back({"--stats", opts.stats});
    if (!opts.trace.empty()) files.push_back({"--trace", opts.trace});
    if (!opts.plot.empty()) files.push_back({"--plot", opts.plot});
    if (!opts.save_keys.empty()) files.push_back({"--save-keys", opts.save_keys});
    if (!opts.describe.empty()) files.push_back({"--describe", opts.describe});
    const std::size_t options_end = files.size();
    for (const script_output& o : script_outputs())
        files.push_back({o.word, o.path});
    for (std::size_t a = 0; a < options_end; ++a)
        for (std::size_t b = a + 1; b < files.size(); ++b)
            if (files::same_file(files[a].path, files[b].path)) {
                std::fprintf(stderr, "brownian: %s and %s name the same file %s\n",
                             files[a].what.c_str(), files[b].what.c_str(),
                             escaped(files[b].path).c_str());
                quit(2);
            }
    // A headless run's clock moves only as the pace sleeps: at --fps 0 a film's frames would all
    // be at one time, and each would take the place of the one before.
    if (opts.headless && opts.frames_per_s == 0 && !opts.record.empty()) {
        std::fputs("brownian: --record: a headless film needs a pace, and --fps 0 has none "
                   "(leave --fps out for 70 frames a second)\n",
                   stderr);
        quit(2);
    }
    // The script's files, then the options' (the key script is read, not written).
    std::string error;
    auto check = [&](const named& f) {
        if (files::output_check(f.path, error)) return;
        std::fprintf(stderr, "brownian: %s: %s\n", f.what.c_str(), error.c_str());
        quit(2);
    };
    for (std::size_t n = options_end; n < files.size(); ++n)
        check(files[n]);
    for (std::size_t n = 0; n < options_end; ++n)
        if (files[n].what != "--keys") check(files[n]);
}

// A file of the run made, or one line and status 2.
void must_open(bool opened, const char* option, const std::string& error) {
    if (opened) return;
    std::fprintf(stderr, "brownian: %s: %s\n", option, error.c_str());
    quit(2);
}

} // namespace

void start(const options& opts) {
    // Everything a run needs is checked before any file is touched: the files' paths and
    // folders, then the display. The files are made only then.
    check_outputs(opts);
    catch_stop_signals();
    shown_on = opts.headless ? &display::headless : &display::window;
    start_display(*shown_on, opts);
    std::string error;
    if (!opts.record.empty())
        must_open(files::film_open(opts.record, opts.record_frames, opts.raw_pictures, error),
                  "--record", error);
    on_quit(end_film);
    if (!opts.stats.empty()) must_open(files::stats_open(opts.stats, error), "--stats", error);
    on_quit(files::stats_close);
    if (!opts.trace.empty()) must_open(files::trace_open(opts.trace, error), "--trace", error);
    on_quit(files::trace_close);
    if (!opts.plot.empty()) must_open(files::plot_open(opts.plot, error), "--plot", error);
    on_quit(files::plot_close);
    if (!opts.save_keys.empty())
        must_open(save_keys_open(opts.save_keys, error), "--save-keys", error);
    if (!opts.describe.empty())
        must_open(files::describe_open(opts.describe, error), "--describe", error);
    on_quit(files::describe_close);
    keep_records({lines_of_frame, files::filming, files::film_frame,
                  opts.describe.empty() ? nullptr : files::describe_put});
    // Last, so that the line is erased before any clean-up has its say.
    progress_start(opts);
}

} // namespace host
