// Films of the screen as GIFs: frames with their times and only what changed, long pauses,
// the bound of frames, an empty film and a file that cannot be written.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "film_reader.h"
#include "fixtures.h"
#include "host/film.h"
#include "pc/graphics.h"
#include "png_reader.h"

namespace {

namespace fs = std::filesystem;
using films::decoded_film;
using films::read_film;
using pictures::rgb_picture;

constexpr std::size_t screen_size = static_cast<std::size_t>(pc::screen_w) * pc::screen_h;

class film_test : public fixtures::folder_fixture {
  protected:
    // The default colours of the adapter.
    std::vector<pc::rgb> colours;
    void SetUp() override {
        folder_fixture::SetUp();
        int driver = pc::VGA;
        int mode = pc::VGAMED;
        pc::initgraph(&driver, &mode, ".");
        for (int i = 0; i < 16; ++i)
            colours.push_back(pc::palette_rgb(i));
    }
    // A screen of colour `back` with a block of `ink` at (x, y).
    static std::vector<std::uint8_t> screen(int back, int ink, int x, int y) {
        std::vector<std::uint8_t> s(screen_size, static_cast<std::uint8_t>(back));
        for (int dy = 0; dy < 10; ++dy)
            for (int dx = 0; dx < 20; ++dx)
                s[static_cast<std::size_t>(y + dy) * pc::screen_w + x + dx] =
                    static_cast<std::uint8_t>(ink);
        return s;
    }
    // The screen `s` as a viewer shows it in the colours `c`.
    static rgb_picture shown(const std::vector<std::uint8_t>& s, const std::vector<pc::rgb>& c) {
        rgb_picture p{pc::screen_w, pc::screen_h, std::vector<pc::rgb>(s.size())};
        for (std::size_t n = 0; n < s.size(); ++n)
            p.px[n] = c[s[n]];
        return p;
    }
};

TEST_F(film_test, FramesComeBackWithTheirTimesAndOnlyWhatChanged) {
    const std::string gif = path("f.gif");
    std::string error;
    ASSERT_TRUE(host::film_open(gif, 0, error)) << error;
    ASSERT_TRUE(host::filming());
    const auto a = screen(0, 14, 100, 50);
    const auto b = screen(0, 14, 104, 52);
    // Colour 14 shown as the pale blue the program gives colour 2, in place of yellow.
    std::vector<pc::rgb> other = colours;
    other[14] = 0x1428FF;
    host::film_frame(a.data(), colours.data(), 1000);
    host::film_frame(b.data(), colours.data(), 1014);
    host::film_frame(b.data(), other.data(), 1029);
    host::film_frame(a.data(), colours.data(), 1043);
    host::film_close(2000);
    EXPECT_FALSE(host::filming());

    decoded_film film;
    ASSERT_TRUE(read_film(gif, film));
    EXPECT_EQ(film.width, 640);
    EXPECT_EQ(film.height, 350);
    EXPECT_EQ(film.table_size, 16);
    EXPECT_TRUE(film.loops);
    ASSERT_EQ(film.frames.size(), 4u);
    // Hundredths of the times 0, 14, 29, 43 and 1000 ms from the start, rounded: 0, 1, 3, 4, 100.
    const int delays[] = {1, 2, 1, 96};
    const rgb_picture pictures[] = {shown(a, colours), shown(b, colours), shown(b, other),
                                    shown(a, colours)};
    for (std::size_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(film.frames[n].delay_cs, delays[n]);
        EXPECT_TRUE(film.frames[n].screen == pictures[n]);
        EXPECT_EQ(film.frames[n].local_colours, n == 2);
    }
    // The first frame is the whole screen; the moved block needs only the box of both places.
    EXPECT_EQ(film.frames[0].width, 640);
    EXPECT_EQ(film.frames[0].height, 350);
    EXPECT_EQ(film.frames[1].left, 100);
    EXPECT_EQ(film.frames[1].top, 50);
    EXPECT_EQ(film.frames[1].width, 24);
    EXPECT_EQ(film.frames[1].height, 12);
}

// A GIF frame lasts at most 655.35 s: a picture shown longer is held by more frames.
TEST_F(film_test, ALongPauseIsHeldWhole) {
    const std::string gif = path("long.gif");
    std::string error;
    ASSERT_TRUE(host::film_open(gif, 0, error)) << error;
    const auto a = screen(0, 4, 10, 10);
    const auto b = screen(0, 4, 30, 10);
    host::film_frame(a.data(), colours.data(), 0);
    host::film_frame(b.data(), colours.data(), 1'400'000); // 140000 hundredths later
    host::film_close(1'400'020);
    decoded_film film;
    ASSERT_TRUE(read_film(gif, film));
    ASSERT_EQ(film.frames.size(), 4u);
    const int delays[] = {65535, 65535, 140000 - 2 * 65535, 2};
    for (std::size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(film.frames[n].delay_cs, delays[n]) << n;
        EXPECT_TRUE(film.frames[n].screen == shown(n < 3 ? a : b, colours)) << n;
    }
}

TEST_F(film_test, TheBoundEndsTheFilmAndAnEmptyOneLeavesNothing) {
    const std::string gif = path("bound.gif");
    std::string error;
    ASSERT_TRUE(host::film_open(gif, 2, error)) << error;
    for (int n = 0; n < 5; ++n) {
        const auto s = screen(0, 9, 10 * n, 0);
        host::film_frame(s.data(), colours.data(), static_cast<std::uint64_t>(100 * n));
    }
    // Closed at the third frame, which ended the second.
    EXPECT_FALSE(host::filming());
    host::film_close(10'000);
    decoded_film film;
    ASSERT_TRUE(read_film(gif, film));
    ASSERT_EQ(film.frames.size(), 2u);
    EXPECT_EQ(film.frames[1].delay_cs, 10);
    EXPECT_TRUE(film.frames[1].screen == shown(screen(0, 9, 10, 0), colours));

    // A film of no picture leaves nothing: a file of its name stays as it was.
    const std::string empty = path("empty.gif");
    ASSERT_TRUE(host::film_open(empty, 0, error)) << error;
    host::film_close(0);
    EXPECT_FALSE(fs::exists(empty));
    const std::string kept = path("kept.gif");
    { std::ofstream(kept) << "old film"; }
    ASSERT_TRUE(host::film_open(kept, 0, error)) << error;
    host::film_close(0);
    std::ifstream in(kept);
    std::string old;
    std::getline(in, old);
    EXPECT_EQ(old, "old film");
    EXPECT_EQ(std::distance(fs::directory_iterator(path("")), fs::directory_iterator{}), 2)
        << "a temporary file left behind";

    EXPECT_FALSE(host::film_open(path("none/x.gif"), 0, error));
    EXPECT_NE(error.find(path("none/x.gif")), std::string::npos) << error;
}

} // namespace
