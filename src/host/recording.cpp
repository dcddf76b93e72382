// SPDX-License-Identifier: MIT
// The keys the keyboard has taken, kept as a key script (runtime.h keep_keys): each key with the
// frames of time before it. A frame is a look of the animation that found no key, or a frame of
// a script's wait; the time from the last key or frame to a key taken where the program waits (a
// read, a pause) counts as the frames it lasted at the pace. --save-keys writes it (keysave.cpp),
// the page's "Save this run" offers it.
#include <cstdint>
#include <string>

#include "host/keyscript.h"
#include "private/runtime.h"
#include "state/texts.h"

namespace host {

namespace {

struct key_record {
    bool on = false;
    int first_seed = -1;       // the first pass's: the run's seed word
    long frames = 0;           // frames since the last key
    std::uint64_t mark_ms = 0; // when the last key or frame was
    bool framing = false;      // the last question was an animation frame's
    std::int64_t carried = 0;  // thousandths of a frame the waits so far were short of the time
    bool held_frame = false;   // the last answer was a frame of a wait while paused
};
key_record record;

// The clock a replay of the kept keys shows, headless: the headless display's, which moves only as
// the pace sleeps, through the frames the replay has (every frame of the animation, each frame of
// a script's wait, and the frames each key waited as kept_keys writes them). The page times its
// film on it, so that the film it downloads is the one a headless replay of its saved run makes.
struct replay_clock {
    std::uint64_t now_ms = 0;
    pacer pace;
    bool read_waits = false; // the replay's last answer was a frame of a wait at a read
    pc::look_kind asked = pc::look_kind::read; // the look of the last question
};
replay_clock replay;

// n frames of the replay, a read's wait frames (the first of a run of them starting the pace
// again, as the runtime's do) or the animation's and the pause's.
void replay_frames(replay_clock& r, long n, bool at_read) {
    const int fps = frames_per_s_now();
    for (long k = 0; k < n; ++k) {
        if (at_read && !r.read_waits) r.pace = pacer{r.now_ms, 0, true, false};
        r.read_waits = at_read;
        bool show = true;
        r.now_ms += pace(r.pace, r.now_ms, fps, show);
    }
}

// The frames of time since the last key, up to now; with `taken`, the part of a frame left over
// is carried to the next key's, so that the waits add up to the time that went by.
long frames_since_key(bool taken) {
    if (record.framing) return record.frames;
    const int fps_now = frames_per_s_now();
    const std::int64_t fps = fps_now > 0 ? fps_now : 70;
    // In thousandths of a frame.
    const std::int64_t time =
        static_cast<std::int64_t>(display_ms() - record.mark_ms) * fps + record.carried;
    const std::int64_t frames = time < 0 ? 0 : (time + 500) / 1000;
    if (taken) record.carried = time - frames * 1000;
    return record.frames + static_cast<long>(frames);
}

} // namespace

void recording_asked(pc::look_kind kind) {
    replay.asked = kind;
    record.framing = kind == pc::look_kind::frame;
    // The look of a pause after a frame of the script's wait was that frame's time.
    if (record.held_frame) record.mark_ms = display_ms();
    record.held_frame = false;
}

void recording_script_answered(bool frame) { record.held_frame = frame; }

void recording_look(pc::look_kind kind) {
    if (!record.on) return;
    // A look of the pause is the replay's only after a frame of a script's wait: the time a
    // pause held the page until a key is the key's wait, counted when the key comes.
    if (kind == pc::look_kind::frame || (kind == pc::look_kind::held && record.held_frame))
        replay_frames(replay, 1, false);
}

void recording_wait_frame() {
    if (record.on) replay_frames(replay, 1, true);
}

pc::key_answer recorded(const pc::key_answer& a) {
    if (!record.on || a.kind == pc::key_answer::none_will_come) return a;
    if (a.kind == pc::key_answer::none_now) {
        ++record.frames;
        if (replay.asked != pc::look_kind::read) replay.read_waits = false;
    } else {
        const long frames = frames_since_key(true);
        // The frames the key waited that no look of the page had: a replay waits them.
        replay_frames(replay, frames - record.frames, replay.asked == pc::look_kind::read);
        replay.read_waits = false;
        recording_key(frames, a.word, a.kind == pc::key_answer::pause);
        record.frames = 0;
    }
    record.mark_ms = display_ms();
    return a;
}

void recording_pass(int seed) {
    if (!record.on) return;
    // Each pass takes its seed where it begins, as it does unrecorded; the first is the run's.
    if (record.first_seed < 0)
        record.first_seed = seed;
    else if (seed != record.first_seed)
        recording_seed(seed);
}

void keep_keys() {
    record = key_record{};
    replay = replay_clock{};
    recording_start();
    record.on = true;
    record.mark_ms = display_ms();
}

std::uint64_t replay_ms() { return replay.now_ms; }

std::string kept_keys() {
    std::uint64_t end_ms = 0;
    return kept_run(end_ms);
}

std::string kept_run(std::uint64_t& end_ms) {
    const int seed = record.first_seed >= 0 ? record.first_seed : run_seed();
    // The frames since the last key, counted once for the script and for its replay's end.
    const long frames = frames_since_key(false);
    replay_clock r = replay;
    replay_frames(r, frames - record.frames, r.asked == pc::look_kind::read);
    end_ms = r.now_ms;
    // The words' language is the run's (main's choice, or the page's).
    const int language = current_language() >= 0 ? current_language() : program_language();
    return recording_script(seed, frames_per_s_now(), language_code(language), frames,
                            contrast_now());
}

} // namespace host
