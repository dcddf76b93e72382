// SPDX-License-Identifier: MIT
#include "state/volume.h"

#include "state/state.h"

// The near plane shows 640 x 350 units centred in the box.
int kx() { return xmax / 2 - 320; }
int ky() { return ymax / 2 - 175; }

double xlo(double z) { return (kx() * z) / zmax; }
double xhi(double z) { return xmax - xlo(z); }
double ylo(double z) { return (ky() * z) / zmax; }
double yhi(double z) { return ymax - ylo(z); }

int provera(double x, double y, double z) {
    // The four side faces are widened by 50 units (a ball's radius on the near plane); depth has
    // no margin. Points on a widened face count as inside.
    if (x < xlo(z) - 50.0) return 1;
    if (x > xhi(z) + 50.0) return 1;
    if (y < ylo(z) - 50.0) return 1;
    if (y > yhi(z) + 50.0) return 1;
    if (z < 0.0) return 1;
    if (z > zmax) return 1;
    return 0;
}
