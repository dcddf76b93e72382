// One frame of the motion as the animation loop describes it, every pair tested through provsud
// alone and without drawing; the drawing's depth sort (ascending z, stable) is done here so that
// the order of the next frame is the same. The reference the model's long run and the animation's
// faster pair tests are held against.
#pragma once

#include <algorithm>

#include "model/model.h"
#include "state/state.h"

inline void reference_frame() {
    for (int i = 0; i < brmol - 1; ++i) {
        for (int j = i + 1; j < brmol; ++j)
            if (provsud(i, j) == 1) menjajbrz(i, j);
        promenaxyz(i);
    }
    promenaxyz(brmol - 1);
    std::stable_sort(molekul, molekul + brm,
                     [](const molrec& a, const molrec& b) { return a.z < b.z; });
}
