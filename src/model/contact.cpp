#include "model/model.h"

#include <cmath>

#include "model/state.h"

int provsud(int a, int b) {
    const molrec& p = molekul[a];
    const molrec& r = molekul[b];
    const double d =
        std::pow(p.x - r.x, 2.0) + std::pow(p.y - r.y, 2.0) + std::pow((p.z - r.z) * poz, 2.0);
    // Centres at most 100 units apart touch; squared distances, no square root.
    return d <= std::pow(100.0, 2.0) ? 1 : 0;
}
