// SPDX-License-Identifier: MIT
// The view volume: the part of the box the screen shows, a frustum from the whole far face
// (z = 0) to a 640 x 350 window centred on the near face (z = zmax). Every room measures by it.
#pragma once

// The view window's inset on the near plane: kx = xmax/2 - 320 and ky = ymax/2 - 175, integer
// arithmetic, from the current box at every call.
int kx();
int ky();

// Edges of the visible window at depth z (model units): xlo(z) = kx*z/zmax, xhi(z) = xmax -
// xlo(z), and so on.
double xlo(double z);
double xhi(double z);
double ylo(double z);
double yhi(double z);

// 1 when (x, y, z) lies outside the visible volume widened by 50 units on its four side faces,
// else 0. Called by promenaxyz with a molecule's new position.
int provera(double x, double y, double z);
