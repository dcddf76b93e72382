// SPDX-License-Identifier: MIT
// The headless display: nothing is shown and no key is typed; its clock moves only when the core
// sleeps, so a paced run takes no real time and every run counts the same milliseconds. The
// template of a display: a state struct, the functions the display needs, its row.
#include <string>

#include "display/display.h"

namespace display {

namespace {

struct headless_state {
    std::uint64_t clock_ms = 0;
};
headless_state state;

bool wanted(const setup& asked) { return asked.headless; }
bool open(const setup&, std::string&) { return true; }
std::uint64_t ticks_ms() { return state.clock_ms; }
void sleep_ms(std::uint32_t ms) { state.clock_ms += ms; }

} // namespace

const backend headless = checked({
    .name = "headless",
    .wanted = wanted,
    .fails = "cannot run without a window",
    .instead = nullptr,
    .open = open,
    .close = nullptr,
    .present = nullptr,
    .pump = nullptr,
    .ticks_ms = ticks_ms,
    .sleep_ms = sleep_ms,
    .set_title = nullptr,
    .wake = nullptr,
    .types = false,
    .say = nullptr,
});

} // namespace display
