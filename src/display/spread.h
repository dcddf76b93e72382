// SPDX-License-Identifier: MIT
// The remaining fraction, smoothed: after the whole-number enlargement (view.h), the columns (or
// rows) of the shown picture that are left over are spread evenly between the picture's pixels,
// each a blend of the two pixels beside it. So every pixel of the picture covers exactly
// `whole` hard screen pixels, with at most one blended pixel between it and the next: no stroke
// comes out a pixel wider than another, and edges stay crisp. The window and the page draw their
// picture by it.
#pragma once

#include <algorithm>
#include <vector>

namespace display {

// One column (or row) of the shown picture: the picture's pixel `from`, mixed with pixel
// from + 1 by next / 256 (0: `from` alone).
struct sample {
    int from = 0;
    int next = 0;
};

// The `shown` columns of a picture `count` pixels wide enlarged by `whole` (view.h) with hard
// pixels. Shown narrower than the picture, each column is the picture under its centre, mixed
// with the pixel beside it.
inline std::vector<sample> spread(int count, int whole, int shown) {
    count = std::max(count, 1);
    shown = std::max(shown, 1);
    std::vector<sample> out(static_cast<std::size_t>(shown));
    if (shown < count) {
        for (int j = 0; j < shown; ++j) {
            // The centre of column j in 256ths of a picture pixel, from the first pixel's centre.
            const long long at =
                (static_cast<long long>(2 * j + 1) * count * 256) / (2 * shown) - 128;
            const long long from = std::clamp<long long>(at / 256, 0, count - 1);
            out[static_cast<std::size_t>(j)] = {static_cast<int>(from),
                                                from + 1 < count ? static_cast<int>(at % 256) : 0};
        }
        return out;
    }
    // At a size that is not exactly `whole` times the picture, `whole` can be one short of what
    // this length alone allows (the other side set it): the hard pixels then take that one.
    const int hard = std::max(whole, shown / count);
    const int extra = shown - count * hard; // blended columns, fewer than count
    // The blends before pixel i: i's share of them, rounded, so that no pixel drifts more than
    // half a column from where it belongs; none before the first pixel or after the last.
    const auto blends_before = [&](long long i) {
        return (2 * i * extra + extra + count) / (2LL * count);
    };
    int j = 0;
    for (int i = 0; i < count; ++i) {
        for (int n = 0; n < hard; ++n)
            out[static_cast<std::size_t>(j++)] = {i, 0};
        const bool blend = blends_before(i + 1) > blends_before(i);
        if (!blend) continue;
        // The blend weighs the two pixels by where their border falls in this column, within a
        // quarter of the middle: never so near one that it reads as a hard pixel of it.
        const long long border_256 = (static_cast<long long>(i + 1) * shown * 256) / count;
        const long long left_256 = std::clamp<long long>(border_256 - 256LL * j, 64, 192);
        out[static_cast<std::size_t>(j++)] = {i, static_cast<int>(256 - left_256)};
    }
    return out;
}

} // namespace display
