// SPDX-License-Identifier: MIT
#include "display/scale.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "display/blend.h"
#include "display/spread.h"
#include "display/view.h"

namespace display {

namespace {

using pc::rgb;
using pc::screen_h;
using pc::screen_w;

constexpr int picture_w = 640;
constexpr int picture_h = 480;

scaling most_used = scaling::fastest;

// One direction's tables from the picture's rule (spread.h): output pixel i shows source pixel
// `from`, mixed with the next by `next` / 256.
void tables(const std::vector<sample>& spread_out, int source, std::vector<std::uint16_t>& a,
            std::vector<std::uint16_t>& b, std::vector<std::uint16_t>& next) {
    a.assign(spread_out.size(), 0);
    b.assign(a.size(), 0);
    next.assign(a.size(), 0);
    for (std::size_t i = 0; i < spread_out.size(); ++i) {
        const sample& x = spread_out[i];
        a[i] = static_cast<std::uint16_t>(x.from);
        b[i] = static_cast<std::uint16_t>(x.next == 0 ? x.from : std::min(x.from + 1, source - 1));
        next[i] = static_cast<std::uint16_t>(x.next);
    }
}

// One page row at the view's width, a pixel at a time.
void line_plain(const scaler& s, const std::uint8_t* row, const rgb* palette, rgb* out) {
    const int w = s.shown.w;
    if (s.shown.exact()) {
        const int k = s.shown.whole;
        for (int x = 0; x < screen_w; ++x, out += k)
            std::fill_n(out, k, palette[row[x] & 15]);
        return;
    }
    for (int x = 0; x < w; ++x) {
        const auto at = static_cast<std::size_t>(x);
        const rgb first = palette[row[s.col_a[at]] & 15];
        out[x] = s.col_next[at] == 0 ? first
                                     : blend(first, palette[row[s.col_b[at]] & 15], s.col_next[at]);
    }
}

#if defined(__x86_64__)
// Sixteen indices looked up at once: each byte plane of the 16 pixel values is one register,
// and a byte shuffle looks all 16 up in it; the four results hold the 16 pixels in order.
struct planes {
    __m128i p[4];
};

__attribute__((target("ssse3"))) planes planes_of(const rgb* palette) {
    alignas(16) std::uint8_t bytes[4][16];
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 4; ++k)
            bytes[k][i] = static_cast<std::uint8_t>(palette[i] >> (8 * k));
    planes l;
    for (int k = 0; k < 4; ++k)
        l.p[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes[k]));
    return l;
}

// Sixteen indices of 0 to 15 looked up.
__attribute__((target("ssse3"))) inline void look_up(__m128i index, const planes& l,
                                                     __m128i out[4]) {
    const __m128i b0 = _mm_shuffle_epi8(l.p[0], index);
    const __m128i b1 = _mm_shuffle_epi8(l.p[1], index);
    const __m128i b2 = _mm_shuffle_epi8(l.p[2], index);
    const __m128i b3 = _mm_shuffle_epi8(l.p[3], index);
    const __m128i lo01 = _mm_unpacklo_epi8(b0, b1);
    const __m128i hi01 = _mm_unpackhi_epi8(b0, b1);
    const __m128i lo23 = _mm_unpacklo_epi8(b2, b3);
    const __m128i hi23 = _mm_unpackhi_epi8(b2, b3);
    out[0] = _mm_unpacklo_epi16(lo01, lo23);
    out[1] = _mm_unpackhi_epi16(lo01, lo23);
    out[2] = _mm_unpacklo_epi16(hi01, hi23);
    out[3] = _mm_unpackhi_epi16(hi01, hi23);
}

__attribute__((target("ssse3"))) inline void look_up_16(const std::uint8_t* row, const planes& l,
                                                        __m128i out[4]) {
    look_up(
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)), _mm_set1_epi8(15)), l,
        out);
}

static_assert(screen_w % 32 == 0);

