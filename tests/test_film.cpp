// SPDX-License-Identifier: MIT
// Films of the screen as GIFs: frames with their times and only what changed, none shorter than
// 2/100 s, the page at 4:3, long pauses, the bound of frames, an empty film and a file that
// cannot be written.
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
#include "pc/graphics.h"

namespace {

namespace fs = std::filesystem;
using films::decoded_film;
using films::read_film;
using pictures::rgb_picture;

constexpr std::size_t screen_size = static_cast<std::size_t>(pc::screen_w) * pc::screen_h;

class film_test : public fixtures::screen_fixture {
  protected:
    // A screen of colour `back` with a block of `ink` at (x, y).
    static std::vector<std::uint8_t> screen(int back, int ink, int x, int y) {
        return screen_with_block(back, ink, x, y, 20, 10);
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
    ASSERT_TRUE(files::film_open(gif, 0, true, error)) << error;
    ASSERT_TRUE(files::filming());
    const auto a = screen(0, 14, 100, 50);
    const auto b = screen(0, 14, 104, 52);
    // Colour 14 shown as the pale blue the program gives colour 2, in place of yellow.
    std::vector<pc::rgb> other = colours;
    other[14] = 0x1428FF;
    files::film_frame(a.data(), colours.data(), 1000);
    files::film_frame(b.data(), colours.data(), 1034);
    files::film_frame(b.data(), other.data(), 1069);
    files::film_frame(a.data(), colours.data(), 1093);
    files::film_close(2000);
    EXPECT_FALSE(files::filming());

    decoded_film film;
    ASSERT_TRUE(read_film(gif, film));
    EXPECT_EQ(film.width, 640);
    EXPECT_EQ(film.height, 350);
    EXPECT_EQ(film.table_size, 32); // 16 colours and the index of pixels left as they were
    EXPECT_TRUE(film.loops);
    EXPECT_EQ(film.comment, "brownian: 1000 ms of the screen");
    ASSERT_EQ(film.frames.size(), 4u);
    // Hundredths of the times 0, 34, 69, 93 and 1000 ms from the start, rounded: 0, 3, 7, 9, 100.
    const int delays[] = {3, 4, 2, 91};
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

// Pictures closer than 2/100 s: none is a frame of its own, the film's time stays true.
TEST_F(film_test, NoFrameIsShorterThanTwoHundredths) {
    struct row {
        const char* what;
        std::vector<std::uint64_t> shown_ms; // when each picture came, from the first
        std::uint64_t end_ms;
        std::vector<std::size_t> frames; // the pictures the frames show
        std::vector<int> delays_cs;
    };
    const row rows[] = {
        // Boundaries at the hundredths 0 1 3 4 6 7 9 10, the end at 11.
        {"70 a second: every other picture, for the time of both",
         {0, 14, 29, 43, 57, 71, 86, 100},
         114,
         {1, 3, 5, 7},
         {3, 3, 3, 2}},
        {"typing takes no time: the last picture typed stands for all",
         {0, 0, 0, 500},
         520,
         {2, 3},
         {50, 2}},
        {"a last picture shown briefly takes the time it lacks from the one before",
         {0, 100},
         100,
         {0, 1},
         {8, 2}},
        {"or its place, when that one has none to spare", {0, 20}, 21, {1}, {2}},
        {"a film of one picture lasts 2/100 s at the least", {0}, 5, {0}, {2}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string gif = path("d.gif");
        std::string error;
        ASSERT_TRUE(files::film_open(gif, 0, true, error)) << error;
        std::vector<std::vector<std::uint8_t>> screens;
        for (std::size_t n = 0; n < r.shown_ms.size(); ++n) {
            screens.push_back(screen(0, 9, static_cast<int>(30 * n), 100));
            files::film_frame(screens.back().data(), colours.data(), 5000 + r.shown_ms[n]);
        }
        files::film_close(5000 + r.end_ms);
        decoded_film film;
        ASSERT_TRUE(read_film(gif, film));
        ASSERT_EQ(film.frames.size(), r.frames.size());
        int total_cs = 0;
        for (std::size_t n = 0; n < film.frames.size(); ++n) {
            EXPECT_TRUE(film.frames[n].screen == shown(screens[r.frames[n]], colours)) << n;
            EXPECT_EQ(film.frames[n].delay_cs, r.delays_cs[n]) << n;
            EXPECT_GE(film.frames[n].delay_cs, 2) << n;
            total_cs += film.frames[n].delay_cs;
        }
        // Within 1/100 s of the true time, but for the film of one picture.
        if (r.shown_ms.size() > 1) {
            EXPECT_LE(std::abs(10 * total_cs - static_cast<int>(r.end_ms)), 10) << total_cs;
        }
    }
}

// Told which rows each picture changed (as the runtime tells it), the film is the same, byte for
// byte, as the one that looks at every row: pictures that take the place of the one before, the
// last one taking its place at the end, and colours that change.
TEST_F(film_test, TheRowsThatChangedGiveTheSameFilm) {
    std::vector<pc::rgb> other = colours;
    std::swap(other[1], other[9]);
    struct row {
        const char* what;
        std::vector<std::uint64_t> shown_ms;
        std::uint64_t end_ms;
        std::size_t other_colours; // the picture shown in the other colours (none: past the end)
    };
    const row rows[] = {
        {"every other picture in the place of the one before", {0, 14, 29, 43, 57, 71}, 86, 9},
        {"the last one in the place of the one before", {0, 100, 300, 320}, 321, 9},
        {"other colours, then the same again", {0, 100, 200, 300}, 400, 2},
        {"other colours in a picture that takes another's place", {0, 100, 110, 200}, 300, 2},
    };
    for (const bool raw : {true, false}) {
        for (const row& r : rows) {
            SCOPED_TRACE(r.what);
            std::string bytes[2];
            for (const bool told : {false, true}) {
                const std::string gif = path(told ? "told.gif" : "all.gif");
                std::string error;
                ASSERT_TRUE(files::film_open(gif, 0, raw, error)) << error;
                std::vector<std::uint8_t> was;
                const pc::rgb* was_colours = nullptr;
                for (std::size_t n = 0; n < r.shown_ms.size(); ++n) {
                    // A block of colour 9 moving down and right, over one of colour 1 standing.
                    auto s = screen(0, 1, 300, 200);
                    const auto moved =
                        screen(0, 9, static_cast<int>(40 * n), static_cast<int>(30 * n));
                    for (std::size_t i = 0; i < s.size(); ++i)
                        if (moved[i] != 0) s[i] = moved[i];
                    const pc::rgb* c = (n == r.other_colours ? other : colours).data();
                    bool changed[pc::screen_h];
                    for (int y = 0; y < pc::screen_h; ++y) {
                        changed[y] = was.empty();
                        for (int x = 0; !changed[y] && x < pc::screen_w; ++x) {
                            const std::size_t i = static_cast<std::size_t>(y) * pc::screen_w + x;
                            changed[y] = s[i] != was[i] || c[s[i]] != was_colours[was[i]];
                        }
                    }
                    files::film_frame(s.data(), c, 1000 + r.shown_ms[n], told ? changed : nullptr);
                    was = s;
                    was_colours = c;
                }
                files::film_close(1000 + r.end_ms);
                std::ifstream in(gif, std::ios::binary);
                bytes[told] = std::string(std::istreambuf_iterator<char>(in), {});
            }
            EXPECT_GT(bytes[0].size(), 100u);
            EXPECT_TRUE(bytes[0] == bytes[1]) << (raw ? "raw" : "4:3");
        }
    }
}

// Where the colours change, a pixel may keep its colour under another index: the next picture
// still shows what that index means then.
TEST_F(film_test, AColourKeptUnderAnotherIndexIsFollowed) {
    std::vector<pc::rgb> other = colours;
    std::swap(other[1], other[9]);
    const auto light = screen(0, 9, 100, 100); // a light blue block
    const auto dark = screen(0, 1, 100, 100);  // index 1: light blue in the other colours
    const std::string gif = path("kept.gif");
    std::string error;
    ASSERT_TRUE(files::film_open(gif, 0, true, error)) << error;
    files::film_frame(light.data(), colours.data(), 0);
    files::film_frame(dark.data(), other.data(), 100);
    files::film_frame(dark.data(), colours.data(), 200); // the block is dark blue now
    files::film_close(300);
    decoded_film film;
    ASSERT_TRUE(read_film(gif, film));
    ASSERT_EQ(film.frames.size(), 3u);
    EXPECT_TRUE(film.frames[1].screen == shown(light, colours));
    EXPECT_TRUE(film.frames[2].screen == shown(dark, colours));
}

// At 4:3 every frame is 640 x 480, each of its rows a row of the page in order, as the window
// shows the page at its first size: 130 rows of the page twice, spread evenly, the others once.
TEST_F(film_test, FramesAreThePageAtFourByThree) {
    // A page whose rows all differ: row y carries its number in binary.
    std::vector<std::uint8_t> page(screen_size, 1);
    for (int y = 0; y < pc::screen_h; ++y)
        for (int bit = 0; bit < 9; ++bit)
            page[static_cast<std::size_t>(y) * pc::screen_w + 300 + bit] = (y >> bit & 1) ? 15 : 0;
    auto moved = page;
    for (int x = 10; x < 30; ++x)
        moved[static_cast<std::size_t>(200) * pc::screen_w + x] = 4;
    const std::string gif = path("43.gif");
    std::string error;
    ASSERT_TRUE(files::film_open(gif, 0, false, error)) << error;
    files::film_frame(page.data(), colours.data(), 0);
    files::film_frame(moved.data(), colours.data(), 500);
    files::film_close(1000);
    decoded_film film;
    ASSERT_TRUE(read_film(gif, film));
    EXPECT_EQ(film.width, 640);
    EXPECT_EQ(film.height, 480);
    ASSERT_EQ(film.frames.size(), 2u);
    const std::vector<int> rows = pictures::rows_shown(film.frames[0].screen, shown(page, colours));
    ASSERT_EQ(rows.size(), 480u) << "the frame's rows are not the page's in order";
    EXPECT_EQ(pictures::rows_shown(film.frames[1].screen, shown(moved, colours)), rows);
    std::vector<int> twice;
    for (std::size_t y = 1; y < rows.size(); ++y)
        if (rows[y] == rows[y - 1]) twice.push_back(rows[y]);
    EXPECT_EQ(twice.size(), 130u);
    for (std::size_t n = 1; n < twice.size(); ++n) {
        const int apart = twice[n] - twice[n - 1];
        EXPECT_TRUE(apart == 2 || apart == 3) << "page rows " << twice[n - 1] << ", " << twice[n];
    }
    // The second frame holds the rows that show page row 200, and nothing more.
    const auto& f = film.frames[1];
    EXPECT_EQ(f.left, 10);
    EXPECT_EQ(f.width, 20);
    for (int y = 0; y < 480; ++y)
        EXPECT_EQ(y >= f.top && y < f.top + f.height, rows[static_cast<std::size_t>(y)] == 200)
            << y;
}

// Pictures of every kind the coder meets come back exactly, at both shapes: single pixels and
// runs of every length, pixels left as they were between changed ones, tables that fill up and
// start again, a palette that changes.
TEST_F(film_test, AnyPictureComesBackExactly) {
    std::uint32_t seed = 12345;
    auto random = [&](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    std::vector<std::vector<std::uint8_t>> screens;
    std::vector<std::uint8_t> s(screen_size, 0);
    for (std::size_t at = 0; at < s.size();) {
        const std::size_t run = random(4) == 0 ? 1 + random(300) : 1 + random(3);
        std::fill_n(s.begin() + static_cast<std::ptrdiff_t>(at), std::min(run, s.size() - at),
                    static_cast<std::uint8_t>(random(16)));
        at += run;
    }
    screens.push_back(s);
    for (int n = 0; n < 3; ++n) {
        // Scattered pixels and short runs changed over a part of the screen.
        for (int k = 0; k < 20000; ++k) {
            const std::size_t at = random(static_cast<std::uint32_t>(screen_size / 2)) * 2;
            const std::size_t run = 1 + random(n == 2 ? 60 : 4);
            std::fill_n(s.begin() + static_cast<std::ptrdiff_t>(at), std::min(run, s.size() - at),
                        static_cast<std::uint8_t>(random(16)));
        }
        screens.push_back(s);
    }
    std::vector<pc::rgb> other = colours;
    std::swap(other[1], other[9]);
    for (const bool raw : {true, false}) {
        SCOPED_TRACE(raw ? "raw" : "4:3");
        const std::string gif = path("any.gif");
        std::string error;
        ASSERT_TRUE(files::film_open(gif, 0, raw, error)) << error;
        for (std::size_t n = 0; n < screens.size(); ++n)
            files::film_frame(screens[n].data(), (n == 3 ? other : colours).data(), 100 * n);
        files::film_close(1000);
        decoded_film film;
        ASSERT_TRUE(read_film(gif, film));
        ASSERT_EQ(film.frames.size(), screens.size());
        for (std::size_t n = 0; n < screens.size(); ++n) {
            const rgb_picture page = shown(screens[n], n == 3 ? other : colours);
            if (raw)
                EXPECT_TRUE(film.frames[n].screen == page) << n;
            else
                EXPECT_EQ(pictures::rows_shown(film.frames[n].screen, page).size(), 480u) << n;
        }
    }
}

// A GIF frame lasts at most 655.35 s: a picture shown longer is held by more frames.
TEST_F(film_test, ALongPauseIsHeldWhole) {
    const std::string gif = path("long.gif");
    std::string error;
    ASSERT_TRUE(files::film_open(gif, 0, true, error)) << error;
    const auto a = screen(0, 4, 10, 10);
    const auto b = screen(0, 4, 30, 10);
    files::film_frame(a.data(), colours.data(), 0);
    files::film_frame(b.data(), colours.data(), 1'400'000); // 140000 hundredths later
    files::film_close(1'400'020);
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
    ASSERT_TRUE(files::film_open(gif, 2, true, error)) << error;
    for (int n = 0; n < 5; ++n) {
        const auto s = screen(0, 9, 10 * n, 0);
        files::film_frame(s.data(), colours.data(), static_cast<std::uint64_t>(100 * n));
    }
    // Closed at the third frame, which ended the second.
    EXPECT_FALSE(files::filming());
    files::film_close(10'000);
    decoded_film film;
    ASSERT_TRUE(read_film(gif, film));
    ASSERT_EQ(film.frames.size(), 2u);
    EXPECT_EQ(film.frames[1].delay_cs, 10);
    EXPECT_TRUE(film.frames[1].screen == shown(screen(0, 9, 10, 0), colours));

    // A film of no picture leaves nothing: a file of its name stays as it was.
    const std::string empty = path("empty.gif");
    ASSERT_TRUE(files::film_open(empty, 0, true, error)) << error;
    files::film_close(0);
    EXPECT_FALSE(fs::exists(empty));
    const std::string kept = path("kept.gif");
    { std::ofstream(kept) << "old film"; }
    ASSERT_TRUE(files::film_open(kept, 0, true, error)) << error;
    files::film_close(0);
    std::ifstream in(kept);
    std::string old;
    std::getline(in, old);
    EXPECT_EQ(old, "old film");
    EXPECT_EQ(std::distance(fs::directory_iterator(path("")), fs::directory_iterator{}), 2)
        << "a temporary file left behind";

    EXPECT_FALSE(files::film_open(path("none/x.gif"), 0, true, error));
    EXPECT_NE(error.find(path("none/x.gif")), std::string::npos) << error;
}

} // namespace
