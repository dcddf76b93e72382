// SPDX-License-Identifier: MIT
// Films as videos: the coding a film's name chooses; WebM and MP4 with the very frames and times
// of the GIF of the same pictures, at both shapes; the 16 colours as they were; a film of no
// picture and a scratch file that cannot be made.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/film.h"
#include "fixture.h"
#include "fixture/video_reader.h"
#include "pc/graphics.h"

namespace {

namespace fs = std::filesystem;
using pictures::rgb_picture;

constexpr std::size_t screen_size = static_cast<std::size_t>(pc::screen_w) * pc::screen_h;

class video_test : public fixtures::screen_fixture {
  protected:
    // A screen of colour `back` with a 40 x 30 block of `ink` at (x, y).
    static std::vector<std::uint8_t> screen(int back, int ink, int x, int y) {
        return screen_with_block(back, ink, x, y, 40, 30);
    }
    // Every frame of the video at `path`, with its facts.
    static std::vector<videos::video_frame> frames_of(const std::string& path,
                                                      videos::video_facts& facts) {
        std::vector<videos::video_frame> frames;
        std::string error;
        EXPECT_TRUE(videos::read_video(path, facts, error, [&](const videos::video_frame& f) {
            frames.push_back(f);
        })) << error;
        return frames;
    }
};

TEST_F(video_test, ANameSaysHowTheFilmIsCoded) {
    const char* taken[] = {"lesson.gif",  "lesson",     "-",    "/dev/stdout", "films.d/lesson",
                           "LESSON.WEBM", "lesson.Mp4", ".mp4", "lesson."};
    for (const char* name : taken) {
        std::string error;
        EXPECT_TRUE(files::film_check(name, error)) << name << ": " << error;
    }
    const char* refused[] = {"lesson.avi", "lesson.gif.bak", "lesson.mkv", "a.webm/lesson.png"};
    for (const char* name : refused) {
        std::string error;
        EXPECT_FALSE(files::film_check(name, error)) << name;
        EXPECT_EQ(error, std::string(name) + ": a film's name ends in .gif, .webm or .mp4 (or has "
                                             "no ending, for a GIF)");
    }
}

// The same pictures at the same times as a GIF and as each video: the same number of frames,
// each starting and lasting as the GIF's does, and showing the GIF's picture.
TEST_F(video_test, EachVideoHasTheGifsFramesAndTimes) {
    struct shown_at {
        int back, ink, x, y;
        std::uint64_t ms;
    };
    // 34 ms apart, then a picture 5 ms after the one before (which it takes the place of), a
    // long pause, and a last picture shown only 10 ms.
    const shown_at shown[] = {{0, 14, 100, 50, 1000},  {0, 14, 104, 52, 1034},
                              {1, 14, 104, 52, 1069},  {1, 4, 300, 200, 1074},
                              {0, 10, 500, 300, 1500}, {0, 10, 510, 300, 4000}};
    const std::uint64_t end_ms = 4010;
    for (const bool raw : {true, false}) {
        SCOPED_TRACE(raw ? "raw" : "4:3");
        auto film = [&](const std::string& path) {
            std::string error;
            ASSERT_TRUE(files::film_open(path, 0, raw, error)) << error;
            for (const shown_at& s : shown) {
                const auto pixels = screen(s.back, s.ink, s.x, s.y);
                files::film_frame(pixels.data(), colours.data(), s.ms);
            }
            files::film_close(end_ms);
        };
        const std::string gif = path("f.gif");
        film(gif);
        films::decoded_film reference;
        ASSERT_TRUE(films::read_film(gif, reference));
        int total_cs = 0;
        for (const auto& f : reference.frames)
            total_cs += f.delay_cs;
        for (const char* name : {"f.webm", "f.mp4"}) {
            SCOPED_TRACE(name);
            film(path(name));
            videos::video_facts facts;
            const auto frames = frames_of(path(name), facts);
            EXPECT_EQ(facts.codec, std::string(name).ends_with("webm") ? "vp9" : "h264");
            EXPECT_EQ(facts.width, 640);
            EXPECT_EQ(facts.height, raw ? 350 : 480);
            EXPECT_TRUE(facts.bt709);
            EXPECT_EQ(facts.index_first, facts.codec == "h264");
            EXPECT_EQ(facts.duration_ms, 10 * total_cs);
            ASSERT_EQ(frames.size(), reference.frames.size());
            int start_cs = 0;
            for (std::size_t n = 0; n < frames.size(); ++n) {
                SCOPED_TRACE(n);
                EXPECT_EQ(frames[n].start_ms, 10 * start_cs);
                start_cs += reference.frames[n].delay_cs;
                const videos::likeness l =
                    videos::compare(frames[n].picture, reference.frames[n].screen);
                EXPECT_LT(l.mean, 1.5);
                EXPECT_GT(l.right, 0.995);
            }
        }
    }
}

// Bars of the 16 colours, in the adapter's colours and in others the program may set: the
// middle of each bar comes back as its colour.
TEST_F(video_test, TheSixteenColoursComeBack) {
    std::vector<std::uint8_t> bars(screen_size);
    for (std::size_t n = 0; n < screen_size; ++n)
        bars[n] = static_cast<std::uint8_t>((n % pc::screen_w) / 40);
    std::vector<pc::rgb> other = colours;
    other[1] = 0x1428FF;
    other[6] = 0x808080;
    other[15] = 0xFCFC54;
    for (const char* name : {"bars.webm", "bars.mp4"}) {
        SCOPED_TRACE(name);
        std::string error;
        ASSERT_TRUE(files::film_open(path(name), 0, true, error)) << error;
        files::film_frame(bars.data(), colours.data(), 0);
        files::film_frame(bars.data(), other.data(), 500);
        files::film_close(1000);
        videos::video_facts facts;
        const auto frames = frames_of(path(name), facts);
        ASSERT_EQ(frames.size(), 2u);
        for (std::size_t f = 0; f < 2; ++f)
            for (int bar = 0; bar < 16; ++bar) {
                const pc::rgb want = (f == 0 ? colours : other)[static_cast<std::size_t>(bar)];
                const auto got = static_cast<pc::rgb>(frames[f].picture.at(40 * bar + 20, 175));
                for (const int shift : {16, 8, 0})
                    EXPECT_NEAR(static_cast<int>((got >> shift) & 255),
                                static_cast<int>((want >> shift) & 255), 3)
                        << "frame " << f << " bar " << bar << std::hex << ": " << got << " for "
                        << want;
            }
    }
}

TEST_F(video_test, ANoPictureFilmLeavesNothingAndAScratchFileMustBeMade) {
    // The program ended before it showed anything: a file of that name stays as it was, and no
    // file is left beside it.
    const std::string kept = write("kept.mp4", "old film");
    std::string error;
    ASSERT_TRUE(files::film_open(kept, 0, false, error)) << error;
    files::film_close(0);
    std::ifstream in(kept);
    std::string old;
    std::getline(in, old);
    EXPECT_EQ(old, "old film");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);

    // A film for a device has its scratch file in TMPDIR: one that is not there is said.
    fs::create_symlink("/dev/null", path("null.mp4"));
    const char* was = std::getenv("TMPDIR");
    const std::string tmpdir = was ? was : "";
    ::setenv("TMPDIR", path("gone").c_str(), 1);
    EXPECT_FALSE(files::film_open(path("null.mp4"), 0, false, error));
    if (was)
        ::setenv("TMPDIR", tmpdir.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(error, "cannot write " + path("null.mp4") + ": cannot make its scratch file in " +
                         path("gone") + ": No such file or directory");
    EXPECT_FALSE(files::filming());
}

} // namespace