// Thirty-two indices of 0 to 15 looked up, the first 16 in the low half of `index`: the same
// shuffles on both halves, the pixels then put back in order (out[0] the first eight).
__attribute__((target("avx2"))) inline void look_up_32(__m256i index, const planes& l,
                                                       __m256i out[4]) {
    __m256i b[4];
    for (int k = 0; k < 4; ++k)
        b[k] = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(l.p[k]), index);
    const __m256i lo01 = _mm256_unpacklo_epi8(b[0], b[1]);
    const __m256i hi01 = _mm256_unpackhi_epi8(b[0], b[1]);
    const __m256i lo23 = _mm256_unpacklo_epi8(b[2], b[3]);
    const __m256i hi23 = _mm256_unpackhi_epi8(b[2], b[3]);
    // Each half now holds its pixels 0-3, 4-7, 8-11 and 12-15 in these four.
    const __m256i q0 = _mm256_unpacklo_epi16(lo01, lo23);
    const __m256i q1 = _mm256_unpackhi_epi16(lo01, lo23);
    const __m256i q2 = _mm256_unpacklo_epi16(hi01, hi23);
    const __m256i q3 = _mm256_unpackhi_epi16(hi01, hi23);
    out[0] = _mm256_permute2x128_si256(q0, q1, 0x20);
    out[1] = _mm256_permute2x128_si256(q2, q3, 0x20);
    out[2] = _mm256_permute2x128_si256(q0, q1, 0x31);
    out[3] = _mm256_permute2x128_si256(q2, q3, 0x31);
}

// A page row at 1 or 2 times its width, 32 pixels a step.
__attribute__((target("avx2"))) void line_avx2_1_2(const std::uint8_t* row, const planes& l,
                                                   int whole, rgb* out) {
    __m256i px[4];
    auto* o = reinterpret_cast<__m256i*>(out);
    const __m256i low = _mm256_set1_epi8(15);
    for (int x = 0; x < screen_w; x += 32) {
        look_up_32(
            _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x)), low), l,
            px);
        if (whole == 1) {
            for (int k = 0; k < 4; ++k)
                _mm256_storeu_si256(o++, px[k]);
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            const __m256i lo = _mm256_unpacklo_epi32(px[k], px[k]);
            const __m256i hi = _mm256_unpackhi_epi32(px[k], px[k]);
            _mm256_storeu_si256(o++, _mm256_permute2x128_si256(lo, hi, 0x20));
            _mm256_storeu_si256(o++, _mm256_permute2x128_si256(lo, hi, 0x31));
        }
    }
}

// A page row at 1 or 2 times its width, 16 pixels a step.
__attribute__((target("ssse3"))) void line_ssse3(const std::uint8_t* row, const planes& l,
                                                 int whole, rgb* out) {
    __m128i px[4];
    auto* o = reinterpret_cast<__m128i*>(out);
    for (int x = 0; x < screen_w; x += 16) {
        look_up_16(row + x, l, px);
        if (whole == 1) {
            for (int k = 0; k < 4; ++k)
                _mm_storeu_si128(o++, px[k]);
        } else {
            for (int k = 0; k < 4; ++k) {
                _mm_storeu_si128(o++, _mm_unpacklo_epi32(px[k], px[k]));
                _mm_storeu_si128(o++, _mm_unpackhi_epi32(px[k], px[k]));
            }
        }
    }
}

// A page row at 3 or more times its width: each run of 8 pixels spread over 8 x whole by
// permutations of one register (3 times), or each pixel stored as whole copies of itself.
__attribute__((target("avx2"))) void line_avx2(const std::uint8_t* row, const planes& l, int whole,
                                               rgb* out) {
    __m128i px[4];
    const __m256i spread[3] = {_mm256_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2),
                               _mm256_setr_epi32(2, 3, 3, 3, 4, 4, 4, 5),
                               _mm256_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7)};
    for (int x = 0; x < screen_w; x += 16) {
        look_up_16(row + x, l, px);
        for (int half = 0; half < 2; ++half) {
            const __m256i eight = _mm256_set_m128i(px[2 * half + 1], px[2 * half]);
            if (whole == 3) {
                for (int k = 0; k < 3; ++k, out += 8)
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                                        _mm256_permutevar8x32_epi32(eight, spread[k]));
                continue;
            }
            alignas(32) rgb values[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(values), eight);
            for (const rgb v : values) {
                const __m256i same = _mm256_set1_epi32(static_cast<int>(v));
                int n = 0;
                for (; n + 8 <= whole; n += 8)
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n), same);
                for (; n < whole; ++n)
                    out[n] = v;
                out += whole;
            }
        }
    }
}
// A page row's palette indices, their low 4 bits, and 16 zeros after them: room for the
// shuffles that start near its end and for each pixel's comparison with its right neighbour.
struct row_indices {
    alignas(16) std::uint8_t at[screen_w + 16];
};

