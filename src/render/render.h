// One frame of the animation on the hidden page, and the statistics panel.
#pragma once

struct molrec;

// Called by simulacija once per frame, after every molecule has moved.
void crtanje();
// Empty hook called once per frame before the page switch.
void waitsync();
// Sorts the first brm records of molekul into ascending z, in place.
void povelicini();
// 1 when a's z is greater than b's, else -1 (never 0).
int poredi(const molrec* a, const molrec* b);
// The statistics panel; called by crtanje at the end of a frame while pr is 1.
void dijagram();

// The page the last frame was drawn on (0 or 1); 0 before the first frame.
int drawn_page();
