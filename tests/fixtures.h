// Fixtures of the suites below the program: the keyboard served by the host with no display and
// fed by key scripts, the look the animation makes at it, and a folder of its own for a test's
// files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "host/keyscript.h"
#include "host/runtime.h"
#include "pc/keyboard.h"

namespace fixtures {

// The look the animation makes once a frame: true when a key is waiting; its word in *word.
inline bool look(std::uint16_t* word = nullptr) {
    pc::regpack r;
    r.ax = 0x0100;
    pc::intr(0x16, &r);
    if (word) *word = r.ax;
    return (r.flags & pc::zero_flag) == 0;
}

// The steps of a script's text; a fault fails the test.
inline std::vector<host::script_step> parsed(const std::string& text) {
    std::vector<host::script_step> steps;
    host::script_error e;
    EXPECT_TRUE(host::parse_script(text, steps, e)) << e.word << " " << e.what;
    return steps;
}

// The runtime served below the emulated PC with no display, an empty keyboard and no script.
class keyboard_fixture : public ::testing::Test {
  protected:
    void SetUp() override {
        host::serve();
        pc::reset_keyboard();
        host::use_script({});
    }
    void TearDown() override {
        host::use_script({});
        pc::reset_keyboard();
    }
    // Makes the script of this text the one the keyboard runs.
    static void script(const std::string& text) { host::use_script(parsed(text)); }
};

// A folder of its own for each test, removed after it.
class folder_fixture : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("brownian-test-" + std::to_string(::getpid()) + "-" + t->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(dir, ignored);
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    // A file of this text in the folder; answers its path.
    std::string write(const char* name, const char* text) const {
        const std::string p = path(name);
        std::FILE* f = std::fopen(p.c_str(), "w");
        EXPECT_NE(f, nullptr) << p;
        if (f) {
            std::fputs(text, f);
            std::fclose(f);
        }
        return p;
    }
};

} // namespace fixtures
