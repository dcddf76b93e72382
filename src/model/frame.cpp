// SPDX-License-Identifier: MIT
#include "model/model.h"

#include "state/state.h"

void move_molecules() {
    // The pair tests read the coordinates from a copy, which promenaxyz keeps as it moves the
    // molecules.
    copy_coordinates(0, brm);
    // Both bounds come from brmol, not brm: after the top-up every index below brmol is live.
    for (int i = 0; i < brmol - 1; ++i) {
        // provsud(i, j) for j = i + 1, i + 2, ... below brmol, and menjajbrz(i, j) at every hit
        // before the next test, which sees the table as the response left it.
        for (int j = first_contact(i, i + 1); j < brmol; j = first_contact(i, j + 1))
            menjajbrz(i, j);
        promenaxyz(i);
    }
    // The last index has no row of its own.
    promenaxyz(brmol - 1);
}
