// SPDX-License-Identifier: MIT
#include "model/model.h"

#include <cmath>

#include "pc/clib.h"
#include "state/state.h"
#include "state/volume.h"

namespace {

// A draw as a fraction 0 <= f < 1 (a draw of 32767 gives 0).
double random_fraction() { return (pc::rand() % 32767) / 32767.0; }
// A draw as a coin: heads on an odd draw.
bool coin_toss() { return pc::rand() % 2 == 1; }
// A draw as a depth step, 4..100: the face is n mod 5 and the depth 25 n.
int random_depth() { return pc::rand() % 97 + 4; }

// The third component that makes the squared length 2. In narrow boxes the replaced vz can
// push the other two past 2; the component is then 0, which leaves the length nearest to it.
double root_or_zero(double s) { return s < 0.0 ? 0.0 : std::sqrt(s); }

// Below the bottom face. The spread, from xlo - 50 to 2 xlo - 50, is this face's own band: at
// great depths it reaches past the right face and the molecule leaves at its first step.
void enter_bottom(molrec& m, int n, int kx, int ky, int q) {
    m.z = 25 * n;
    const double f = random_fraction();
    m.x = f * kx * m.z / zmax + (kx * m.z / zmax - 50);
    m.y = (ymax - ky * m.z / zmax) + 50;
    m.vy = -random_fraction();
    m.vz = -random_fraction();
    // The coin is drawn in every box; with kx = 0 the factor has no value and vz keeps its draw.
    const bool heads = coin_toss();
    if (heads && kx != 0) m.vz = q * (-m.vy) * m.vz;
    m.vx = root_or_zero((2 - m.vy * m.vy) - m.vz * m.vz);
    if (coin_toss()) m.vx = -m.vx;
}

// Right of the right face.
void enter_right(molrec& m, int n, int kx, int ky, int q) {
    m.z = 25 * n;
    m.x = (xmax - kx * m.z / zmax) + 50;
    const double f = random_fraction();
    m.y = f * (ymax - 2 * ky * m.z / zmax) + (ky * m.z / zmax - 50);
    m.vx = -random_fraction();
    m.vz = -random_fraction();
    const bool heads = coin_toss();
    if (heads && kx != 0) m.vz = q * (-m.vx) * m.vz;
    m.vy = root_or_zero((2 - m.vx * m.vx) - m.vz * m.vz);
    if (coin_toss()) m.vy = -m.vy;
}

// Above the top face. The replacement of vz divides by kx as a real quotient.
void enter_top(molrec& m, int n, int kx, int ky) {
    m.z = 25 * n;
    const double f = random_fraction();
    m.x = f * (xmax - 2 * kx * m.z / zmax) + (kx * m.z / zmax - 50);
    m.y = ky * m.z / zmax - 50;
    m.vx = random_fraction();
    m.vz = -random_fraction();
    const bool heads = coin_toss();
    if (heads && kx != 0) m.vz = ((-m.vx) * zmax / kx) * m.vz;
    if (coin_toss()) m.vx = -m.vx;
    // vy points down into the box and is never negated.
    m.vy = root_or_zero((2 - m.vz * m.vz) - m.vx * m.vx);
}

// Left of the left face.
void enter_left(molrec& m, int n, int kx, int ky) {
    m.z = 25 * n;
    m.x = kx * m.z / zmax - 50;
    const double f = random_fraction();
    m.y = f * (ymax - 2 * ky * m.z / zmax) + (ky * m.z / zmax - 50);
    m.vx = random_fraction();
    m.vz = -random_fraction();
    const bool heads = coin_toss();
    if (heads && kx != 0) m.vz = ((-m.vx) * zmax / kx) * m.vz;
    m.vy = root_or_zero((2 - m.vz * m.vz) - m.vx * m.vx);
    if (coin_toss()) m.vy = -m.vy;
}

// On the far plane, anywhere on the back face of the box.
void enter_back(molrec& m) {
    m.z = 0;
    m.x = random_fraction() * xmax;
    m.y = random_fraction() * ymax;
    m.vz = random_fraction();
    m.vy = random_fraction();
    if (coin_toss()) m.vy = -m.vy;
    m.vx = root_or_zero((2 - m.vz * m.vz) - m.vy * m.vy);
    if (coin_toss()) m.vx = -m.vx;
}

} // namespace

void rnd() {
    // The box stays the same while molecules come in.
    const int inset_x = kx();
    const int inset_y = ky();
    // An integer quotient, 0 with the default box; unused when kx is 0.
    const int q = inset_x != 0 ? zmax / inset_x : 0;

    if (brm == 0) {
        // The very first molecule enters below the bottom face and is live without a test.
        enter_bottom(molekul[0], random_depth(), inset_x, inset_y, q);
        brm = 1;
    }
    while (brmol > brm) {
        const int n = random_depth();
        molrec& m = molekul[brm];
        switch (n % 5) {
            case 0:
                enter_bottom(m, n, inset_x, inset_y, q);
                break;
            case 1:
                enter_right(m, n, inset_x, inset_y, q);
                break;
            case 2:
                enter_top(m, n, inset_x, inset_y);
                break;
            case 3:
                enter_left(m, n, inset_x, inset_y);
                break;
            default:
                enter_back(m);
                break;
        }
        // Kept as soon as one live molecule does not touch it.
        for (int j = 0; j < brm; ++j) {
            if (provsud(brm, j) == 0) {
                ++brm;
                break;
            }
        }
    }
}
