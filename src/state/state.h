// SPDX-License-Identifier: MIT
// The state every room shares: the parameters the settings dialog changes, the values derived
// from them, the panel's results, the last key of the menus and the molecule table. Each lives
// from program start to end; every room reads and writes them directly.
#pragma once

#include <cstdint>

// One molecule: position and velocity in model units. x grows to the right, y downwards, z is
// the depth (0 the far plane, zmax the near plane). A step moves it by its velocity times brzmol
// (times poz along z).
struct molrec {
    double x;
    double y;
    double z;
    double vx;
    double vy;
    double vz;
};

inline constexpr int table_size = 100;

extern std::int16_t brmol; // molecules wanted, 2..100
extern std::int16_t brm;   // live records at the front of molekul, 0..100
extern std::int16_t xmax;  // box width, 641..32500
extern std::int16_t ymax;  // box height, 351..32500
extern std::int16_t zmax;  // box depth, 2500; never changed
extern std::int16_t poz;   // depth scale factor: entered depth div zmax
extern std::int16_t pr;    // statistics panel: 1 shown, -1 hidden
extern std::int16_t Mr;    // relative molecular mass, 1..10000
extern double brzmol;      // speed factor, model units per step for a unit velocity, 1..100
extern double Vsr;         // mean speed on the panel
extern double Ek;          // mean kinetic energy on the panel
extern double T;           // temperature on the panel
extern double masa;        // mass of one molecule, from Mr
extern char inkey;         // scan code of the last key read by the menus
extern molrec molekul[table_size];
// The molecule the user follows (key t in the animation): its index in molekul, kept on it
// through the depth sort and the shifts of the table when others leave; -1 when none is marked,
// also after it has left the view itself. Reading it changes nothing of the simulation.
extern int marked_molecule;

// masa = Mr / (10^23 * 6.023), in that order; at program start and whenever Mr changes.
void derive_masa();
// Every global back to its value at program start. Called by reset_program (program.h) and by
// the suites of the rooms below the program.
void reset_state();
