// SPDX-License-Identifier: MIT
// What each page says: the texts drawn on it, kept beside its pixels so that the screen can be
// read out as well as seen. A text is kept from the moment it is drawn until the page loses it:
// initgraph, a fill that covers its ink wholly (a bar, a console cell), or the same text drawn
// again in the same place, which takes its place. A text covered only in part stays, since part
// of it can still be read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

struct shown_text {
    std::string text; // as the program drew it, spaces included
    // Its ink on the screen, clipped to where drawing lands; inclusive, screen coordinates.
    int left = 0, top = 0, right = 0, bottom = 0;
    int color = 0;        // the colour of its ink
    int under = 0;        // the colour it was drawn on: the one most of its box had before
    bool console = false; // one console character (8 x 14 cell) rather than stroked text
};

// Whether the pages keep their texts: off until the host, at start, asks for them (a reader of
// the screen's text is there), so that drawing costs nothing more without one.
void keep_texts(bool on);

// The texts of page 0 or 1, in the order they were drawn. Read by the host after any drawing.
const std::vector<shown_text>& page_texts(int page);
// Counts every change of either page's texts, so that a reader can tell nothing has changed.
std::uint64_t texts_changes();

} // namespace pc
