// SPDX-License-Identifier: MIT
// The simulation model: injection, the motion step, the contact test and the collision response.
// All work on the globals of state/state.h and measure by the view volume of state/volume.h.
#pragma once

// Appends new molecules at index brm until brm reaches brmol. Called at the start of every
// animation run and by promenaxyz after an escape.
void rnd();

// The molecules' moves of one animation frame: for each row i below brmol - 1 the contact tests
// with every later partner, the collision response at each contact, then i's motion step; last
// the motion step of index brmol - 1.
void move_molecules();

// One motion step of molecule i; an escape removes it, moves the later records down and calls
// rnd. Called by the animation loop at the end of row i and by menjajbrz for both partners.
void promenaxyz(int i);

// 1 when molecules a and b lie at most 100 units apart (z difference times poz), else 0.
int provsud(int a, int b);

// The tests of the animation's row i from partner `from` on: the first j, from <= j < brmol,
// for which provsud(i, j) answers 1, or brmol when none does. The partners' coordinates are read
// from a copy, eight at a time, which copy_coordinates takes and promenaxyz keeps as it moves
// records.
int first_contact(int i, int from);
// The same answer from provsud itself, on the table; first_contact's way on processors without
// AVX.
int first_contact_plain(int i, int from);
// Copies the coordinates of records from .. to - 1 into the copy that first_contact reads. Called
// by the animation loop before the pair tests of every frame and by promenaxyz for what it moves.
void copy_coordinates(int from, int to);

// Collision response of the touching pair a < b: new, opposite velocities, then one step each.
void menjajbrz(int a, int b);
