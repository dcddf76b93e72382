// SPDX-License-Identifier: MIT
#include "program/program.h"

#include "pc/clib.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "pc/keys.h"
#include "program/animation.h"
#include "render/render.h"
#include "settings/settings.h"
#include "shell/shell.h"
#include "state/state.h"

namespace {

// The highlighted item, 1 to 4; inside the key loop 5 means "an animation run has ended, rebuild
// the screen" and 6 means "quit".
int item = 1;
// The item highlighted before the last move; 0 means none. Never reset, so the first menu bar of
// a later pass repaints that cell plain before the labels are drawn.
int previtem = 0;

// One shell pass: a fresh screen with the menu, then its key loop until an animation run has
// ended (answers true) or "Kraj" is chosen (answers false).
bool shell_pass() {
    item = 1;
    grafika();
    okvir();
    pc::srand(pc::clock_seed());
    pc::settextstyle(pc::SMALL_FONT, pc::HORIZ_DIR, 4);
    menu1(item, previtem);
    for (;;) {
        do {
            inkey = static_cast<char>(scan());
        } while (inkey != pc::scan_left && inkey != pc::scan_right && inkey != pc::scan_enter);
        if (inkey == pc::scan_left && item > 1) {
            previtem = item;
            item = item - 1;
            menu1(item, previtem);
        }
        if (inkey == pc::scan_right && item < 4) {
            previtem = item;
            item = item + 1;
            menu1(item, previtem);
        }
        if (inkey == pc::scan_enter) {
            switch (item) {
                case 1:
                    desk();
                    break;
                case 2:
                    podesavanje();
                    break;
                case 3:
                    simulacija();
                    item = 5;
                    break;
                case 4:
                    item = 6;
                    break;
                default:
                    break;
            }
        }
        if (item == 5) return true;
        if (item == 6) return false;
    }
}

} // namespace

void reset_program() {
    reset_state();
    item = 1;
    previtem = 0;
    reset_page();
    reset_mark();
    reset_panel();
    pc::reset_keyboard();
}

void program_main() {
    derive_masa();
    while (shell_pass()) {
    }
    pc::closegraph();
}
