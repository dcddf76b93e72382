// SPDX-License-Identifier: MIT
// The C library of the emulated PC: rand and srand, the seed taken from the machine's clock,
// and itoa.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "pc/clib.h"
#include "pc/machine.h"

namespace {

TEST(rand_test, TheStandardsExampleGenerator) {
    // Worked by hand from next = next * 1103515245 + 12345, draw = next / 65536 % 32768.
    pc::srand(1);
    EXPECT_EQ(pc::rand(), 16838);
    EXPECT_EQ(pc::rand(), 5758);
    EXPECT_EQ(pc::rand(), 10113);
    // The same recurrence in 64-bit arithmetic, reduced modulo 2^32 by hand.
    for (unsigned seed : {0u, 1u, 42u, 65535u}) {
        SCOPED_TRACE(seed);
        pc::srand(seed);
        std::uint64_t next = seed;
        for (int n = 0; n < 10000; ++n) {
            next = (next * 1103515245ull + 12345ull) % 4294967296ull;
            const int draw = pc::rand();
            ASSERT_EQ(draw, static_cast<int>((next >> 16) & 0x7FFF)) << n;
            ASSERT_LE(draw, 32767);
        }
    }
}

std::int64_t clock_at;
std::int64_t test_clock_s() { return clock_at; }

TEST(rand_test, ClockSeedIsTheLowBitsOfTheMachinesClock) {
    const pc::machine before_test = pc::installed();
    pc::machine m = before_test;
    m.clock_s = test_clock_s;
    pc::install(m);
    for (const std::int64_t t : {0x0L, 0x5L, 0x12345L, 0x7FFFFFFFFFFFFFFFL}) {
        clock_at = t;
        EXPECT_EQ(pc::clock_seed(), static_cast<unsigned>(t & 0xFFFF)) << t;
    }
    pc::install(before_test);
}

TEST(itoa_test, DecimalAgreesWithTheStandardLibrary) {
    char buf[40];
    for (int v :
         {0, 1, -1, 9, 10, -10, 99, 100, 12345, 32767, -32768, 65535, 100000, INT_MAX, INT_MIN}) {
        EXPECT_EQ(pc::itoa(v, buf, 10), buf);
        EXPECT_EQ(std::string(buf), std::to_string(v));
    }
    struct row {
        int value, radix;
        const char* text;
    };
    const row rows[] = {{255, 16, "ff"},      {5, 2, "101"}, {35, 36, "z"},
                        {-1, 16, "ffffffff"}, {0, 2, "0"},   {8, 8, "10"}};
    for (const row& r : rows) {
        pc::itoa(r.value, buf, r.radix);
        EXPECT_STREQ(buf, r.text) << r.value << " radix " << r.radix;
    }
}

} // namespace
