// SPDX-License-Identifier: MIT
// The runtime as the emulated PC's machine: the display open now, the stop, each look at the
// keyboard (the pace, the picture shown, the screen's text, the display's events) and the next
// key (typed on the display, or the key script's). Its parts: shown.cpp, title.cpp,
// recording.cpp, private/typed.h.
#include "host/runtime.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <utility>

#include "display/display.h"
#include "exit/exit.h"
#include "files/describe.h"
#include "files/frames.h"
#include "files/output.h"
#include "host/keyscript.h"
#include "host/options.h"
#include "pc/graphics.h"
#include "pc/ink.h"
#include "pc/keyboard.h"
#include "pc/keymap.h"
#include "private/runtime.h"
#include "private/typed.h"

namespace host {

namespace {

const display::backend* current = nullptr; // the open display; null before start and during quit
std::mutex current_lock;                   // between the signal thread and quit
std::atomic<bool> stop_asked{false};
pthread_t program_thread = pthread_self(); // the thread that runs the program

int frames_per_s = 70;
pacer frame_pace;
records kept; // the native program's files, when it keeps them
// The seed the shell takes from the clock: the key script's for the pass (a seed word where it
// begins), else --seed's or the script's for the run.
int fixed_seed = -1;
// The run's look (--look, else the key script's): the high-contrast one, or the program's own.
bool contrast_look = false;

typed_queue typed_keys;

// What the end of the key script does before the runtime goes on (on_keys_out); once.
void (*keys_out)() = nullptr;
bool keys_out_told = false;

void check_stop() {
    if (stop_asked.load()) quit(0);
}

// Whether the looks at the keyboard are the animation's (a frame, the pause's while it holds one,
// the read of a key a frame found waiting), not a read's that waits: the screen's text is told as
// the animation's.
bool animating = false;

// Whether someone reads the screen's text: a --describe file, or a display that says it.
bool described() { return current && (kept.described || current->say); }

// The screen's text, to the --describe file and to a display that says it, when a block is due.
void describe_look() {
    if (!described() || !pc::graphics_on()) return;
    std::string block;
    if (!files::describe_due(current->ticks_ms(), animating, block)) return;
    if (kept.described) kept.described(block);
    if (current->say) current->say(block.c_str());
}

// The quit path: the display closed, and no longer woken by the signal thread.
void close_display() {
    const display::backend* d = nullptr;
    {
        const std::lock_guard<std::mutex> hold(current_lock);
        std::swap(d, current);
    }
    if (d && d->close) d->close();
}

// The display's events: F12 and Pause are the host's, every other key goes to the keyboard.
void take_event(const display::event& e) {
    if (e.kind == display::event::closed) quit(0);
    const pc::native_key& k = e.key_press;
    if (k.code == pc::keycode::f12) {
        if (!e.repeat) save_screen();
        return;
    }
    // F9 describes the gas to whoever reads the screen's text; without a reader it is the
    // program's key, as it always was.
    if (k.code == pc::keycode::f9 && described()) {
        if (!e.repeat) files::describe_gas();
        return;
    }
    if (k.code == pc::keycode::pause) {
        if (!e.repeat) typed_keys.put({pc::key_answer::pause, 0});
        return;
    }
    // A key function 00h does not hand out (word 0) still ends a pause.
    typed_keys.put({pc::key_answer::key, pc::bios_word(k)});
}

void pump(int wait_ms) {
    if (current && current->pump) current->pump(wait_ms, take_event);
}

// A frame of the animation, or of time while Pause holds the program.
void look_frame(bool drawn) {
    files::count_look(drawn);
    if (kept.look) kept.look(drawn);
    check_stop();
    if (!current) return;
    age_title();
    bool show = true;
    const std::uint64_t sleep = pace(frame_pace, current->ticks_ms(), frames_per_s, show);
    if (sleep > 0) current->sleep_ms(static_cast<std::uint32_t>(sleep));
    present_if_changed(show);
    describe_look();
    pump(0);
    check_stop();
}

// A turn of a read that waits; the display waits up to wait_ms (-1: until an event comes).
void attend(int wait_ms) {
    files::count_look(false);
    check_stop();
    if (current) {
        age_title();
        // A message on the title ends a wait in time to leave.
        wait_ms = title_wait_ms(wait_ms);
    }
    present_if_changed();
    describe_look();
    pump(wait_ms);
    check_stop();
}

void look(pc::look_kind kind) {
    recording_look(kind);
    // A read that takes a key found waiting (the animation's getch) is still the animation's.
    if (kind == pc::look_kind::frame) animating = true;
    if (kind == pc::look_kind::read && !pc::key_waiting()) animating = false;
    if (kind == pc::look_kind::read)
        attend(0);
    else
        look_frame(kind == pc::look_kind::frame);
}

// Whether the last question of a read was answered by a frame of a script's wait.
bool read_waits = false;

// A frame of time of a script's wait at a read: paced as the animation's frames are, the first
// one frame from now.
void wait_frame() {
    animating = false;
    recording_wait_frame();
    if (!read_waits && current) frame_pace = pacer{current->ticks_ms(), 0, true, false};
    read_waits = true;
    look_frame(false);
}

// The keyboard's next key: first those typed on the display, then the key script's; with the
// script run out, a display no key is typed on ends the program here, and with no display at
// all none will come. A read that waits and a pause wait for the display's next event.
pc::key_answer next_key(pc::look_kind kind) {
    const bool reading = kind == pc::look_kind::read;
    recording_asked(kind);
    if (!typed_keys.empty()) {
        read_waits = false;
        return recorded(typed_keys.take());
    }
    const pc::key_answer a = script_next();
    if (a.kind == pc::key_answer::none_now && reading) {
        wait_frame();
        return recorded(a);
    }
    read_waits = false;
    recording_script_answered(a.kind == pc::key_answer::none_now);
    if (a.kind != pc::key_answer::none_will_come) return recorded(a);
    if (!keys_out_told) {
        keys_out_told = true;
        if (keys_out) keys_out();
    }
    if (!current) return a;
    if (!current->types) quit(0);
    if (kind == pc::look_kind::frame) return recorded({pc::key_answer::none_now, 0});
    attend(-1);
    if (!typed_keys.empty()) return recorded(typed_keys.take());
    return {pc::key_answer::none_now, 0};
}

// A pass of the menu begins: its seed, kept with the keys where they are kept. A seed word the
// script has for this pass was the clock's where it was recorded, and stands for it again.
std::int64_t clock_s() {
    const int pass = script_pass_seed();
    std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    if (pass >= 0)
        now = pass;
    else if (fixed_seed >= 0)
        now = fixed_seed;
    recording_pass(static_cast<int>(now & 0xFFFF));
    return now;
}

// Pause began or ended: the title says so, and so does the screen's text to its reader.
void paused(bool on) {
    title_paused(on);
    if (described()) files::describe_pause(on);
}

const pc::machine runtime = {look, next_key, paused, clock_s};

} // namespace

const display::backend* display_now() { return current; }
const records& records_kept() { return kept; }
int frames_per_s_now() { return frames_per_s; }
bool contrast_now() { return contrast_look; }

int run_seed() {
    if (fixed_seed < 0) fixed_seed = static_cast<int>(std::time(nullptr) & 0xFFFF);
    return fixed_seed;
}

display::setup display_setup(const options& opts) {
    return {opts.scale, opts.fullscreen, opts.frames_per_s, opts.headless};
}

void start_display(const display::backend& d, const options& opts) {
    program_thread = pthread_self();
    fixed_seed = opts.seed >= 0 ? opts.seed : script_seed();
    contrast_look = (opts.look.empty() ? script_look() : opts.look) == "contrast";
    pc::set_look(contrast_look ? pc::look::contrast : pc::look::standard);
    frames_per_s = opts.frames_per_s;
    pictures_start(opts.raw_pictures);
    std::string error;
    if (d.open && !d.open(display_setup(opts), error)) {
        std::fprintf(stderr, "brownian: %s (%s)%s%s\n",
                     d.fails ? d.fails : "cannot open the display", error.c_str(),
                     d.instead ? "; " : "", d.instead ? d.instead : "");
        quit(1);
    }
    {
        const std::lock_guard<std::mutex> hold(current_lock);
        current = &d;
    }
    // Registered first, so that it runs after every other clean-up (a film's last picture is
    // timed on the display's clock).
    on_quit(close_display);
    if (d.set_title) d.set_title("brownian");
    if (d.say) pc::keep_texts(true);
    serve();
}

bool ask_stop() {
    if (stop_asked.exchange(true)) return false;
    const std::lock_guard<std::mutex> hold(current_lock);
    if (current && current->wake) current->wake();
    return true;
}

void force_stop() {
    files::output_interrupt();
    {
        const std::lock_guard<std::mutex> hold(current_lock);
        if (current && current->drop) current->drop();
    }
    // A system call of the program's thread that waits ends (SIGURG, whose handler does
    // nothing: the only signal it takes for this).
    pthread_kill(program_thread, SIGURG);
}

std::uint64_t display_ms() { return current ? current->ticks_ms() : 0; }

void keep_records(const records& r) {
    kept = r;
    if (r.described) pc::keep_texts(true);
}

const pc::machine& runtime_machine() { return runtime; }

void serve() { pc::install(runtime); }

void on_keys_out(void (*fn)()) {
    keys_out = fn;
    keys_out_told = false;
}

std::uint64_t pace(pacer& p, std::uint64_t now_ms, int fps, bool& show) {
    show = true;
    if (fps <= 0) return 0;
    if (p.running) {
        ++p.frames;
        const std::uint64_t fps_u = static_cast<std::uint64_t>(fps);
        const std::uint64_t due = p.start_ms + p.frames * 1000 / fps_u;
        if (now_ms <= due) {
            p.skipped = false;
            return due - now_ms;
        }
        if ((now_ms - due) * fps_u <= 1000) {
            show = p.skipped;
            p.skipped = !show;
            return 0;
        }
    }
    p = pacer{now_ms, 0, true, false};
    return 0;
}

} // namespace host