__attribute__((target("ssse3"))) void low_bits(const std::uint8_t* row, row_indices& r) {
    const __m128i low = _mm_set1_epi8(15);
    for (int x = 0; x < screen_w; x += 16)
        _mm_store_si128(
            reinterpret_cast<__m128i*>(r.at + x),
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), low));
    _mm_store_si128(reinterpret_cast<__m128i*>(r.at + screen_w), _mm_setzero_si128());
}

// A page row at the view's width between whole sizes (at least the page's width): each run of 16
// view columns its page indices shuffled out of 16 and looked up, the blended columns showing
// their first pixel; then each blended column between two pixels of different colours blended.
// Most neighbours are the same colour (the black around the balls), so few blends are made.
// Runs of 16 view columns from `chunk` on, two at a time (AVX2).
__attribute__((target("avx2"))) std::size_t chunks_avx2(const scaler& s, const row_indices& r,
                                                        const planes& l, rgb* out) {
    __m256i px[4];
    std::size_t c = 0;
    for (; c + 2 <= s.chunk_from.size(); c += 2) {
        const __m256i from = _mm256_inserti128_si256(
            _mm256_castsi128_si256(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.at + s.chunk_from[c]))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.at + s.chunk_from[c + 1])), 1);
        look_up_32(_mm256_shuffle_epi8(from, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                                 s.chunk_pick.data() + 16 * c))),
                   l, px);
        for (int k = 0; k < 4; ++k)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16 * c + 8 * k), px[k]);
    }
    return c;
}

__attribute__((target("ssse3"))) void line_shuffled(const scaler& s, const std::uint8_t* row,
                                                    const planes& l, const rgb* palette, bool avx2,
                                                    rgb* out) {
    row_indices r;
    low_bits(row, r);
    __m128i px[4];
    for (std::size_t c = avx2 ? chunks_avx2(s, r, l, out) : 0; c < s.chunk_from.size(); ++c) {
        look_up(
            _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.at + s.chunk_from[c])),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.chunk_pick.data() + 16 * c))),
            l, px);
        for (int k = 0; k < 4; ++k)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * c + 4 * k), px[k]);
    }
    for (int word = 0; word < screen_w / 64; ++word) {
        std::uint64_t differs = 0;
        for (int k = 0; k < 4; ++k) {
            const std::uint8_t* at = r.at + 64 * word + 16 * k;
            const __m128i same =
                _mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(at)),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1)));
            differs |= static_cast<std::uint64_t>(~_mm_movemask_epi8(same) & 0xFFFF) << (16 * k);
        }
        for (std::uint64_t m = differs & s.blend_after[word]; m != 0; m &= m - 1) {
            const auto i = static_cast<std::size_t>(64 * word + __builtin_ctzll(m));
            out[s.blend_col[i]] = blend(palette[r.at[i]], palette[r.at[i + 1]], s.blend_next[i]);
        }
    }
}

// Two 8-bit channels of each of eight pixel pairs (bits 0-7 and 16-23) mixed by their weights,
// in 16-bit halves.
__attribute__((target("avx2"))) inline __m256i mix_8(__m256i a, __m256i b, __m256i keep,
                                                     __m256i next) {
    const __m256i even_mask = _mm256_set1_epi32(0x00FF00FF);
    const __m256i half = _mm256_set1_epi32(0x00800080); // rounded to the nearest
    return _mm256_add_epi32(
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_and_si256(a, even_mask), keep),
                         _mm256_mullo_epi32(_mm256_and_si256(b, even_mask), next)),
        half);
}

// next / 256 of y and the rest of x, eight pixels at a time, as blend does it (blend.h).
__attribute__((target("avx2"))) inline __m256i blend_8(__m256i x, __m256i y, __m256i next) {
    const __m256i even_mask = _mm256_set1_epi32(0x00FF00FF);
    const __m256i keep = _mm256_sub_epi32(_mm256_set1_epi32(blend_whole), next);
    const __m256i even = _mm256_and_si256(_mm256_srli_epi32(mix_8(x, y, keep, next), 8), even_mask);
    const __m256i odd =
        _mm256_and_si256(mix_8(_mm256_srli_epi32(x, 8), _mm256_srli_epi32(y, 8), keep, next),
                         _mm256_set1_epi32(static_cast<int>(0xFF00FF00u)));
    return _mm256_or_si256(even, odd);
}

// Eight entries of a table from x on, widened for a gather.
__attribute__((target("avx2"))) inline __m256i eight_of(const std::vector<std::uint16_t>& t,
                                                        int x) {
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + x)));
}

