// SPDX-License-Identifier: MIT
// The program's own entry: derives masa, then runs shell passes until "Kraj" is chosen.
#pragma once

void program_main();
// Everything the program keeps from one run of program_main to the next back to its state at
// program start: the globals and the molecule table, the menu's items, the scene's page, the
// marked molecule and its path, the panel's references and the keyboard. The one reset of the
// fuzzer, the long runs and the suites, which run the program many times in one process.
void reset_program();
