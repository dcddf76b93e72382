// SPDX-License-Identifier: MIT
#include "settings/settings.h"

#include <cstring>

#include "pc/clib.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "pc/keys.h"
#include "shell/shell.h"
#include "state/state.h"
#include "state/texts.h"

namespace {

constexpr int row_count = 7;
constexpr int return_row = 6;

// The field and the "Los unos" box share one spot below the last row; the field's first digit
// cell (31, 19) begins at x = 240, ten pixels into the box.
constexpr int field_x1 = 230;
constexpr int field_y1 = 250;
constexpr int field_x2 = 290;
constexpr int field_y2 = 270;
constexpr int field_col = 31;
constexpr int field_row = 19;

// The values each row accepts, both ends included; the return row has no entry field: Enter
// closes the dialog.
struct range {
    std::uint16_t lo;
    std::uint16_t hi;
};

const range ranges[row_count] = {
    {2, 100}, {1, 100}, {641, 32500}, {351, 32500}, {200, 32500}, {1, 10000}, {0, 0},
};

int row_y(int r) { return 100 + 20 * r; }

// The title's place in its bar: the Serbian title's at x = 165, a title of another language
// shifted by half the difference of their widths, so that both stand alike in the bar.
int title_x(const char* title) {
    const int serbian_w = pc::textwidth(tr_in(program_language(), word::dialog_title));
    return 165 + (serbian_w - pc::textwidth(title)) / 2;
}

void fill_highlight(int r, int color) {
    pc::setfillstyle(pc::SOLID_FILL, color);
    pc::bar(260, row_y(r) - 1, 295, row_y(r) + 14);
}

// Depth shown on opening: zmax div poz. A depth below zmax leaves poz at 0, and then there is no
// quotient; the row shows 0, the depth factor the animation runs with.
int shown_depth() { return poz == 0 ? 0 : zmax / poz; }

void accept(int r, std::uint16_t v) {
    switch (r) {
        case 0:
            brmol = static_cast<std::int16_t>(v);
            break;
        case 1:
            brzmol = static_cast<double>(v);
            break;
        case 2:
            xmax = static_cast<std::int16_t>(v);
            break;
        case 3:
            ymax = static_cast<std::int16_t>(v);
            break;
        case 4:
            // The typed depth is kept only as a factor of zmax, truncated.
            poz = static_cast<std::int16_t>(v / static_cast<std::uint16_t>(zmax));
            break;
        case 5:
            Mr = static_cast<std::int16_t>(v);
            derive_masa();
            break;
        default:
            break;
    }
}

} // namespace

void podesavanje() {
    const screen_texts& t = texts();
    char values[row_count][8] = {};
    pc::itoa(brmol, values[0], 10);
    pc::itoa(static_cast<int>(brzmol), values[1], 10);
    pc::itoa(xmax, values[2], 10);
    pc::itoa(ymax, values[3], 10);
    pc::itoa(shown_depth(), values[4], 10);
    pc::itoa(Mr, values[5], 10);
    std::strcpy(values[6], t.return_value);

    pc::setfillstyle(pc::SOLID_FILL, 7);
    pc::setcolor(9);
    pc::bar(100, 50, 300, 280);
    pc::rectangle(100, 50, 300, 280);
    pc::setfillstyle(pc::SOLID_FILL, 14);
    pc::bar(120, 60, 280, 80);
    pc::rectangle(120, 60, 280, 80);
    pc::outtextxy(title_x(t.dialog_title), 64, t.dialog_title);
    for (int i = 0; i < row_count; ++i)
        pc::outtextxy(110, row_y(i), t.rows[i]);

    int r = 0;
    for (;;) {
        // The value texts are drawn over the old ones without erasing them first.
        pc::setcolor(9);
        for (int i = 0; i < row_count; ++i)
            pc::outtextxy(265, row_y(i), values[i]);
        fill_highlight(r, 9);
        pc::setcolor(14);
        pc::outtextxy(265, row_y(r), values[r]);

        inkey = static_cast<char>(scan());
        if (inkey == pc::scan_down && r < return_row) {
            fill_highlight(r, 7);
            r = r + 1;
        }
        if (inkey == pc::scan_up && r > 0) {
            fill_highlight(r, 7);
            r = r - 1;
        }
        if (inkey == pc::scan_enter && r < return_row) {
            const std::uint16_t v =
                editor(field_x1, field_y1, field_x2, field_y2, field_col, field_row);
            if (v >= ranges[r].lo && v <= ranges[r].hi) {
                accept(r, v);
                pc::itoa(v, values[r], 10);
            } else if (v != entry_abandoned) {
                prompt(field_x1, field_y1, field_x2, field_y2);
            }
        }
        if ((inkey == pc::scan_enter && r == return_row) || inkey == pc::scan_esc) break;
    }

    // Takes in the whole panel and the strip of view area just above it.
    pc::setfillstyle(pc::SOLID_FILL, 0);
    pc::bar(100, 20, 300, 280);
}

void prompt(int x1, int y1, int x2, int y2) {
    pc::setfillstyle(pc::SOLID_FILL, 0);
    pc::bar(x1, y1, x2, y2);
    pc::setcolor(9);
    pc::rectangle(x1, y1, x2, y2);
    pc::setcolor(14);
    pc::outtextxy(x1 + 5, y1 + 3, texts().bad_input);
    // Any key closes the box; it is consumed and not looked at.
    pc::getch();
    pc::setfillstyle(pc::SOLID_FILL, 7);
    pc::bar(x1, y1, x2, y2);
}
