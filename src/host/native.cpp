// The native program's start: the files a run writes checked and made, the stop signals, and the
// window or headless display. The web page starts without any of them (main_web.cpp).
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "host/display.h"
#include "host/film.h"
#include "host/options.h"
#include "host/output.h"
#include "host/runtime.h"
#include "host/stats.h"
#include "host/trace.h"

namespace host {

namespace {

// SIGINT, SIGTERM and SIGHUP (the terminal closed) are blocked in every thread and taken here, so
// that a display waiting for events can be woken (a signal handler could not call into the
// display). The program ends at its next look at the keyboard, with its files whole; a second
// signal before that ends it at once, for a program that has stopped looking.
void catch_stop_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0)
        fatal("cannot block SIGINT, SIGTERM and SIGHUP");
    std::thread([set] {
        for (;;) {
            int sig = 0;
            if (sigwait(&set, &sig) != 0) continue;
            if (!ask_stop()) std::_Exit(128 + sig);
        }
    }).detach();
}

// The display's clock, for the film's last picture.
const display* shown_on = nullptr;

void end_film() { film_close(shown_on ? shown_on->ticks_ms() : 0); }

// Each animation frame's lines in the statistics and trace files.
void lines_of_frame(bool drawn) {
    stats_look(drawn);
    trace_look(drawn);
}

} // namespace

void start(const options& opts) {
    // Everything a run needs is checked before any file is touched: the folders of its files,
    // then the display. The files are made only then.
    struct named_output {
        const char* option;
        const std::string& path;
    };
    const named_output outputs[] = {
        {"--record", opts.record}, {"--stats", opts.stats}, {"--trace", opts.trace}};
    std::string error;
    for (const named_output& o : outputs) {
        if (!o.path.empty() && !output_check(o.path, error)) {
            std::fprintf(stderr, "brownian: %s: %s\n", o.option, error.c_str());
            quit(2);
        }
    }
    catch_stop_signals();
    shown_on = opts.headless ? &headless_display : &window_display;
    start_display(*shown_on, opts);
    if (!opts.record.empty() &&
        !film_open(opts.record, opts.record_frames, opts.raw_pictures, error)) {
        std::fprintf(stderr, "brownian: --record: %s\n", error.c_str());
        quit(2);
    }
    on_quit(end_film);
    if (!opts.stats.empty() && !stats_open(opts.stats, error)) {
        std::fprintf(stderr, "brownian: --stats: %s\n", error.c_str());
        quit(2);
    }
    on_quit(stats_close);
    if (!opts.trace.empty() && !trace_open(opts.trace, error)) {
        std::fprintf(stderr, "brownian: --trace: %s\n", error.c_str());
        quit(2);
    }
    on_quit(trace_close);
    keep_records({lines_of_frame, filming, film_frame});
}

} // namespace host
