// Numbered screenshots: free names that never overwrite, and a folder that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "host/screenshot.h"
#include "pc/graphics.h"
#include "picture.h"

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
        ASSERT_TRUE(host::save_numbered(frame.data(), name, error)) << error;
        EXPECT_EQ(name, want);
    }
    EXPECT_EQ(text_of("brownian-0001.png"), "mine");
    EXPECT_EQ(text_of("brownian-0003.png"), "mine too");
    EXPECT_TRUE(read_png("brownian-0004.png") == (rgb_picture{pc::screen_w, pc::screen_h, frame}));
}

TEST_F(screenshot_test, AFolderThatCannotBeWrittenIsSaidInOneLine) {
    // A folder that no longer exists refuses every new file, also to root.
    fs::create_directories(dir / "gone");
    fs::current_path(dir / "gone");
    fs::remove(dir / "gone");
    std::vector<pc::rgb> frame(screen_size, 0);
    std::string name;
    std::string error;
    EXPECT_FALSE(host::save_numbered(frame.data(), name, error));
    EXPECT_NE(error.find("brownian-"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

} // namespace
