#include "model/model.h"

#include "model/state.h"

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
