// SPDX-License-Identifier: MIT
// The headless display: nothing is shown and no key is typed; its clock moves only when the core
// sleeps, so a paced run takes no real time and every run counts the same milliseconds.
#include "display/display.h"

namespace display {

namespace {

std::uint64_t clock_ms = 0;

std::uint64_t ticks_ms() { return clock_ms; }
void sleep_ms(std::uint32_t ms) { clock_ms += ms; }

} // namespace

const backend headless = {
    .open = nullptr,
    .close = nullptr,
    .present = nullptr,
    .pump = nullptr,
    .ticks_ms = ticks_ms,
    .sleep_ms = sleep_ms,
    .set_title = nullptr,
    .wake = nullptr,
    .types = false,
};

} // namespace display
