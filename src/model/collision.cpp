// SPDX-License-Identifier: MIT
#include "model/model.h"

#include <cmath>

#include "state/state.h"

namespace {

// Angle of the new velocity from the ratio of two differences p over r: p's magnitude itself
// when p is negative (no division), else p over r's magnitude, 1e-07 keeping the divisor above
// zero. 3.1415 is the program's own value of pi.
double angle_of(double p, double r) {
    double t = 0.0;
    if (p < 0.0) {
        t = -1.0 * p;
    } else {
        const double d = r < 0.0 ? -1.0 * r : r + 1e-07;
        t = p / d;
    }
    return 3.1415 - 2.0 * std::atan(t);
}

// The pair's share of one axis: half the summed components, but the whole sum, negated, when
// it is negative; never below zero.
double axis_share(double s) { return s < 0.0 ? s * (-1.0) : s / 2.0; }

// a's component is w when a's coordinate is not below b's, -w otherwise; b's the opposite.
void separate(double d, double w, double& va, double& vb) {
    if (d < 0.0) {
        va = -1.0 * w;
        vb = w;
    } else {
        va = w;
        vb = -1.0 * w;
    }
}

} // namespace

void menjajbrz(int a, int b) {
    molrec& p = molekul[a];
    molrec& r = molekul[b];
    const double dx = p.x - r.x;
    const double dy = p.y - r.y;
    const double dz = (p.z - r.z) * poz;

    const double phi1 = angle_of(dy, dx);
    const double mx = axis_share(p.vx + r.vx);
    const double my = axis_share(p.vy + r.vy);
    const double mz = axis_share(p.vz + r.vz);
    double wx = std::sin(phi1) * mx;
    double wy = std::cos(phi1) * mx;
    const double phi2 = angle_of(dx, dz);
    wx = std::cos(phi2) * mz + wx;
    const double phi3 = angle_of(dz, dy);
    wy = std::sin(phi3) * my + wy;
    const double wz = std::cos(phi3) * mz;

    separate(dx, wx, p.vx, r.vx);
    separate(dy, wy, p.vy, r.vy);
    separate(dz, wz, p.vz, r.vz);

    // An escape in the first step moves the later records down, so the second step then moves
    // the molecule that was above b.
    promenaxyz(a);
    promenaxyz(b);
}
