// The simulation model: injection, the motion step, the contact test and the collision response.
// All work on the globals of model/state.h and measure by the view volume of model/volume.h.
#pragma once

// Appends new molecules at index brm until brm reaches brmol. Called at the start of every
// animation run and by promenaxyz after an escape.
void rnd();

// One motion step of molecule i; an escape removes it, moves the later records down and calls
// rnd. Called by the animation loop at the end of row i and by menjajbrz for both partners.
void promenaxyz(int i);

// 1 when molecules a and b lie at most 100 units apart (z difference times poz), else 0.
int provsud(int a, int b);

// Collision response of the touching pair a < b: new, opposite velocities, then one step each.
void menjajbrz(int a, int b);
