// SPDX-License-Identifier: MIT
// The native program's start: the files a run writes (the outputs table, outputs.h) checked and
// made, the stop signals, and the display the table chooses (display.h). The web page starts
// without any of them (main_web.cpp).
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "display/display.h"
#include "exit/exit.h"
#include "files/output.h"
#include "host/keyscript.h"
#include "host/options.h"
#include "host/outputs.h"
#include "host/progress.h"
#include "host/runtime.h"
#include "pc/graphics.h"

namespace host {

namespace {

// SIGINT, SIGTERM and SIGHUP (the terminal closed) are blocked in every thread and taken here, so
// that a display waiting for events can be woken (a signal handler could not call into the
// display). The program ends at its next look at the keyboard, with its files whole. A second
// signal before that finds the program held (a display that does not answer, a reader that
// takes nothing): the display's connection is dropped and the write let go, and the program's
// end finishes the files as for one signal; only where it is still held after that, or at a
// third signal, it ends at once, its temporary files removed (the files of those names stay as
// they were). A signal the program was started with ignored (nohup, a script's `&`) stays
// ignored.
constexpr std::time_t held_end_s = 3;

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
    // What force_stop sends the program's thread: it only ends the system call it waits in.
    struct sigaction interrupt {};
    interrupt.sa_handler = [](int) {};
    sigemptyset(&interrupt.sa_mask);
    sigaction(SIGURG, &interrupt, nullptr);
    std::thread([set] {
        for (;;) {
            int sig = 0;
            if (sigwait(&set, &sig) != 0) continue;
            if (ask_stop()) continue;
            force_stop();
            const struct timespec held = {held_end_s, 0};
            while (sigtimedwait(&set, nullptr, &held) < 0 && errno == EINTR) {
            }
            files::output_remove_temporaries();
            std::_Exit(128 + sig);
        }
    }).detach();
}

// The files of the run that have been made, in the table's order.
std::vector<const output_row*> made;

// The runtime's records walk the files made: each look at a frame (and the progress line's), the
// pictures while one of them films, the screen's text.
void look_of_frame(bool drawn) {
    for (const output_row* r : made)
        if (r->look) r->look(drawn);
    progress_look();
}

bool filming() {
    return std::ranges::any_of(made,
                               [](const output_row* r) { return r->filming && r->filming(); });
}

void picture(const std::uint8_t* pixels, const pc::rgb* palette, std::uint64_t now_ms,
             const bool* changed) {
    for (const output_row* r : made)
        if (r->picture && (!r->filming || r->filming()))
            r->picture(pixels, palette, now_ms, changed);
}

void described(const std::string& block) {
    for (const output_row* r : made)
        if (r->described) r->described(block);
}

// The checks at start, before any file is touched; the first fault is one line and status 2.
// One path for two files the run writes, or for the key script and one of them, would lose one
// of them. Shots and pictures may share a path with each other (a later one replaces an earlier
// one), with no other file. Then each file's own checks, and every file's folder must take it.
void check_outputs(const options& opts) {
    struct named {
        std::string what;
        std::string path;
    };
    std::vector<named> files;
    // A key script read from standard input is the file standard input has open.
    if (!opts.keys.empty())
        files.push_back({"--keys", opts.keys == "-" ? "/dev/stdin" : opts.keys});
    for (const options::output& o : opts.outputs)
        files.push_back({o.row->option, o.path});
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
    std::string error;
    for (const options::output& o : opts.outputs)
        if (o.row->check && !o.row->check(opts, error)) {
            std::fprintf(stderr, "brownian: %s: %s\n", o.row->option, error.c_str());
            quit(2);
        }
    // The script's files, then the options' (the key script is read, not written).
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

// Each file of the run made, its clean-up registered; a file that cannot be made is one line
// and status 2.
void make_outputs(const options& opts) {
    std::string error;
    for (const options::output& o : opts.outputs) {
        if (!o.row->open(opts, o.path, error)) {
            std::fprintf(stderr, "brownian: %s: %s\n", o.row->option, error.c_str());
            quit(2);
        }
        made.push_back(o.row);
        on_quit(o.row->close);
    }
}

} // namespace

void start(const options& opts) {
    // Everything a run needs is checked before any file is touched: the files' paths and
    // folders, then the display. The files are made only then.
    check_outputs(opts);
    catch_stop_signals();
    start_display(display::choose(display_setup(opts)), opts);
    make_outputs(opts);
    const bool text = std::ranges::any_of(made, [](const output_row* r) { return r->described; });
    keep_records({look_of_frame, filming, picture, text ? described : nullptr});
    // Last, so that the line is erased before any clean-up has its say.
    progress_start(opts);
}

} // namespace host
