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
    record.framing = kind == pc::look_kind::frame;
    // The look of a pause after a frame of the script's wait was that frame's time.
    if (record.held_frame) record.mark_ms = display_ms();
    record.held_frame = false;
}

void recording_script_answered(bool frame) { record.held_frame = frame; }

pc::key_answer recorded(const pc::key_answer& a) {
    if (!record.on || a.kind == pc::key_answer::none_will_come) return a;
    if (a.kind == pc::key_answer::none_now) {
        ++record.frames;
    } else {
        recording_key(frames_since_key(true), a.word, a.kind == pc::key_answer::pause);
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
    recording_start();
    record.on = true;
    record.mark_ms = display_ms();
}

std::string kept_keys() {
    const int seed = record.first_seed >= 0 ? record.first_seed : run_seed();
    // The words' language is the run's (main's choice, or the page's).
    const int language = current_language() >= 0 ? current_language() : program_language();
    return recording_script(seed, frames_per_s_now(), language_code(language),
                            frames_since_key(false));
}

} // namespace host
