// The simulation model: the view volume's edges, the outside test, injection, the motion step,
// the contact test and the collision response. All work on the globals of model/state.h.
#pragma once

// Edges of the visible window at depth z (model units). kx = xmax/2 - 320 and
// ky = ymax/2 - 175 are integer arithmetic; xlo(z) = kx*z/zmax, xhi(z) = xmax - xlo(z), and so on.
double xlo(double z);
double xhi(double z);
double ylo(double z);
double yhi(double z);

// 1 when (x, y, z) lies outside the visible volume widened by 50 units on its four side faces,
// else 0. Called by promenaxyz with a molecule's new position.
int provera(double x, double y, double z);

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
