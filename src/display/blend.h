// SPDX-License-Identifier: MIT
// The spreading blend (spread.h): a pixel between two, `next` / 256 of the second and the rest of
// the first (0: the first alone), each 8-bit channel rounded to the nearest, a half up. Every
// drawing of the picture between whole-number sizes blends by it, in this one convention: the
// window's own path (scale.h, a pixel at a time and eight at a time), the page's drawing by the
// processor and its WebGL shader. tests/blend_cases.json is the table of cases each must pass.
#pragma once

#include <cstdint>

#include "pc/graphics.h"

namespace display {

inline constexpr unsigned blend_whole = 256; // `next` of the second pixel alone

// The four 8-bit channels of a and b, two at a time in 16-bit halves (255 x 256 + 128 fits).
constexpr pc::rgb blend(pc::rgb a, pc::rgb b, unsigned next) {
    constexpr pc::rgb even = 0x00FF00FFu, half = 0x00800080u;
    const unsigned keep = blend_whole - next;
    const pc::rgb low = (((a & even) * keep + (b & even) * next + half) >> 8) & even;
    const pc::rgb high = (((a >> 8) & even) * keep + ((b >> 8) & even) * next + half) & ~even;
    return low | high;
}

// out[i] = blend(a[i], b[i], next[i]) for i below n: eight at a time where the processor has AVX2
// (a pixel at a time with use_scaling), as the window's own path blends its rows.
void blend_pixels(const pc::rgb* a, const pc::rgb* b, const std::uint16_t* next, int n,
                  pc::rgb* out);

} // namespace display
