// SPDX-License-Identifier: MIT
// The application shell: graphics set-up, the frame, the menu bar, the blocking key read and
// the about box.
#pragma once

// Graphics on (again): 640 x 350, 16 colours, two pages; palette entries 2 and 3 set.
void grafika();
// The view-area outline and the empty menu strip, on the active page.
void okvir();
// The menu bar with `item` highlighted; page 1 gets the strip with "Simulacija" highlighted.
// Leaves page 0 active.
void menu1(int item, int previtem);
// Waits for one key and answers its scan code. Used by the menu, the about box and the dialog.
int scan();
// The about box behind the menu's "DESK", until Enter.
void desk();
