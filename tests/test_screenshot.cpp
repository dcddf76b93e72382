// SPDX-License-Identifier: MIT
// Numbered screenshots: free names that never overwrite nor take a name the run's outputs write,
// 4:3 or raw, and a folder that cannot be written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/output.h"
#include "files/screenshot.h"
#include "fixture.h"
#include "pc/graphics.h"

namespace {

namespace fs = std::filesystem;
using pictures::read_png;
using pictures::rgb_picture;

constexpr std::size_t screen_size = static_cast<std::size_t>(pc::screen_w) * pc::screen_h;

class screenshot_test : public fixtures::folder_fixture {
  protected:
    fs::path was;
    void SetUp() override {
        folder_fixture::SetUp();
        was = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(was);
        folder_fixture::TearDown();
    }
    static void put(const char* name, const char* text) { std::ofstream(name) << text; }
    static std::string text_of(const char* name) {
        std::stringstream s;
        s << std::ifstream(name).rdbuf();
        return s.str();
    }
};

TEST_F(screenshot_test, NumberedNamesNeverOverwrite) {
    put("brownian-0001.png", "mine");
    put("brownian-0003.png", "mine too");
    std::vector<pc::rgb> frame(screen_size, 0x1428FF);
    frame[5 * pc::screen_w + 7] = 0xFFFF55;
    std::string name;
    std::string error;
    for (const char* want : {"brownian-0002.png", "brownian-0004.png", "brownian-0005.png"}) {
        ASSERT_TRUE(files::save_numbered(frame.data(), true, name, error)) << error;
        EXPECT_EQ(name, want);
    }
    EXPECT_EQ(text_of("brownian-0001.png"), "mine");
    EXPECT_EQ(text_of("brownian-0003.png"), "mine too");
    EXPECT_TRUE(read_png("brownian-0004.png") == (rgb_picture{pc::screen_w, pc::screen_h, frame}));
    // Names the run's own outputs write, which have no file yet: an output being written, and a
    // shot of the key script checked at start.
    files::output stats;
    ASSERT_TRUE(files::output_open(stats, "brownian-0006.png", error)) << error;
    ASSERT_TRUE(files::output_check("./brownian-0007.png", error)) << error;
    ASSERT_TRUE(files::save_numbered(frame.data(), true, name, error)) << error;
    EXPECT_EQ(name, "brownian-0008.png");
    files::output_write(stats, "run,frame\n", 10);
    ASSERT_TRUE(files::output_finish(stats, error)) << error;
    EXPECT_EQ(text_of("brownian-0006.png"), "run,frame\n");
}

// F12 saves the screen as the window shows it at its first size, 640 x 480, every row a row of
// the screen in order; with raw pictures the 640 x 350 screen as it is.
TEST_F(screenshot_test, ScreenshotsAreAtFourByThreeOrRaw) {
    std::vector<pc::rgb> frame(screen_size, 0x000000);
    for (int y = 0; y < pc::screen_h; ++y)
        frame[static_cast<std::size_t>(y) * pc::screen_w + y] = 0xFFFFFF; // each row its own
    std::string name;
    std::string error;
    ASSERT_TRUE(files::save_numbered(frame.data(), false, name, error)) << error;
    const rgb_picture page{pc::screen_w, pc::screen_h, frame};
    const rgb_picture shown = read_png(name);
    EXPECT_EQ(shown.width, 640);
    EXPECT_EQ(shown.height, 480);
    EXPECT_EQ(pictures::rows_shown(shown, page).size(), 480u);
    ASSERT_TRUE(files::save_numbered(frame.data(), true, name, error)) << error;
    EXPECT_TRUE(read_png(name) == page);
}

TEST_F(screenshot_test, AFolderThatCannotBeWrittenIsSaidInOneLine) {
    // A folder that no longer exists refuses every new file, also to root.
    fs::create_directories(dir / "gone");
    fs::current_path(dir / "gone");
    fs::remove(dir / "gone");
    std::vector<pc::rgb> frame(screen_size, 0);
    std::string name;
    std::string error;
    EXPECT_FALSE(files::save_numbered(frame.data(), true, name, error));
    EXPECT_NE(error.find("brownian-"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// The folder F12's title names: the home folder and what lies in it as "~", the rest whole. A
// home that only begins with the same letters, or one of "/", is no reason for a "~".
TEST_F(screenshot_test, ThePicturesFolderIsNamedFromTheHomeFolder) {
    const char* was_home = std::getenv("HOME");
    const std::string saved_home = was_home ? was_home : "";
    fs::create_directories(dir / "class 7" / "lesson");
    fs::current_path(dir / "class 7" / "lesson");
    const std::string here = fs::current_path().string();
    const std::string above = fs::current_path().parent_path().string();
    struct home_case {
        const char* what;
        bool set; // false: no HOME at all
        std::string home;
        std::string shown;
    };
    const home_case cases[] = {
        {"home itself", true, here, "~"},
        {"inside home", true, above, "~/lesson"},
        {"home with a slash after it", true, above + "/", "~/lesson"},
        {"a home that only begins alike", true, here.substr(0, here.size() - 2), here},
        {"home /", true, "/", here},
        {"an empty home", true, "", here},
        {"a relative home", true, "class 7", here},
        {"no home", false, "", here},
    };
    for (const home_case& c : cases) {
        if (c.set)
            ::setenv("HOME", c.home.c_str(), 1);
        else
            ::unsetenv("HOME");
        EXPECT_EQ(files::pictures_folder(), c.shown) << c.what;
    }
    // A current folder that was removed has no path to show.
    fs::create_directories(dir / "gone");
    fs::current_path(dir / "gone");
    fs::remove(dir / "gone");
    EXPECT_EQ(files::pictures_folder(), "") << "a removed folder";
    if (was_home)
        ::setenv("HOME", saved_home.c_str(), 1);
    else
        ::unsetenv("HOME");
}

} // namespace
