// SPDX-License-Identifier: MIT
#include "pc/clib.h"

#include <cstdint>

#include "pc/machine.h"

namespace pc {

namespace {

// As if srand(1) had been called: the C library starts there.
std::uint32_t rand_state = 1;

} // namespace

int rand() {
    rand_state = rand_state * 1103515245u + 12345u;
    return static_cast<int>(rand_state / 65536u % 32768u);
}

void srand(unsigned seed) { rand_state = seed; }

unsigned clock_seed() {
    return static_cast<unsigned>(static_cast<std::uint64_t>(installed().clock_s()) & 0xFFFFu);
}

char* itoa(int value, char* buf, int radix) {
    if (radix < 2 || radix > 36) {
        buf[0] = '\0';
        return buf;
    }
    // Only radix 10 has a sign; in any other radix the bits are read as unsigned.
    const bool negative = radix == 10 && value < 0;
    std::uint32_t v = static_cast<std::uint32_t>(value);
    if (negative) v = 0u - v;
    char digits[33];
    int n = 0;
    do {
        const std::uint32_t d = v % static_cast<std::uint32_t>(radix);
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        v /= static_cast<std::uint32_t>(radix);
    } while (v != 0);
    char* p = buf;
    if (negative) *p++ = '-';
    while (n > 0)
        *p++ = digits[--n];
    *p = '\0';
    return buf;
}

} // namespace pc
