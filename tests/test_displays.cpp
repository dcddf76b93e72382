// SPDX-License-Identifier: MIT
// The display table: the command line's choice from it, and each display named once.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "display/display.h"

namespace {

TEST(display_table, TheCommandLineChoosesTheDisplay) {
    display::setup asked;
    EXPECT_EQ(&display::choose(asked), &display::window);
    asked.headless = true;
    EXPECT_EQ(&display::choose(asked), &display::headless);
    std::set<std::string> names;
    for (const display::backend* d : display::displays())
        EXPECT_TRUE(names.insert(d->name).second) << d->name << " twice";
    EXPECT_EQ(names, (std::set<std::string>{"window", "headless"}));
    // Only the window suggests another display when it cannot open.
    EXPECT_STREQ(display::window.instead, "--headless runs without one");
    EXPECT_EQ(display::headless.instead, nullptr);
}

} // namespace
