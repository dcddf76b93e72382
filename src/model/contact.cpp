// SPDX-License-Identifier: MIT
#include "model/model.h"

#include "state/state.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

int provsud(int a, int b) {
    const molrec& p = molekul[a];
    const molrec& r = molekul[b];
    const double dx = p.x - r.x;
    const double dy = p.y - r.y;
    const double dz = (p.z - r.z) * poz;
    // Centres at most 100 units apart touch; squared distances, no square root.
    const double d = dx * dx + dy * dy + dz * dz;
    return d <= 100.0 * 100.0 ? 1 : 0;
}

namespace {

// The coordinates of the live records, column by column, for a row's tests eight at a time;
// eight may start at the last record, so there is room for seven more.
struct columns {
    alignas(32) double x[table_size + 7];
    alignas(32) double y[table_size + 7];
    alignas(32) double z[table_size + 7];
};
columns coordinate_copy{};

#if defined(__x86_64__)
// Row i's molecule and provsud's factor and threshold, four lanes wide.
struct row_test {
    __m256d x, y, z, depth, reach;
};

// ((z_i - z_j) poz)^2 for the partners j .. j + 3.
__attribute__((target("avx"), always_inline)) inline __m256d depth_squares(const row_test& t,
                                                                           int j) {
    const __m256d dz =
        _mm256_mul_pd(_mm256_sub_pd(t.z, _mm256_loadu_pd(coordinate_copy.z + j)), t.depth);
    return _mm256_mul_pd(dz, dz);
}

// Bit k set when partner j + k touches: provsud's sum and comparison, the same operations in the
// same order (AVX has no fused multiply-add).
__attribute__((target("avx"), always_inline)) inline int touching(const row_test& t, int j,
                                                                  __m256d dz2) {
    const __m256d dx = _mm256_sub_pd(t.x, _mm256_loadu_pd(coordinate_copy.x + j));
    const __m256d dy = _mm256_sub_pd(t.y, _mm256_loadu_pd(coordinate_copy.y + j));
    const __m256d d =
        _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)), dz2);
    return _mm256_movemask_pd(_mm256_cmp_pd(d, t.reach, _CMP_LE_OQ));
}

__attribute__((target("avx"))) int first_contact_avx(int i, int from) {
    const molrec& p = molekul[i];
    const row_test t{_mm256_set1_pd(p.x), _mm256_set1_pd(p.y), _mm256_set1_pd(p.z),
                     _mm256_set1_pd(poz), _mm256_set1_pd(100.0 * 100.0)};
    for (int j = from; j < brmol; j += 8) {
        const __m256d near = depth_squares(t, j);
        const __m256d far = depth_squares(t, j + 4);
        // The sum is at least its last square, so a partner whose depth term alone is past the
        // threshold does not touch; the table is in depth order from the last frame, so most are.
        const __m256d apart = _mm256_and_pd(_mm256_cmp_pd(near, t.reach, _CMP_GT_OQ),
                                            _mm256_cmp_pd(far, t.reach, _CMP_GT_OQ));
        if (_mm256_movemask_pd(apart) == 15) continue;
        const int hits = touching(t, j, near) | touching(t, j + 4, far) << 4;
        if (hits != 0) {
            // Lanes from brmol on read whatever the columns hold there.
            const int j_hit = j + __builtin_ctz(static_cast<unsigned>(hits));
            return j_hit < brmol ? j_hit : brmol;
        }
    }
    return brmol;
}
#endif

} // namespace

void copy_coordinates(int from, int to) {
    for (int k = from; k < to; ++k) {
        coordinate_copy.x[k] = molekul[k].x;
        coordinate_copy.y[k] = molekul[k].y;
        coordinate_copy.z[k] = molekul[k].z;
    }
}

int first_contact_plain(int i, int from) {
    for (int j = from; j < brmol; ++j)
        if (provsud(i, j) == 1) return j;
    return brmol;
}

int first_contact(int i, int from) {
#if defined(__x86_64__)
    static const bool have_avx = __builtin_cpu_supports("avx");
    if (have_avx) return first_contact_avx(i, from);
#endif
    return first_contact_plain(i, from);
}
