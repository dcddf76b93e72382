// SPDX-License-Identifier: MIT
#include "state/state.h"

// Each global takes its start value from reset_state, the one place that names it: before main
// (below) and at every start of the program.
std::int16_t brmol;
std::int16_t brm;
std::int16_t xmax;
std::int16_t ymax;
std::int16_t zmax;
std::int16_t poz;
std::int16_t pr;
std::int16_t Mr;
double brzmol;
double Vsr;
double Ek;
double T;
double masa;
char inkey;
molrec molekul[table_size];
int marked_molecule;

// Mr = 16 gives 16 / 6.023e23, about 2.66e-23. Nothing recomputes masa when Mr is assigned, so
// each change of Mr needs this call after it.
void derive_masa() {
    const double avogadro = 1e23 * 6.023;
    masa = static_cast<double>(Mr) / avogadro;
}

void reset_state() {
    brmol = 30;
    brm = 0;
    xmax = 16000;
    ymax = 8700;
    zmax = 2500;
    poz = 1;
    pr = 1;
    Mr = 16;
    brzmol = 30.0;
    Vsr = 2.0;
    Ek = 0.0;
    T = 0.0;
    masa = 0.0;
    inkey = 0;
    for (molrec& m : molekul)
        m = molrec{};
    marked_molecule = -1;
}

namespace {
// The start values are there before main, for every room and suite that reads them.
const bool started = (reset_state(), true);
} // namespace
