// SPDX-License-Identifier: MIT
// The runtime's parts, private to src/host: runtime.cpp, the machine below the emulated PC and
// the display open now; shown.cpp, the one look at each frame and F12's screenshot of it;
// title.cpp, the display's title; recording.cpp, the keys kept for --save-keys and the page's
// "Save this run"; typed.h, the keys typed on the display until the keyboard takes them.
#pragma once

#include <cstdint>
#include <string>

#include "host/runtime.h"
#include "pc/machine.h"

namespace display {
struct backend;
}

namespace host {

// runtime.cpp. The display open now (null before the start and once the quit path has closed
// it), what the native program keeps of a run, the pace, and the seed of the run (--seed's or
// the key script's), taken from the clock now when the run has none, and its look.
const display::backend* display_now();
const records& records_kept();
int frames_per_s_now();
int run_seed();
// Whether the run shows the high-contrast look (pc/graphics.h).
bool contrast_now();

// shown.cpp. The start (F12's pictures raw or at 4:3); the picture shown brought up to date and
// handed on where it has changed, to the film always, to the display when it is to `show` it
// (the pace shows no frame it is late for); F12.
void pictures_start(bool raw_pictures);
void present_if_changed(bool show = true);
void save_screen();

// title.cpp. "paused" on the title or off; a message on it for a few seconds; a message whose
// time is up taken off; a wait of wait_ms (-1: no bound) cut to end when the message is to leave.
void title_paused(bool on);
void title_says(const std::string& message);
void age_title();
int title_wait_ms(int wait_ms);

// recording.cpp. The keyboard asks for a key for a look of this kind; the key script answered a
// look that does not wait with a frame of its wait (`frame`) or with something else; an answer
// of the runtime's, kept when keys are being kept.
void recording_asked(pc::look_kind kind);
void recording_script_answered(bool frame);
pc::key_answer recorded(const pc::key_answer& a);
// A look at the keyboard begins; a frame of a script's wait at a read begins: the replay's clock
// goes on where a replay has the same frame.
void recording_look(pc::look_kind kind);
void recording_wait_frame();
// A pass of the menu began with this seed (the low 16 bits the shell takes).
void recording_pass(int seed);

} // namespace host
