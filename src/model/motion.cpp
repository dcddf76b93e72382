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
