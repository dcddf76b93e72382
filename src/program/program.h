// The program's own entry: derives masa, then runs shell passes until "Kraj" is chosen.
#pragma once

void program_main();
// The menu back to its state at program start (item 1, no previous item). For the fuzzer and the
// tests, which run the program many times in one process.
void reset_menu();
