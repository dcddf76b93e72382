// SPDX-License-Identifier: MIT
// The runtime below the emulated PC: the end of a headless run, its clock and pace, the stop
// signals, the seed's clock, and whole runs of the program with a film and files refused.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "display/display.h"
#include "fixture.h"
#include "host/keyscript.h"
#include "host/options.h"
#include "host/runtime.h"
#include "pc/clib.h"
#include "pc/keyboard.h"

namespace {

using films::decoded_film;
using films::read_film;
using fixtures::look;
using fixtures::parsed;
using fixtures::run_program;
using pictures::read_png;
using pictures::rgb_picture;
using headless_test = fixtures::keyboard_fixture;
using signal_test = fixtures::keyboard_fixture;
using program_run_test = fixtures::folder_fixture;

TEST_F(headless_test, HeadlessEndsAtTheFirstLookAfterTheScript) {
    EXPECT_EXIT(
        {
            script("x wait 2");
            host::options o;
            o.headless = true;
            host::start(o);
            if (pc::getch() != 'x') std::exit(3);
            if (look() || look()) std::exit(4);
            look();
            std::exit(5);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            script("x");
            host::options o;
            o.headless = true;
            host::start(o);
            pc::getch();
            pc::getch();
            std::exit(5);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(headless_test, HeadlessLooksKeepThePaceOnItsClock) {
    EXPECT_EXIT(
        {
            script("wait 1000");
            host::options o;
            o.headless = true;
            o.frames_per_s = 70;
            host::start(o);
            const std::uint64_t t0 = display::headless.ticks_ms();
            for (int n = 0; n <= 70; ++n)
                look();
            std::fprintf(stderr, "ms %llu\n",
                         static_cast<unsigned long long>(display::headless.ticks_ms() - t0));
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "ms 1000\n");
}

// SIGTERM ends the program at its next look, with status 0; a program that stops looking ends
// at a second signal, with the shell's status for it.
TEST_F(signal_test, SignalsEndTheProgram) {
    EXPECT_EXIT(
        {
            script("wait 1000000");
            host::options o;
            o.headless = true;
            host::start(o);
            ::kill(::getpid(), SIGTERM);
            for (int n = 0; n < 5000; ++n) {
                look();
                ::usleep(1000);
            }
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            host::options o;
            o.headless = true;
            host::start(o);
            // Signals do not queue: send until one arrives after the first was taken.
            for (int n = 0; n < 500; ++n) {
                ::kill(::getpid(), SIGINT);
                ::usleep(10000);
            }
            std::exit(3);
        },
        ::testing::ExitedWithCode(128 + SIGINT), "");
}

// A display that types: each pump hands over the keys queued for it, then none. Its keys come
// before the script's, wait for the keyboard in the order typed, 15 at most as in the BIOS's
// buffer, and with the script run out a read waits for the display's next pump.
namespace typing {
std::vector<pc::native_key> to_type;
int waiting_pumps = 0; // pumps that may wait (-1)
std::uint64_t now_ms = 0;
pc::native_key letter(char c) {
    pc::native_key k;
    EXPECT_TRUE(pc::key_for_char(c, k));
    return k;
}
bool open(const display::setup&, std::string&) { return true; }
void pump(int wait_ms, void (*take)(const display::event&)) {
    if (wait_ms < 0) {
        ++waiting_pumps;
        if (to_type.empty()) to_type.push_back(letter('x'));
    }
    for (const pc::native_key& k : to_type)
        take(display::event{display::event::key, k, false});
    to_type.clear();
}
std::uint64_t ticks_ms() { return now_ms; }
void sleep_ms(std::uint32_t ms) { now_ms += ms; }
const display::backend typing_display = {
    .open = open, .pump = pump, .ticks_ms = ticks_ms, .sleep_ms = sleep_ms, .types = true};
} // namespace typing

// A display that only keeps what each present hands it, and a film that keeps what it is handed.
namespace presented {
struct frame {
    const std::uint8_t* page = nullptr;
    std::vector<int> rows;             // the rows marked changed
    std::vector<std::uint64_t> groups; // their groups of columns marked changed
    int first = 0, last = 0;
    std::vector<std::uint8_t> page_then; // what `page` held when it came
};
std::vector<frame> frames;
std::vector<std::vector<int>> filmed; // the rows the film was told of, picture by picture
std::uint64_t now_ms = 0;

std::vector<int> marked(const bool* row) {
    std::vector<int> out;
    for (int y = 0; y < pc::screen_h; ++y)
        if (row[y]) out.push_back(y);
    return out;
}
bool open(const display::setup&, std::string&) { return true; }
void present(const std::uint8_t* page, const pc::rgb*, const display::changed_rows& c) {
    const std::size_t n = static_cast<std::size_t>(pc::screen_w) * pc::screen_h;
    std::vector<std::uint64_t> groups;
    for (const int y : marked(c.row))
        groups.push_back(c.groups[y]);
    frames.push_back({page, marked(c.row), groups, c.first, c.last, {page, page + n}});
}
std::uint64_t ticks_ms() { return now_ms; }
void sleep_ms(std::uint32_t ms) { now_ms += ms; }
const display::backend keeping_display = {
    .open = open, .present = present, .ticks_ms = ticks_ms, .sleep_ms = sleep_ms};
bool filming() { return true; }
void picture(const std::uint8_t*, const pc::rgb*, std::uint64_t, const bool* changed) {
    filmed.push_back(marked(changed));
}
} // namespace presented

// Each step of the run below: what it does to the screen, the rows the display and the film are
// then handed (none: nothing is presented), and each row's groups of 16 columns that changed.
struct look_step {
    const char* what;
    void (*change)();
    std::vector<int> rows;
    std::vector<std::uint64_t> groups;
};

// With `groups` the display asks for the groups of columns too; without, it is handed none.
[[noreturn]] void present_each_change(bool groups) {
    using presented::frames;
    host::use_script(fixtures::parsed("wait 1000"));
    host::options o;
    o.frames_per_s = 0;
    display::backend keeping = presented::keeping_display;
    keeping.groups = groups;
    host::start_display(keeping, o);
    host::keep_records({nullptr, presented::filming, presented::picture});
    int driver = pc::VGA;
    int mode = pc::VGAMED;
    pc::initgraph(&driver, &mode, ".");
    std::vector<int> every(pc::screen_h);
    for (int y = 0; y < pc::screen_h; ++y)
        every[static_cast<std::size_t>(y)] = y;
    const std::uint64_t all = display::changed_rows::every_group;
    const look_step steps[] = {
        {"the first picture", [] {}, every, std::vector<std::uint64_t>(every.size(), all)},
        {"nothing drawn", [] {}, {}, {}},
        {"a pixel in row 100", [] { pc::putpixel(10, 100, 14); }, {100}, {1}},
        {"two rows apart",
         [] { pc::putpixel(3, 7, 4), pc::putpixel(600, 349, 4); },
         {7, 349},
         {1, std::uint64_t{1} << 37}},
        {"the last column of a group and the first of the next, the last of the row",
         [] {
             pc::putpixel(15, 50, 2);
             pc::putpixel(16, 50, 2);
             pc::putpixel(639, 50, 2);
         },
         {50},
         {3 | std::uint64_t{1} << 39}},
        {"a row across", [] { pc::setcolor(3), pc::line(0, 60, 639, 60); }, {60}, {all}},
        {"drawn on the hidden page",
         [] {
             pc::setactivepage(1);
             pc::bar(0, 0, 639, 349);
             pc::setactivepage(0);
         },
         {},
         {}},
        {"a colour no pixel shows", [] { pc::setrgbpalette(5, 255, 0, 0); }, {}, {}},
        // Other colours: the groups of columns that show them change.
        {"the colour of the pixel in row 100 and 349 (4)",
         [] { pc::setrgbpalette(4, 0, 255, 0); },
         {7, 349},
         {1, std::uint64_t{1} << 37}},
        // Entry 1 now shows black, as 0 does: a pixel of index 1 on black changes nothing shown,
        // but its row goes with the next picture, whose indices the display is given.
        {"colour 1 as black", [] { pc::setrgbpalette(1, 0, 0, 0); }, {}, {}},
        {"a black pixel of index 1", [] { pc::putpixel(20, 200, 1); }, {}, {}},
        {"and a yellow one below", [] { pc::putpixel(20, 201, 14); }, {200, 201}, {2, 2}},
    };
    for (const look_step& step : steps) {
        const std::size_t before = frames.size();
        step.change();
        fixtures::look();
        const bool shown = frames.size() > before;
        auto fail = [&](const std::string& why) {
            std::fprintf(stderr, "%s: %s\n", step.what, why.c_str());
            std::exit(1);
        };
        if (shown != !step.rows.empty()) fail(shown ? "presented" : "not presented");
        if (!shown) continue;
        const presented::frame& f = frames.back();
        if (f.rows != step.rows) fail("other rows marked");
        if (f.groups != (groups ? step.groups : std::vector<std::uint64_t>(f.rows.size(), 0)))
            fail("other groups of columns marked");
        if (f.first != step.rows.front() || f.last != step.rows.back()) fail("first, last");
        if (presented::filmed.size() != frames.size() || presented::filmed.back() != f.rows)
            fail("the film was told other rows");
        // The display is handed the picture itself, the same one each time, which it draws from.
        if (f.page != frames.front().page) fail("another page");
        const std::uint8_t* visual = pc::page_pixels(pc::getvisualpage());
        if (!std::equal(f.page_then.begin(), f.page_then.end(), visual)) fail("not the picture");
    }
    std::exit(7);
}

TEST_F(headless_test, EachChangeIsPresentedOnceWithItsRows) {
    EXPECT_EXIT(present_each_change(true), ::testing::ExitedWithCode(7), "");
    EXPECT_EXIT(present_each_change(false), ::testing::ExitedWithCode(7), "");
}

// The run of the test below, ended by its status.
[[noreturn]] void type_on_a_display() {
    host::use_script(fixtures::parsed("s wait 2 t"));
    host::options o;
    o.frames_per_s = 0;
    host::start_display(typing::typing_display, o);
    for (char c : std::string("abcdefghijklmnopq")) // 17 keys: the last two are lost
        typing::to_type.push_back(typing::letter(c));
    std::string got;
    for (int n = 0; n < 17; ++n)
        got += static_cast<char>(pc::getch());
    if (got != "abcdefghijklmnost") std::exit(3);
    // Pause typed on the display holds the program; the key after it is lost.
    pc::native_key pause;
    pause.code = pc::keycode::pause;
    typing::to_type = {pause, typing::letter('u'), typing::letter('v')};
    typing::waiting_pumps = 0;
    if (pc::getch() != 'v') std::exit(4);
    // The script has run out: a read waits for the display.
    typing::to_type = {typing::letter('w')};
    if (pc::getch() != 'w' || typing::waiting_pumps != 0) std::exit(5);
    if (pc::getch() != 'x' || typing::waiting_pumps == 0) std::exit(6);
    std::exit(7);
}

TEST_F(headless_test, KeysTypedOnADisplayWaitForTheKeyboardInOrder) {
    EXPECT_EXIT(type_on_a_display(), ::testing::ExitedWithCode(7), "");
}

TEST(pace_test, SeventyFramesTakeOneSecond) {
    host::pacer p;
    bool show = false;
    std::uint64_t now = 5000;
    EXPECT_EQ(host::pace(p, now, 70, show), 0u); // the first look starts the count
    for (int n = 1; n <= 70; ++n) {
        now += host::pace(p, now, 70, show);
        EXPECT_TRUE(show);
    }
    EXPECT_EQ(now, 6000u);
}

TEST(pace_test, LateFramesAreNotShownButNeverTwoInARow) {
    host::pacer p;
    bool show = false;
    host::pace(p, 0, 50, show);                 // frames due every 20 ms
    EXPECT_EQ(host::pace(p, 5, 50, show), 15u); // early: sleep until due
    EXPECT_TRUE(show);
    EXPECT_EQ(host::pace(p, 45, 50, show), 0u); // due at 40, 5 late
    EXPECT_FALSE(show);
    EXPECT_EQ(host::pace(p, 70, 50, show), 0u); // due at 60, late again: shown this time
    EXPECT_TRUE(show);
    EXPECT_EQ(host::pace(p, 81, 50, show), 0u); // due at 80
    EXPECT_FALSE(show);
    EXPECT_EQ(host::pace(p, 95, 50, show), 5u); // due at 100: on time again
    EXPECT_TRUE(show);
    // More than a frame late (the program waited for a key): the count starts again.
    EXPECT_EQ(host::pace(p, 500, 50, show), 0u);
    EXPECT_TRUE(show);
    EXPECT_EQ(host::pace(p, 500, 50, show), 20u);
    // No pace at 0 frames a second.
    host::pacer q;
    for (std::uint64_t t : {0u, 0u, 1u, 1000u}) {
        EXPECT_EQ(host::pace(q, t, 0, show), 0u);
        EXPECT_TRUE(show);
    }
}

// With no --seed the runtime's clock is the calendar time; --seed sets it.
TEST(runtime_clock_test, RuntimeClockIsTheSeedOrTheTime) {
    EXPECT_EXIT(
        {
            host::options o;
            o.headless = true;
            o.seed = 5;
            host::start(o);
            std::exit(static_cast<int>(pc::clock_seed()));
        },
        ::testing::ExitedWithCode(5), "");
    host::serve();
    const auto before = static_cast<unsigned>(std::time(nullptr) & 0xFFFF);
    const unsigned seed = pc::clock_seed();
    const auto after = static_cast<unsigned>(std::time(nullptr) & 0xFFFF);
    EXPECT_TRUE(seed == before || seed == after) << seed;
}

// The film of a run shows the pictures the script's shots of the same run saw, in order, at 4:3
// (each row a row of the page, in order) or with raw pictures as they are, each from when it
// came on the headless clock, within 3/100 s: the animation's j-th look comes at j * 1000 / 70
// ms and the menu takes no time. Pictures closer than 2/100 s give way to the next; the frame held
// through a pause of 20 looks is in the film, and the film lasts the run's time.
TEST_F(program_run_test, ARunsFilmShowsItsPicturesInOrder) {
    std::string script;
    std::vector<int> look_of_shot; // the animation's look each shot is taken at; 0 in the menu
    int look = 0;
    auto shot = [&] {
        script += " shot " + path(("s" + std::to_string(look_of_shot.size()) + ".png").c_str());
        look_of_shot.push_back(look);
    };
    shot();
    for (const char* k : {"right", "right", "enter"}) {
        script += std::string(" ") + k;
        shot();
    }
    for (int n = 0; n < 4; ++n) {
        script += " wait 1";
        ++look;
        shot();
    }
    const std::size_t paused_shot = look_of_shot.size() - 1;
    script += " pause wait 20";
    look += 20;
    shot();
    script += " x wait 1";
    ++look;
    shot();
    script += " wait 1";
    ++look;
    shot();
    script += " esc";
    shot(); // the menu again, at once
    const int end_ms = look * 1000 / 70;

    for (const bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "raw pictures" : "4:3");
        host::options o;
        const std::string gif = path(raw ? "raw.gif" : "run.gif");
        fixtures::name_file(o, "--record", gif);
        o.raw_pictures = raw;
        EXPECT_EXIT(run_program(o, script), ::testing::ExitedWithCode(0), "");

        // The shots, each picture once, with the time it came.
        std::vector<rgb_picture> shots;
        std::vector<int> came_ms;
        std::size_t paused = 0;
        for (std::size_t n = 0; n < look_of_shot.size(); ++n) {
            rgb_picture p = read_png(path(("s" + std::to_string(n) + ".png").c_str()));
            if (n == paused_shot + 1) {
                // Nothing moved during the pause: the shot in it is the frame it began in.
                EXPECT_TRUE(p == shots.back());
                paused = shots.size() - 1;
            }
            if (!shots.empty() && p == shots.back()) continue;
            shots.push_back(std::move(p));
            came_ms.push_back(look_of_shot[n] * 1000 / 70);
        }
        ASSERT_GE(shots.size(), 8u);

        decoded_film film;
        ASSERT_TRUE(read_film(gif, film));
        EXPECT_EQ(film.width, 640);
        EXPECT_EQ(film.height, raw ? 350 : 480);
        std::size_t next_shot = 0;
        int start_cs = 0;
        bool paused_seen = false;
        for (std::size_t n = 0; n < film.frames.size(); ++n) {
            SCOPED_TRACE(n);
            const rgb_picture& frame = film.frames[n].screen;
            auto shows = [&](const rgb_picture& candidate) {
                return raw ? frame == candidate
                           : pictures::rows_shown(frame, candidate).size() == 480;
            };
            while (next_shot < shots.size() && !shows(shots[next_shot]))
                ++next_shot;
            ASSERT_LT(next_shot, shots.size()) << "a frame that is no shot, or out of order";
            EXPECT_LE(std::abs(10 * start_cs - came_ms[next_shot]), 30) << start_cs;
            paused_seen = paused_seen || next_shot == paused;
            ++next_shot;
            EXPECT_GE(film.frames[n].delay_cs, 2);
            start_cs += film.frames[n].delay_cs;
        }
        EXPECT_TRUE(paused_seen);
        EXPECT_LE(std::abs(10 * start_cs - end_ms), 10) << start_cs << " hundredths";
        EXPECT_EQ(film.comment, "brownian: " + std::to_string(end_ms) + " ms of the screen");
    }
}

// SIGTERM ends a run at its next look; the quit path leaves a whole film behind.
TEST_F(program_run_test, SigtermLeavesACompleteFilm) {
    host::options o;
    fixtures::name_file(o, "--record", path("term.gif"));
    // The headless clock moves on by the pace alone: without one, every picture would come at
    // the same moment and the film hold only the last.
    EXPECT_EXIT(
        {
            std::thread([] {
                // Blocked here as in the program's threads: the program's own thread takes it.
                sigset_t set;
                sigemptyset(&set);
                sigaddset(&set, SIGTERM);
                pthread_sigmask(SIG_BLOCK, &set, nullptr);
                ::usleep(300'000);
                ::kill(::getpid(), SIGTERM);
            }).detach();
            run_program(o, "right right enter wait 999999999");
        },
        ::testing::ExitedWithCode(0), "");
    decoded_film film;
    ASSERT_TRUE(read_film(path("term.gif"), film));
    EXPECT_GE(film.frames.size(), 3u);
}

TEST_F(program_run_test, UnwritableFilesAreRefusedBeforeAnythingRuns) {
    for (const host::output_row& r : host::output_rows()) {
        SCOPED_TRACE(r.option);
        host::options o;
        fixtures::name_file(o, r.option, path("missing/out"));
        // Refused before the window would fail for want of a display.
        EXPECT_EXIT(
            {
                ::unsetenv("DISPLAY");
                ::unsetenv("WAYLAND_DISPLAY");
                host::start(o);
                std::exit(3);
            },
            ::testing::ExitedWithCode(2),
            std::string("^brownian: ") + r.option + ": cannot write [^\n]*missing/out: [^\n]+\n$");
    }
}

} // namespace
