// SPDX-License-Identifier: MIT
#include "state/state.h"

namespace {
// The values every start of the program begins from.
constexpr std::int16_t start_brmol = 30;
constexpr std::int16_t start_xmax = 16000;
constexpr std::int16_t start_ymax = 8700;
constexpr std::int16_t start_zmax = 2500;
constexpr std::int16_t start_poz = 1;
constexpr std::int16_t start_pr = 1;
constexpr std::int16_t start_Mr = 16;
constexpr double start_brzmol = 30.0;
constexpr double start_Vsr = 2.0;
} // namespace

// The definitions here and reset_state() take their values from the same start_ constants, so
// changing a constant changes both. A new global needs a line in each.
std::int16_t brmol = start_brmol;
std::int16_t brm = 0;
std::int16_t xmax = start_xmax;
std::int16_t ymax = start_ymax;
std::int16_t zmax = start_zmax;
std::int16_t poz = start_poz;
std::int16_t pr = start_pr;
std::int16_t Mr = start_Mr;
double brzmol = start_brzmol;
double Vsr = start_Vsr;
double Ek = 0.0;
double T = 0.0;
double masa = 0.0;
char inkey = 0;
molrec molekul[table_size] = {};
int marked_molecule = -1;

// Mr = 16 gives 16 / 6.023e23, about 2.66e-23. Nothing recomputes masa when Mr is assigned, so
// each change of Mr needs this call after it.
void derive_masa() {
    const double avogadro = 1e23 * 6.023;
    masa = static_cast<double>(Mr) / avogadro;
}

void reset_state() {
    brmol = start_brmol;
    brm = 0;
    xmax = start_xmax;
    ymax = start_ymax;
    zmax = start_zmax;
    poz = start_poz;
    pr = start_pr;
    Mr = start_Mr;
    brzmol = start_brzmol;
    Vsr = start_Vsr;
    Ek = 0.0;
    T = 0.0;
    // Zero, not the mass for start_Mr: call derive_masa() afterwards before using masa.
    masa = 0.0;
    inkey = 0;
    // Clears all table_size records, including those past brm.
    for (molrec& m : molekul)
        m = molrec{};
    marked_molecule = -1;
}
