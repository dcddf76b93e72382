// SPDX-License-Identifier: MIT
#include "host/data_web.h"

#include <emscripten.h>

#include <string>

#include "files/film.h"
#include "files/frames.h"
#include "files/memory.h"
#include "files/plot.h"
#include "files/stats.h"
#include "files/trace.h"
#include "host/runtime.h"
#include "state/state.h"

// The page's side, in web/seam.js.
extern "C" {
// A file for the page to download: its name, its bytes and their type.
void brownian_hand_file(const char* name, const char* bytes, int size, const char* type);
// What the files hold: the statistics' frames and the trace's, and the film's (ms, bytes) and
// whether it is recording (1), ended by its bound (2) or off (0).
void brownian_data_held(int frames, int traced, int film_ms, int film_bytes, int film);
}

namespace host {

namespace {

constexpr const char* stats_name = "brownian-statistics.csv";
constexpr const char* trace_name = "brownian-trace.csv";
constexpr const char* plot_name = "brownian-plot.svg";
constexpr const char* film_name = "brownian-film.gif";
// A film ends where its next pictures (the two it holds back, each at most a whole 640 x 480
// frame) could take it beyond the page's bound.
constexpr std::size_t film_room = 1'000'000;

struct data_state {
    int asked = 0;                   // page_file bits not yet served
    int record = -1;                 // the Record switch asked on (1) or off (0); -1: as it is
    bool paced = true;               // the run has a pace: a film can time its frames
    int film = 0;                    // 1 recording, 2 ended by its bound, 0 off
    std::uint64_t film_start_ms = 0; // on the replay's clock
    std::uint64_t told_ms = 0;       // when the page was last told what the files hold
    long frames = 0;
    long traced = 0;
};
data_state data;

void look(bool drawn) {
    files::stats_look(drawn);
    files::trace_look(drawn);
    files::plot_look(drawn);
    if (!drawn) return;
    ++data.frames;
    if (marked_molecule >= 0) ++data.traced;
}

void film_on() {
    std::string error;
    data.film = files::film_open(film_name, 0, false, error) ? 1 : 0;
    data.film_start_ms = replay_ms();
}

// A picture for the film, timed on the clock of the run's replay, which the film ends before
// it grows beyond the page's bound.
void picture(const std::uint8_t* pixels, const pc::rgb* palette, std::uint64_t,
             const bool* changed) {
    files::film_frame(pixels, palette, replay_ms(), changed);
    if (files::filming() &&
        files::memory_bytes(film_name).size() + film_room > files::memory_bound()) {
        files::film_close(replay_ms());
        data.film = 2;
    }
}

void hand(const char* name, const std::string& bytes, const char* type) {
    brownian_hand_file(name, bytes.data(), static_cast<int>(bytes.size()), type);
}

std::string film_copy;
void take_film() { film_copy = files::memory_bytes(film_name); }

void serve(int asked) {
    // The keys and the film's end of one moment: a replay of those keys ends the film there.
    std::uint64_t end_ms = 0;
    const std::string keys = kept_run(end_ms);
    if (asked & keys_file) hand("brownian-run.keys", keys, "text/plain");
    if (asked & stats_file) hand(stats_name, files::memory_bytes(stats_name), "text/csv");
    if (asked & trace_file) hand(trace_name, files::memory_bytes(trace_name), "text/csv");
    if (asked & plot_file) hand(plot_name, files::plot_now(), "image/svg+xml");
    if (asked & film_file) {
        if (files::filming()) {
            // The film as a replay of the keys saved now ends it, and then it goes on.
            const std::size_t size = files::memory_bytes(film_name).size();
            files::film_ended_for(end_ms, take_film);
            files::memory_cut(film_name, size);
        } else {
            take_film();
        }
        hand(film_name, film_copy, "image/gif");
        film_copy = {};
    }
}

void tell() {
    const std::uint64_t now = replay_ms();
    const std::uint64_t film_ms = data.film == 1 ? now - data.film_start_ms : 0;
    brownian_data_held(static_cast<int>(data.frames), static_cast<int>(data.traced),
                       static_cast<int>(film_ms),
                       static_cast<int>(files::memory_bytes(film_name).size()), data.film);
    data.told_ms = now;
}

} // namespace

void data_start(bool paced) {
    std::string error;
    files::stats_open(stats_name, error);
    files::trace_open(trace_name, error);
    files::plot_open(plot_name, error);
    // At no pace (?fps=0) the replay's clock stands still: no film could show the frames' times.
    data.paced = paced;
    if (paced) film_on();
    keep_records({look, files::filming, picture, nullptr});
    tell();
}

void data_after_look() {
    if (data.record == 1 && data.paced) {
        film_on();
        tell();
    } else if (data.record == 0 && files::filming()) {
        files::film_close(replay_ms());
        data.film = 0;
        tell();
    }
    data.record = -1;
    if (data.asked != 0) {
        const int asked = data.asked;
        data.asked = 0;
        serve(asked);
        tell();
    }
    if (replay_ms() - data.told_ms >= 1000) tell();
}

} // namespace host

// The page asks for files (page_file bits); they come at the end of the next look.
extern "C" EMSCRIPTEN_KEEPALIVE void brownian_ask(int files) { host::data.asked |= files; }
// The page asks for files once the program has ended: they come at once.
extern "C" EMSCRIPTEN_KEEPALIVE void brownian_serve_now() { host::data_after_look(); }
// A test of the page's bounds: each file holds at most `bytes` (50 MB without it).
extern "C" EMSCRIPTEN_KEEPALIVE void brownian_data_bound(int bytes) {
    files::bound_memory(static_cast<std::size_t>(bytes));
}
// The page's Record switch: on, a new film from the next look; off, the film ends there.
extern "C" EMSCRIPTEN_KEEPALIVE void brownian_record(int on) { host::data.record = on ? 1 : 0; }
