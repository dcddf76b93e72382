// SPDX-License-Identifier: MIT
#include "program/animation.h"

#include "model/model.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "pc/keys.h"
#include "render/render.h"
#include "state/state.h"

void simulacija() {
    // The table is never cleared: a run continues with the molecules of the last one.
    rnd();
    // A run begins with no molecule marked and no path.
    reset_mark();
    // The last code getch delivered; kept from frame to frame until the next one is read.
    int key = 0;
    for (;;) {
        move_molecules();
        crtanje();

        pc::regpack r;
        r.ax = 0x0100;
        pc::intr(0x16, &r);
        if (!(r.flags & pc::zero_flag)) key = pc::getch();
        // getch hands over a key without a character code as 0 and its scan code second, so F10
        // (68) counts as D, Ctrl+Right (116) as t and Shift+F1 (84) as T.
        if (key == pc::char_d || key == pc::char_D) {
            pr = static_cast<std::int16_t>(pr * -1);
            key = 0;
        }
        if (key == pc::char_t || key == pc::char_T) {
            toggle_mark();
            key = 0;
        }
        // Esc is tested last: the frame it is read in has been computed and drawn in full.
        if (key == pc::char_esc) {
            pc::setactivepage(0);
            pc::setvisualpage(0);
            return;
        }
    }
}
