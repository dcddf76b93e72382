// SPDX-License-Identifier: MIT
// A display of the table with no way to open. Built with WITH_OPEN it has one, and it builds;
// without, the display table's check refuses it at build time (the test
// display_table_refuses_a_display_without_open builds it and finds the refusal).
#include <cstdint>
#include <string>

#include "display/display.h"

namespace {

[[maybe_unused]] bool wanted(const display::setup&) { return true; }
[[maybe_unused]] bool open(const display::setup&, std::string&) { return true; }
std::uint64_t ticks_ms() { return 0; }
void sleep_ms(std::uint32_t) {}

const display::backend fixture = display::checked({
    .name = "fixture", .wanted = [](const display::setup&) { return true; },
    .fails = "cannot open the fixture", .instead = nullptr,
#if defined(WITH_OPEN)
    .open = open,
#else
    .open = nullptr,
#endif
    .close = nullptr, .present = nullptr, .pump = nullptr, .ticks_ms = ticks_ms,
    .sleep_ms = sleep_ms, .set_title = nullptr, .wake = nullptr, .types = false, .say = nullptr,
});

} // namespace

int main() { return fixture.open ? 0 : 1; }