// A page row already through the palette (`from`, screen_w pixels) at a width between whole
// numbers: each output pixel its two columns by the second's weight, eight at a time.
__attribute__((target("avx2"))) void line_blended_avx2(const scaler& s, const rgb* from, rgb* out) {
    const int w = s.shown.w;
    const auto* base = reinterpret_cast<const int*>(from);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i first = _mm256_i32gather_epi32(base, eight_of(s.col_a, x), 4);
        const __m256i second = _mm256_i32gather_epi32(base, eight_of(s.col_b, x), 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            blend_8(first, second, eight_of(s.col_next, x)));
    }
    for (; x < w; ++x) {
        const auto at = static_cast<std::size_t>(x);
        out[x] = blend(from[s.col_a[at]], from[s.col_b[at]], s.col_next[at]);
    }
}

// Pixel pairs by their weights, eight at a time.
__attribute__((target("avx2"))) void
pixels_blended_avx2(const rgb* a, const rgb* b, const std::uint16_t* next, int n, rgb* out) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i weights =
            _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(next + i)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            blend_8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i)),
                                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i)),
                                    weights));
    }
    for (; i < n; ++i)
        out[i] = blend(a[i], b[i], next[i]);
}

// A row between two lines, by the second's weight, eight pixels at a time; eight that are the
// same in both lines (most of the black around the balls) are copied.
__attribute__((target("avx2"))) void rows_blended_avx2(const rgb* first, const rgb* second,
                                                       unsigned next, int w, rgb* out) {
    const __m256i s8 = _mm256_set1_epi32(static_cast<int>(next));
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + x));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(second + x));
        const bool same = _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), same ? a : blend_8(a, b, s8));
    }
    for (; x < w; ++x)
        out[x] = blend(first[x], second[x], next);
}
#endif

// The view's rows from page rows: each row of one page row is made once and copied to the rows
// that repeat it; a row between two page rows is their blend by its weight.
struct row_maker {
    scaler& s;
    const std::uint8_t* page;
    const rgb* palette;
#if defined(__x86_64__)
    bool ssse3 = false, avx2 = false;
    planes l{};
#endif

    void line(int page_y, rgb* out) {
        const std::uint8_t* row = page + static_cast<std::size_t>(page_y) * screen_w;
#if defined(__x86_64__)
        if (s.shown.exact()) {
            const int k = s.shown.whole;
            if (avx2 && k <= 2) return line_avx2_1_2(row, l, k, out);
            if (ssse3 && k <= 2) return line_ssse3(row, l, k, out);
            if (avx2 && k >= 3) return line_avx2(row, l, k, out);
        } else if (ssse3 && s.shuffled) {
            return line_shuffled(s, row, l, palette, avx2, out);
        } else if (avx2) {
            line_ssse3(row, l, 1, s.page_line.data());
            return line_blended_avx2(s, s.page_line.data(), out);
        }
#endif
        line_plain(s, row, palette, out);
    }

    void blended(const rgb* first, const rgb* second, unsigned next, rgb* out) {
        const int w = s.shown.w;
#if defined(__x86_64__)
        if (avx2) return rows_blended_avx2(first, second, next, w, out);
#endif
        for (int x = 0; x < w; ++x)
            out[x] = blend(first[x], second[x], next);
    }

    // The page row as a line of the view, in one of the two kept lines. Rows are asked for top
    // to bottom, so the line of the lower page row is the one still needed.
    const rgb* kept(int page_y) {
        for (int n = 0; n < 2; ++n)
            if (s.line_row[n] == page_y) return s.line[n].data();
        const int n = s.line_row[0] <= s.line_row[1] ? 0 : 1;
        s.line_row[n] = page_y;
        line(page_y, s.line[n].data());
        return s.line[n].data();
    }
};

} // namespace

void use_scaling(scaling most) { most_used = most; }

void blend_pixels(const rgb* a, const rgb* b, const std::uint16_t* next, int n, rgb* out) {
#if defined(__x86_64__)
    static const bool have_avx2 = __builtin_cpu_supports("avx2");
    if (have_avx2 && most_used == scaling::fastest) return pixels_blended_avx2(a, b, next, n, out);
#endif
    for (int i = 0; i < n; ++i)
        out[i] = blend(a[i], b[i], next[i]);
}

