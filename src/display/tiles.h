// SPDX-License-Identifier: MIT
// What a frame changed, as boxes: the page in tiles of 16 x 16 pixels, the tiles of a band of 16
// rows that changed side by side one box (its rows only those that changed), a box over one
// below it of the same columns one box; and a box of the page as the pixels of a view that show
// it (view.h, spread.h), each of them a blend of two page pixels reaching one pixel further. The
// page in the browser redraws and puts only those.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "display/display.h"
#include "pc/graphics.h"

namespace display {

// Columns left to right and rows top to bottom, inclusive: of the page or of a view.
struct box {
    int left = 0, top = 0, right = -1, bottom = -1;
    constexpr bool empty() const { return right < left || bottom < top; }
    friend constexpr bool operator==(const box&, const box&) = default;
};

inline constexpr int tile_h = 16;

// Calls f(first, last) for each run of set bits of `bits`, lowest first.
template <typename F> void each_run(std::uint64_t bits, F f) {
    while (bits != 0) {
        const int first = __builtin_ctzll(bits);
        const std::uint64_t above = bits >> first;
        const int count = above == ~std::uint64_t{0} ? 64 - first : __builtin_ctzll(~above);
        f(first, first + count - 1);
        bits = first + count >= 64 ? 0 : bits & ~((std::uint64_t{1} << (first + count)) - 1);
    }
}

// The boxes of the tiles a frame changed, top to bottom (`changed` as the runtime found it).
inline void changed_boxes(const changed_rows& changed, std::vector<box>& out) {
    constexpr int w = changed_rows::group_w;
    out.clear();
    std::size_t above = 0; // the first box of the band above
    for (int top = changed.first / tile_h * tile_h; top <= changed.last; top += tile_h) {
        const int bottom = std::min(top + tile_h, pc::screen_h) - 1;
        std::uint64_t band = 0;
        for (int y = top; y <= bottom; ++y)
            band |= changed.row[y] ? changed.groups[y] : 0;
        const std::size_t this_band = out.size();
        each_run(band, [&](int first, int last) {
            // The rows of the band where these groups changed.
            const std::uint64_t run =
                ((std::uint64_t{2} << last) - 1) & ~((std::uint64_t{1} << first) - 1);
            box b{first * w, bottom, (last + 1) * w - 1, top};
            for (int y = top; y <= bottom; ++y)
                if (changed.row[y] && (changed.groups[y] & run) != 0) {
                    b.top = std::min(b.top, y);
                    b.bottom = y;
                }
            const auto same = std::find_if(
                out.begin() + static_cast<std::ptrdiff_t>(above),
                out.begin() + static_cast<std::ptrdiff_t>(this_band), [&](const box& a) {
                    return a.left == b.left && a.right == b.right && a.bottom + 1 == b.top;
                });
            if (same != out.begin() + static_cast<std::ptrdiff_t>(this_band))
                same->bottom = b.bottom;
            else
                out.push_back(b);
        });
        above = this_band;
    }
}

// For one direction of a view: each of its pixels shows page pixel a, blended with b where b
// differs. first_after[p] is the first view pixel that shows page pixel p or one after it,
// last_before[p] the last that shows p or one before it.
struct reach {
    std::vector<int> first_after, last_before;
};

// The reach of a view's pixels, from their page pixels a and b (b = a where one is shown), in
// order; `count` page pixels.
template <typename Tap> reach reach_of(const std::vector<Tap>& taps, int count) {
    reach r;
    const int n = static_cast<int>(taps.size());
    r.first_after.assign(static_cast<std::size_t>(count), n);
    r.last_before.assign(static_cast<std::size_t>(count), -1);
    // Both of a pixel's page pixels only go on from one view pixel to the next.
    int p = 0;
    for (int j = 0; j < n && p < count; ++j) {
        const Tap& t = taps[static_cast<std::size_t>(j)];
        for (const int last = std::max<int>(t.a, t.b); p <= last && p < count; ++p)
            r.first_after[static_cast<std::size_t>(p)] = j;
    }
    p = count - 1;
    for (int j = n - 1; j >= 0 && p >= 0; --j) {
        const Tap& t = taps[static_cast<std::size_t>(j)];
        for (const int first = std::min<int>(t.a, t.b); p >= first && p >= 0; --p)
            r.last_before[static_cast<std::size_t>(p)] = j;
    }
    return r;
}

// The columns of a view, first to last, that show any of the page's groups of columns first to
// last (changed_rows::group_w columns each), given the reach of its columns.
inline void view_columns_of(int first, int last, const reach& columns, int& from, int& to) {
    constexpr int w = changed_rows::group_w;
    from = columns.first_after[static_cast<std::size_t>(first * w)];
    to = columns.last_before[static_cast<std::size_t>(last * w + w - 1)];
}

// The pixels of a view that show any of page box `b`, given the reach of its columns and rows.
inline box view_box(const box& b, const reach& columns, const reach& rows) {
    return {columns.first_after[static_cast<std::size_t>(b.left)],
            rows.first_after[static_cast<std::size_t>(b.top)],
            columns.last_before[static_cast<std::size_t>(b.right)],
            rows.last_before[static_cast<std::size_t>(b.bottom)]};
}

} // namespace display
