// SPDX-License-Identifier: MIT
// The display table: the window unless --headless asks for none, natively; the page in the web
// build.
#include "display/display.h"

namespace display {

namespace {

#if defined(__EMSCRIPTEN__)
constexpr const backend* table[] = {&web};
#else
constexpr const backend* table[] = {&window, &headless};
#endif

} // namespace

std::span<const backend* const> displays() { return table; }

const backend& choose(const setup& asked) {
    for (const backend* d : table)
        if (d->wanted(asked)) return *d;
    return *table[0];
}

} // namespace display
