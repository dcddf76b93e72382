// SPDX-License-Identifier: MIT
// The animation behind the menu's "Simulacija": tops the table up, then runs frames until Esc.
#pragma once

void simulacija();