void scaler_for(scaler& s, const view& v) {
    s.shown = v;
    tables(spread(picture_w, v.whole, v.w), picture_w, s.col_a, s.col_b, s.col_next);
    // Down the rows, the page stretched with hard pixels to the whole-number size's height is
    // what the rest is spread over.
    const int rows = picture_h * v.whole;
    tables(spread(rows, 1, v.h), rows, s.row_a, s.row_b, s.row_next);
    for (std::size_t y = 0; y < s.row_a.size(); ++y) {
        s.row_a[y] = static_cast<std::uint16_t>(page_row(s.row_a[y], rows));
        s.row_b[y] = static_cast<std::uint16_t>(page_row(s.row_b[y], rows));
        if (s.row_a[y] == s.row_b[y]) s.row_next[y] = 0;
    }
    // Each page column shown at least once: 16 view columns take at most 16 page columns.
    s.shuffled = v.w >= screen_w && !v.exact();
    s.chunk_from.clear();
    s.chunk_pick.clear();
    std::fill(std::begin(s.blend_after), std::end(s.blend_after), 0);
    s.blend_col.assign(screen_w, 0);
    s.blend_next.assign(screen_w, 0);
    if (s.shuffled) {
        const int last = v.w - 1;
        for (int from = 0; from < v.w; from += 16) {
            const int start = std::min<int>(s.col_a[static_cast<std::size_t>(from)], screen_w - 16);
            s.chunk_from.push_back(static_cast<std::uint16_t>(start));
            for (int k = 0; k < 16; ++k)
                s.chunk_pick.push_back(static_cast<std::uint8_t>(
                    s.col_a[static_cast<std::size_t>(std::min(from + k, last))] - start));
        }
        for (int x = 0; x < v.w; ++x) {
            const auto at = static_cast<std::size_t>(x);
            if (s.col_next[at] == 0) continue;
            const std::uint16_t i = s.col_a[at];
            s.blend_after[i / 64] |= std::uint64_t{1} << (i % 64);
            s.blend_col[i] = static_cast<std::uint16_t>(x);
            s.blend_next[i] = s.col_next[at];
        }
    }
    const std::size_t line_w =
        std::max<std::size_t>(static_cast<std::size_t>(v.w + 15) / 16 * 16, screen_w);
    for (int n = 0; n < 2; ++n) {
        s.line[n].assign(line_w, 0);
        s.line_row[n] = -1;
    }
    s.page_line.assign(screen_w, 0);
}

void scale_page(scaler& s, const std::uint8_t* page, const rgb* palette, rgb* out,
                std::ptrdiff_t pitch, const bool* changed, std::vector<band>& bands) {
    bands.clear();
    row_maker make{s, page, palette};
#if defined(__x86_64__)
    static const bool have_ssse3 = __builtin_cpu_supports("ssse3");
    static const bool have_avx2 = __builtin_cpu_supports("avx2");
    make.ssse3 = have_ssse3 && most_used != scaling::plain;
    make.avx2 = make.ssse3 && have_avx2 && most_used == scaling::fastest;
    if (make.ssse3) make.l = planes_of(palette);
#endif
    s.line_row[0] = s.line_row[1] = -1; // the page changed since they were made
    const bool exact = s.shown.exact();
    const std::size_t row_bytes = static_cast<std::size_t>(s.shown.w) * sizeof(rgb);
    const rgb* last = nullptr; // the row drawn above, when the row below repeats it
    int last_a = -1;
    for (int y = 0; y < s.shown.h; ++y) {
        const auto at = static_cast<std::size_t>(y);
        const int a = s.row_a[at];
        const int b = s.row_b[at];
        const unsigned next = s.row_next[at];
        rgb* row = out + static_cast<std::ptrdiff_t>(y) * pitch;
        if (changed && !changed[a] && !changed[b]) {
            last = nullptr;
            continue;
        }
        if (next == 0) {
            if (!exact) {
                // Kept, and copied from there while it is still in the cache: the rows blended
                // with it need it again.
                std::memcpy(row, make.kept(a), row_bytes);
            } else if (last && last_a == a) {
                std::memcpy(row, last, row_bytes);
            } else {
                make.line(a, row);
            }
            last = row;
            last_a = a;
        } else {
            make.blended(make.kept(a), make.kept(b), next, row);
            last = nullptr;
        }
        if (!bands.empty() && bands.back().first + bands.back().count == y)
            ++bands.back().count;
        else
            bands.push_back({y, 1});
    }
}

} // namespace display
