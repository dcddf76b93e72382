// SPDX-License-Identifier: MIT
// The display's title: the program's name, "paused" while the keyboard stands still, and for a
// few seconds after F12 the screenshot's name.
#include <cstdint>
#include <string>

#include "display/display.h"
#include "private/runtime.h"

namespace host {

namespace {

constexpr std::uint64_t message_ms = 3000;

struct title_state {
    bool paused = false;
    std::string message;
    std::uint64_t message_until_ms = 0;
};
title_state title;

void show_title() {
    const display::backend* d = display_now();
    if (!d || !d->set_title) return;
    std::string text = title.paused ? "brownian - paused" : "brownian";
    if (!title.message.empty()) text += " - " + title.message;
    d->set_title(text.c_str());
}

} // namespace

void title_paused(bool on) {
    title.paused = on;
    show_title();
}

void title_says(const std::string& message) {
    title.message = message;
    title.message_until_ms = display_ms() + message_ms;
    show_title();
}

void age_title() {
    if (title.message.empty() || display_ms() < title.message_until_ms) return;
    title.message.clear();
    show_title();
}

int title_wait_ms(int wait_ms) {
    if (title.message.empty() || wait_ms == 0) return wait_ms;
    const std::uint64_t left = title.message_until_ms - display_ms();
    if (wait_ms < 0 || left < static_cast<std::uint64_t>(wait_ms)) return static_cast<int>(left);
    return wait_ms;
}

} // namespace host
