// SPDX-License-Identifier: MIT
#include "shell/shell.h"

#include "pc/graphics.h"
#include "pc/keys.h"
#include "state/state.h"
#include "state/texts.h"

void desk() {
    pc::setfillstyle(pc::SOLID_FILL, 7);
    pc::bar(175, 100, 490, 225);
    pc::setcolor(9);
    pc::rectangle(175, 100, 490, 225);
    pc::setfillstyle(pc::SOLID_FILL, 9);
    const screen_texts& t = texts();
    pc::outtextxy(245, 125, t.title);
    pc::outtextxy(225, 150, t.credits[0]);
    pc::outtextxy(300, 170, t.credits[1]);
    pc::bar(315, 190, 335, 203);
    pc::setcolor(14);
    pc::outtextxy(320, 192, t.ok);
    // Black, the colour of the empty view area behind the box.
    pc::setfillstyle(pc::SOLID_FILL, 0);
    // Only Enter closes the box, the main key or the keypad's, known by the scan code.
    do {
        inkey = static_cast<char>(scan());
    } while (inkey != pc::scan_enter);
    pc::bar(175, 100, 490, 225);
}
