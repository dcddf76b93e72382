// SPDX-License-Identifier: MIT
// The C library bits the program uses, with their old behaviour.
#pragma once

namespace pc {

// The largest draw. Not named RAND_MAX: <cstdlib> defines that as a macro.
inline constexpr int rand_max = 32767;

// The C standard's example generator, so that a seeded run is the same on every machine:
// state = state * 1103515245 + 12345 (mod 2^32), draw = (state / 65536) mod 32768.
int rand();
void srand(unsigned seed);
// The seed the shell takes "from the clock": the low 16 bits of the machine's calendar time in
// seconds (pc/machine.h).
unsigned clock_seed();

// Decimal (or other radix, 2..36) text of value into buf; answers buf.
char* itoa(int value, char* buf, int radix);

} // namespace pc
