// SPDX-License-Identifier: MIT
#include "model/model.h"

#include "state/state.h"
#include "state/volume.h"

void promenaxyz(int i) {
    molrec& m = molekul[i];
    m.x = m.x + m.vx * brzmol;
    m.y = m.y + m.vy * brzmol;
    m.z = m.z + (m.vz * poz) * brzmol;
    if (provera(m.x, m.y, m.z) != 1) {
        copy_coordinates(i, i + 1);
        return;
    }

    // The molecule has left the view: the later records move down one place, keeping their
    // order, and a new molecule tops the table up again.
    for (int k = i; k <= brm - 2; ++k)
        molekul[k] = molekul[k + 1];
    --brm;
    // The marked molecule moves down with the others, or is gone when it is the one that left.
    if (marked_molecule == i)
        marked_molecule = -1;
    else if (marked_molecule > i)
        --marked_molecule;
    rnd();
    copy_coordinates(i, brm);
}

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
