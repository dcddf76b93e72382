// SPDX-License-Identifier: MIT
#include "shell/shell.h"

#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "state/texts.h"

namespace {

constexpr int strip_top = 330;
constexpr int strip_bottom = 349;
constexpr int label_y = 333;

int cell_left(int item) { return 160 * (item - 1); }

void draw_label(int item) { pc::outtextxy(cell_left(item), label_y, texts().menu[item - 1]); }

// Cell k runs from 160 (k - 1) to 160 k: neighbours share their border column, and cell 4 ends
// one column beyond the screen, which the clipping cuts off.
void fill_cell(int item, int color) {
    pc::setfillstyle(pc::SOLID_FILL, color);
    pc::bar(cell_left(item), strip_top, 160 * item, strip_bottom);
}

void draw_labels() {
    for (int k = 1; k <= 4; ++k)
        draw_label(k);
}

} // namespace

void grafika() {
    int driver = pc::VGA;
    int mode = pc::VGAMED;
    pc::initgraph(&driver, &mode, ".");
    pc::setrgbpalette(2, 20, 40, 255);
    pc::setrgbpalette(3, 20, 55, 255);
}

void okvir() {
    pc::setcolor(9);
    pc::rectangle(0, 0, 639, 329);
    pc::setfillstyle(pc::SOLID_FILL, 7);
    pc::bar(0, strip_top, 639, strip_bottom);
}

void menu1(int item, int previtem) {
    // Page 1 always holds the strip as it stands during an animation run, with "Simulacija"
    // highlighted: the animation repaints only the inside of the frame on both pages.
    pc::setactivepage(1);
    okvir();
    pc::setcolor(4);
    draw_labels();
    fill_cell(3, 9);
    pc::setcolor(14);
    draw_label(3);
    pc::setactivepage(0);

    if (previtem != 0) {
        fill_cell(previtem, 7);
        pc::setcolor(4);
        draw_label(previtem);
    }
    pc::setcolor(4);
    draw_labels();
    fill_cell(item, 9);
    pc::setcolor(14);
    draw_label(item);
}

int scan() { return pc::bioskey(0) >> 8; }
