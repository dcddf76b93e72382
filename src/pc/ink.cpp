// SPDX-License-Identifier: MIT
// The texts each page holds, kept as the drawing operations draw and cover them.
#include "pc/ink.h"

#include <algorithm>
#include <array>

#include "pc/graphics.h"
#include "private/font.h"

namespace pc {

namespace {

std::array<std::vector<shown_text>, page_count> kept;
std::uint64_t changes = 0;
bool keeping = false;

bool inside(const shown_text& t, int left, int top, int right, int bottom) {
    return t.left >= left && t.right <= right && t.top >= top && t.bottom <= bottom;
}

} // namespace

void keep_texts(bool on) {
    keeping = on;
    forget_texts();
}

bool keeping_texts() { return keeping; }

const std::vector<shown_text>& page_texts(int page) { return kept[page & 1]; }

std::uint64_t texts_changes() { return changes; }

void forget_texts() {
    for (auto& page : kept)
        page.clear();
    ++changes;
}

void cover_texts(int page, int left, int top, int right, int bottom) {
    std::vector<shown_text>& v = kept[page & 1];
    if (v.empty()) return;
    const auto gone = std::remove_if(v.begin(), v.end(), [&](const shown_text& t) {
        return inside(t, left, top, right, bottom);
    });
    if (gone == v.end()) return;
    v.erase(gone, v.end());
    ++changes;
}

void note_text(int page, shown_text t) {
    std::vector<shown_text>& v = kept[page & 1];
    // The same text drawn again over itself in its colour stands on what it stood on: under its
    // box now is mostly its own ink where its glyphs fill the box ("1").
    for (const shown_text& old : v)
        if (old.console == t.console && old.text == t.text && old.left == t.left &&
            old.top == t.top && old.color == t.color)
            t.under = old.under;
    // Ink the colour of what it is drawn on cannot be seen: it only takes the place of what
    // it covers.
    if (t.color == t.under) {
        cover_texts(page, t.left, t.top, t.right, t.bottom);
        return;
    }
    std::erase_if(v, [&](const shown_text& old) {
        return old.console == t.console && old.text == t.text && old.left == t.left &&
               old.top == t.top;
    });
    v.push_back(std::move(t));
    ++changes;
}

} // namespace pc
