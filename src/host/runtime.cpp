// SPDX-License-Identifier: MIT
#include "host/runtime.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "display/display.h"
#include "exit/exit.h"
#include "files/describe.h"
#include "files/frames.h"
#include "files/screenshot.h"
#include "host/keyscript.h"
#include "host/options.h"
#include "pc/graphics.h"
#include "pc/ink.h"
#include "pc/keymap.h"

namespace host {

namespace {

using pc::rgb;
using pc::screen_h;
using pc::screen_w;

const display::backend* current = nullptr; // the open display; null before start and during quit
std::mutex current_lock;                   // between the signal thread and quit
std::atomic<bool> stop_asked{false};

int frames_per_s = 70;
pacer frame_pace;
bool raw_pictures = false; // F12 saves the 640 x 350 page, not the 4:3 picture

// The last picture handed to the display and the film: the visual page's palette indices and the
// colours they showed as.
std::vector<std::uint8_t> shown_page;
rgb shown_palette[16] = {};
bool frame_shown = false;

records kept; // the native program's film, statistics and trace files, when it keeps them

// The window's title: the program's name, "paused" while the keyboard stands still, and for a
// few seconds after F12 the screenshot's name.
constexpr std::uint64_t message_ms = 3000;
bool title_paused = false;
std::string title_message;
std::uint64_t message_until_ms = 0;

void show_title() {
    if (!current || !current->set_title) return;
    std::string title = title_paused ? "brownian - paused" : "brownian";
    if (!title_message.empty()) title += " - " + title_message;
    current->set_title(title.c_str());
}

// A message whose time is up leaves the title.
void age_title() {
    if (title_message.empty() || current->ticks_ms() < message_until_ms) return;
    title_message.clear();
    show_title();
}

// The seed the shell takes from the clock: with --seed, the clock stands at that number.
int fixed_seed = -1;

void check_stop() {
    if (stop_asked.load()) quit(0);
}

// Whether the visual page, through `palette`, shows the last picture shown, pixel for pixel.
bool same_picture(const std::uint8_t* page, const rgb* palette) {
    if (!frame_shown) return false;
    bool distinct = std::equal(palette, palette + 16, shown_palette);
    for (int i = 0; distinct && i < 16; ++i)
        for (int j = i + 1; j < 16; ++j)
            if (palette[i] == palette[j]) distinct = false;
    const std::size_t n = shown_page.size();
    // The same 16 different colours: the same picture has the same indices.
    if (distinct) return std::memcmp(page, shown_page.data(), n) == 0;
    for (std::size_t i = 0; i < n; ++i)
        if (palette[page[i] & 15] != shown_palette[shown_page[i] & 15]) return false;
    return true;
}

void present_if_changed() {
    if (!current || !pc::graphics_on()) return;
    const bool film = kept.filming && kept.picture && kept.filming();
    if (!current->present && !film) return;
    // Only a display that shows frames, or a film, needs the copy (224 KB).
    if (shown_page.empty()) shown_page.assign(static_cast<std::size_t>(screen_w) * screen_h, 0);
    const std::uint8_t* page = pc::page_pixels(pc::getvisualpage());
    rgb palette[16];
    for (int i = 0; i < 16; ++i)
        palette[i] = pc::palette_rgb(i);
    if (same_picture(page, palette)) return;
    // The picture came now: a film times it before the display takes its time to show it.
    const std::uint64_t came_ms = current->ticks_ms();
    if (current->present) current->present(page, palette);
    if (film) kept.picture(page, palette, came_ms);
    std::memcpy(shown_page.data(), page, shown_page.size());
    std::copy(palette, palette + 16, shown_palette);
    frame_shown = true;
}

void save_screen();

// The screen's text, to the --describe file and to a display that says it, when a block is due.
void describe_look() {
    if (!current || !pc::graphics_on() || (!kept.described && !current->say)) return;
    std::string block;
    if (!files::describe_due(current->ticks_ms(), block)) return;
    if (kept.described) kept.described(block);
    if (current->say) current->say(block.c_str());
}

// The keys typed on the display, in the order typed, until the keyboard asks for them: it asks
// when its own queue is empty, so keys typed while the program is busy wait here, as they would
// in the BIOS's buffer, which holds 15 and loses a key typed into it when full.
struct typed_queue {
    static constexpr int size = 16; // one always free
    pc::key_answer keys[size] = {};
    int head = 0;
    int tail = 0;
    bool empty() const { return head == tail; }
    void put(const pc::key_answer& a) {
        const int next = (tail + 1) % size;
        if (next == head) return;
        keys[tail] = a;
        tail = next;
    }
    pc::key_answer take() {
        const pc::key_answer a = keys[head];
        head = (head + 1) % size;
        return a;
    }
};
typed_queue typed_keys;

// What the end of the key script does before the runtime goes on (on_keys_out); once.
void (*keys_out)() = nullptr;
bool keys_out_told = false;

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

} // namespace

void start_display(const display::backend& d, const options& opts) {
    fixed_seed = opts.seed >= 0 ? opts.seed : script_seed();
    frames_per_s = opts.frames_per_s;
    raw_pictures = opts.raw_pictures;
    std::string error;
    const display::setup setup{opts.scale, opts.fullscreen, opts.frames_per_s};
    if (d.open && !d.open(setup, error)) {
        std::fprintf(stderr, "brownian: cannot open a window (%s); --headless runs without one\n",
                     error.c_str());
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

void keep_records(const records& r) {
    kept = r;
    if (r.described) pc::keep_texts(true);
}

namespace {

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
    if (show) present_if_changed();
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
        if (!title_message.empty() && wait_ms != 0) {
            const std::uint64_t left = message_until_ms - current->ticks_ms();
            if (wait_ms < 0 || left < static_cast<std::uint64_t>(wait_ms))
                wait_ms = static_cast<int>(left);
        }
    }
    present_if_changed();
    describe_look();
    pump(wait_ms);
    check_stop();
}

void save_screen() {
    if (!current) return;
    std::vector<rgb> frame(static_cast<std::size_t>(screen_w) * screen_h);
    if (frame_shown) {
        for (std::size_t i = 0; i < frame.size(); ++i)
            frame[i] = shown_palette[shown_page[i] & 15];
    } else {
        pc::convert_visual(frame.data());
    }
    std::string name;
    std::string error;
    if (files::save_numbered(frame.data(), raw_pictures, name, error)) {
        // Where the picture went, so that one saved from the desktop's menu (in the home folder)
        // can be found.
        const std::string folder = files::pictures_folder();
        const std::string path =
            folder.empty() ? name : folder + (folder.back() == '/' ? "" : "/") + name;
        title_message = "saved " + escaped(path);
    } else {
        // A screenshot asked for and not saved is lost output: the status will be 1.
        lost("no screenshot: " + error);
        title_message = "no screenshot: " + error;
    }
    message_until_ms = current->ticks_ms() + message_ms;
    show_title();
}

void look(pc::look_kind kind) {
    if (kind == pc::look_kind::read)
        attend(0);
    else
        look_frame(kind == pc::look_kind::frame);
}

// The keys the keyboard has taken, as a key script (keep_keys): each key with the frames of time
// before it. A frame is a look of the animation that found no key, or a frame of a script's
// wait; the time from the last key or frame to a key taken where the program waits (a read, a
// pause) counts as the frames it lasted at the pace.
struct key_record {
    bool on = false;
    std::string text;
    long frames = 0;           // frames since the last key
    std::uint64_t mark_ms = 0; // when the last key or frame was
    bool framing = false;      // the last question was an animation frame's
    std::int64_t carried = 0;  // thousandths of a frame the waits so far were short of the time
    bool held_frame = false;   // the last answer was a frame of a wait while paused
};
key_record record;

std::uint64_t now_ms() { return current ? current->ticks_ms() : 0; }

// The frames of time since the last key, up to now; with `taken`, the part of a frame left over
// is carried to the next key's, so that the waits add up to the time that went by.
long frames_since_key(bool taken) {
    if (record.framing) return record.frames;
    const std::int64_t fps = frames_per_s > 0 ? frames_per_s : 70;
    // In thousandths of a frame.
    const std::int64_t time =
        static_cast<std::int64_t>(now_ms() - record.mark_ms) * fps + record.carried;
    const std::int64_t frames = time < 0 ? 0 : (time + 500) / 1000;
    if (taken) record.carried = time - frames * 1000;
    return record.frames + static_cast<long>(frames);
}

// An answer of next_key, kept: a key or Pause, or none now for a frame of time.
pc::key_answer noted(const pc::key_answer& a) {
    if (!record.on || a.kind == pc::key_answer::none_will_come) return a;
    if (a.kind == pc::key_answer::none_now) {
        ++record.frames;
    } else {
        const long frames = frames_since_key(true);
        if (frames > 0) record.text += "wait " + std::to_string(frames) + " ";
        record.text += a.kind == pc::key_answer::pause ? std::string("pause") : script_word(a.word);
        record.text += '\n';
        record.frames = 0;
    }
    record.mark_ms = now_ms();
    return a;
}

// Whether the last question of a read was answered by a frame of a script's wait.
bool read_waits = false;

// A frame of time of a script's wait at a read: paced as the animation's frames are, the first
// one frame from now.
void wait_frame() {
    if (!read_waits && current) frame_pace = pacer{current->ticks_ms(), 0, true, false};
    read_waits = true;
    look_frame(false);
}

// The keyboard's next key: first those typed on the display, then the key script's; with the
// script run out, a display no key is typed on ends the program here, and with no display at
// all none will come. A read that waits and a pause wait for the display's next event.
pc::key_answer next_key(pc::look_kind kind) {
    const bool reading = kind == pc::look_kind::read;
    record.framing = kind == pc::look_kind::frame;
    // The look of a pause after a frame of the script's wait was that frame's time.
    if (record.held_frame) record.mark_ms = now_ms();
    record.held_frame = false;
    if (!typed_keys.empty()) {
        read_waits = false;
        return noted(typed_keys.take());
    }
    const pc::key_answer a = script_next();
    if (a.kind == pc::key_answer::none_now && reading) {
        wait_frame();
        return noted(a);
    }
    read_waits = false;
    record.held_frame = a.kind == pc::key_answer::none_now;
    if (a.kind != pc::key_answer::none_will_come) return noted(a);
    if (!keys_out_told) {
        keys_out_told = true;
        if (keys_out) keys_out();
    }
    if (!current) return a;
    if (!current->types) quit(0);
    if (kind == pc::look_kind::frame) return noted({pc::key_answer::none_now, 0});
    attend(-1);
    if (!typed_keys.empty()) return noted(typed_keys.take());
    return {pc::key_answer::none_now, 0};
}

void paused(bool on) {
    title_paused = on;
    show_title();
}

std::int64_t clock_s() {
    if (fixed_seed >= 0) return fixed_seed;
    return static_cast<std::int64_t>(std::time(nullptr));
}

const pc::machine runtime = {look, next_key, paused, clock_s};

} // namespace

const pc::machine& runtime_machine() { return runtime; }

void serve() { pc::install(runtime); }

void keep_keys() {
    if (fixed_seed < 0) fixed_seed = static_cast<int>(std::time(nullptr) & 0xFFFF);
    record = key_record{};
    record.on = true;
    record.mark_ms = now_ms();
}

std::string kept_keys() {
    std::string text = "# brownian: the keys of a run; brownian --keys FILE repeats it\nseed " +
                       std::to_string(fixed_seed) + "\n" + record.text;
    const long frames = frames_since_key(false);
    if (frames > 0) text += "wait " + std::to_string(frames) + "\n";
    return text;
}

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
