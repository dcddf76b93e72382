// SPDX-License-Identifier: MIT
// One frame of the animation on the hidden page, and the statistics panel.
#pragma once

struct molrec;

// One frame: shows the page drawn by the previous call, clears the other one inside the frame
// of the view area, sorts the table by depth and draws the first brmol molecules on it, far to
// near, then the panel while pr is 1. Leaves the viewport on the view area. Called by simulacija
// once per frame, after every molecule has moved.
void crtanje();
// Empty hook; crtanje calls it once per frame before the page switch.
void waitsync();
// Sorts the first brm records of molekul in place into ascending z (farthest first); records
// of equal depth keep their order. Called by crtanje before it draws.
void povelicini();
// The depth sort's comparison: 1 when a's z is greater than b's, else -1 (also when equal).
int poredi(const molrec* a, const molrec* b);
// The t key of the animation, read where d is: with a molecule marked, ends the marking and
// erases its path. Otherwise erases any path left behind and marks the drawn molecule that the
// last frame put nearest the middle of the view; from the next frame on crtanje draws its body
// in yellow and, after the balls and before the panel, the path of its centre over its last
// 1000 frames. Changes nothing of the simulation.
void toggle_mark();
// No molecule marked and no path: the animation loop, at the start of every run.
void reset_mark();
// The statistics panel in the lower left corner of the view area: computes Vsr, Ek and T from
// the first brmol records and draws them with their bars. Called by crtanje at the end of a
// frame while pr is 1, with the viewport on the view area.
void dijagram();

// The panel's three values for the first brmol records, computed as dijagram computes them,
// which writes them to Vsr, Ek and T: the mean speed, the mean kinetic energy and the
// temperature of the last record. Reads the table and the parameters and writes nothing.
struct panel_stats {
    double Vsr;
    double Ek;
    double T;
};
panel_stats panel_values();
// The mean kinetic energy as the panel shows it: times 10^23.
double shown_ek(double ek);

// The page the last frame was drawn on (0 or 1); 0 before the first frame.
int drawn_page();

// The scene's page and the panel's references back to their state at program start. Called by
// reset_program (program.h).
void reset_page();
void reset_panel();

// The three texts a value of the panel is shown with: its integer part and its first and second
// decimal, each cut, not rounded (4.2426 shows as 4 . 2 4). A value whose integer part needs
// more than `whole_digits` digits is shown in thousands, millions, ... with one decimal and the
// power of ten in the place of the second decimal (23908.4 with room for 3 digits: 23 . 9 e3),
// so that it keeps to its place on the panel; one too large for every power up to e24 shows as
// "*".
struct panel_number {
    char whole[12];
    char tenths[12];
    char hundredths[12];
};
panel_number number_texts(double value, int whole_digits);
