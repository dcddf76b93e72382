// What the program offers a classroom besides the simulation: the Pause key, numbered
// screenshots, films of the screen as GIFs and the panel's statistics as CSV data.
#include <gtest/gtest.h>

#include <gif_lib.h>
#include <png.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/film.h"
#include "host/keyscript.h"
#include "host/options.h"
#include "host/runtime.h"
#include "host/screenshot.h"
#include "host/stats.h"
#include "keyed_run.h"
#include "model/state.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "render/render.h"
#include "shell/program.h"

namespace {

namespace fs = std::filesystem;
using picture = std::vector<pc::rgb>;

constexpr std::size_t screen_size = static_cast<std::size_t>(pc::screen_w) * pc::screen_h;

// A folder of its own for each test, removed after it.
class Folder : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("brownian-teach-" + std::to_string(::getpid()) + "-" + t->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir, fs::perms::owner_all, ignored);
        fs::remove_all(dir, ignored);
    }
    std::string path(const char* name) const { return (dir / name).string(); }
};

std::vector<host::script_step> parsed(const std::string& text) {
    std::vector<host::script_step> steps;
    host::script_error e;
    EXPECT_TRUE(host::parse_script(text, steps, e)) << e.word << " " << e.what;
    return steps;
}

picture read_png(const std::string& path) { return keyed::read_rgb(path); }

// ---- the GIF, decoded as a viewer shows it ---------------------------------------------------

struct shown_frame {
    picture screen; // the whole screen after this frame is drawn
    int delay_cs = 0;
    int left = 0, top = 0, width = 0, height = 0;
    bool local_colours = false;
};

struct decoded_film {
    int width = 0, height = 0;
    int table_size = 0; // entries of the global colour table
    bool loops = false;
    std::vector<shown_frame> frames;
};

bool read_film(const std::string& path, decoded_film& film) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) {
        ADD_FAILURE() << path << ": " << GifErrorString(error);
        return false;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << path << ": " << GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return false;
    }
    film.width = gif->SWidth;
    film.height = gif->SHeight;
    film.table_size = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
    picture canvas(static_cast<std::size_t>(gif->SWidth) * gif->SHeight, 0);
    for (int n = 0; n < gif->ImageCount; ++n) {
        const SavedImage& image = gif->SavedImages[n];
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = image.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
                film.loops = true;
        }
        GraphicsControlBlock gcb;
        gcb.DelayTime = 0;
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, n, &gcb);
        const GifImageDesc& d = image.ImageDesc;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                if (index == gcb.TransparentColor) continue;
                const GifColorType c = map->Colors[index];
                canvas[static_cast<std::size_t>(d.Top + y) * gif->SWidth + d.Left + x] =
                    static_cast<pc::rgb>(c.Red) << 16 | static_cast<pc::rgb>(c.Green) << 8 | c.Blue;
            }
        shown_frame f;
        f.screen = canvas;
        f.delay_cs = gcb.DelayTime;
        f.left = d.Left;
        f.top = d.Top;
        f.width = d.Width;
        f.height = d.Height;
        f.local_colours = d.ColorMap != nullptr;
        film.frames.push_back(f);
        // Every frame of ours is left in place for the next one.
        EXPECT_EQ(gcb.DisposalMode, DISPOSE_DO_NOT) << "frame " << n;
    }
    DGifCloseFile(gif, &error);
    return true;
}

// ---- pause -----------------------------------------------------------------------------------

bool look() {
    pc::regpack r;
    r.ax = 0x0100;
    pc::intr(0x16, &r);
    return (r.flags & pc::zero_flag) == 0;
}

class Pause : public ::testing::Test {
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
};

// Pause stands still at a look or a read, leaves the queue alone and loses the key that ends it.
TEST_F(Pause, TheKeyAfterPauseIsLostAndTheQueueKept) {
    struct row {
        const char* typed_before; // keys in the queue when Pause is pressed
        const char* script;       // what comes after (pause: the script presses it)
        bool look;                // the animation's looks, or else blocking reads
        const char* arrives;      // the keys the program gets, in order
    };
    // In "pause pause y" Pause again is the key that ends it.
    const row rows[] = {
        {"", "pause x y", false, "y"},       {"", "pause wait 5 x y", false, "y"},
        {"", "pause pause y", false, "y"},   {"", "pause x y", true, "y"},
        {"", "pause wait 3 x y", true, "y"}, {"a", "x y", false, "ay"},
        {"ab", "wait 3 x y", true, "ab"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.script);
        pc::reset_keyboard();
        for (const char* c = r.typed_before; *c; ++c)
            pc::push_key(static_cast<std::uint16_t>(0x1E00 | *c));
        if (r.typed_before[0]) pc::press_pause();
        host::use_script(parsed(r.script));
        std::string got;
        for (std::size_t n = 0; n < std::strlen(r.arrives); ++n) {
            if (r.look) {
                EXPECT_TRUE(look());
            }
            got += static_cast<char>(pc::getch());
        }
        EXPECT_EQ(got, r.arrives);
    }
}

// A key that waits is not taken while paused: the script's quit comes first.
TEST_F(Pause, NothingIsTakenWhilePaused) {
    for (bool reading : {false, true}) {
        SCOPED_TRACE(reading ? "read" : "look");
        EXPECT_EXIT(
            {
                pc::push_key(0x1E61);
                pc::press_pause();
                host::use_script(parsed("quit"));
                if (reading) pc::getch();
                if (!reading) look();
                std::exit(3);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// With nothing left to end it and no display to type on, a pause ends the program: no hang.
TEST_F(Pause, WithNoKeyToComeItIsAnErrorNotAHang) {
    host::use_script(parsed("pause"));
    EXPECT_EXIT(pc::getch(), ::testing::ExitedWithCode(1), "no key waiting");
}

// ---- screenshots -----------------------------------------------------------------------------

class Screenshot : public Folder {
  protected:
    fs::path was;
    void SetUp() override {
        Folder::SetUp();
        was = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(was);
        Folder::TearDown();
    }
    static void put(const char* name, const char* text) { std::ofstream(name) << text; }
    static std::string text_of(const char* name) {
        std::stringstream s;
        s << std::ifstream(name).rdbuf();
        return s.str();
    }
};

TEST_F(Screenshot, NumberedNamesNeverOverwrite) {
    put("brownian-0001.png", "mine");
    put("brownian-0003.png", "mine too");
    picture frame(screen_size, 0x1428FF);
    frame[5 * pc::screen_w + 7] = 0xFFFF55;
    std::string name;
    std::string error;
    for (const char* want : {"brownian-0002.png", "brownian-0004.png", "brownian-0005.png"}) {
        ASSERT_TRUE(host::save_numbered(frame.data(), name, error)) << error;
        EXPECT_EQ(name, want);
    }
    EXPECT_EQ(text_of("brownian-0001.png"), "mine");
    EXPECT_EQ(text_of("brownian-0003.png"), "mine too");
    EXPECT_EQ(read_png("brownian-0004.png"), frame);
}

TEST_F(Screenshot, AFolderThatCannotBeWrittenIsSaidInOneLine) {
    // A folder that no longer exists refuses every new file, also to root.
    fs::create_directories(dir / "gone");
    fs::current_path(dir / "gone");
    fs::remove(dir / "gone");
    picture frame(screen_size, 0);
    std::string name;
    std::string error;
    EXPECT_FALSE(host::save_numbered(frame.data(), name, error));
    EXPECT_NE(error.find("brownian-"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// ---- films -----------------------------------------------------------------------------------

class Film : public Folder {
  protected:
    // The default colours of the adapter.
    std::vector<pc::rgb> colours;
    void SetUp() override {
        Folder::SetUp();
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
    picture shown(const std::vector<std::uint8_t>& s, const std::vector<pc::rgb>& c) const {
        picture p(s.size());
        for (std::size_t n = 0; n < s.size(); ++n)
            p[n] = c[s[n]];
        return p;
    }
};

TEST_F(Film, FramesComeBackWithTheirTimesAndOnlyWhatChanged) {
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
    const picture pictures[] = {shown(a, colours), shown(b, colours), shown(b, other),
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
TEST_F(Film, ALongPauseIsHeldWhole) {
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

TEST_F(Film, TheBoundEndsTheFilmAndAnEmptyOneLeavesNothing) {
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

// ---- the program with its options -------------------------------------------------------------

// Runs the whole program headless on `script` with these options; it ends as the program ends.
[[noreturn]] void run_program(host::options o, const std::string& script) {
    o.headless = true;
    if (o.seed < 0) o.seed = 1;
    host::use_script(parsed(script));
    host::start(o);
    program_main();
    host::quit(0);
}

// The film of a run holds every picture the screen showed, each once, as the script's shots of
// the same run saw them, each lasting until the next one on the headless clock: the animation's
// j-th look comes at j * 1000 / 70 ms, the menu takes no time, and a pause of 20 looks holds its
// frame through them.
TEST_F(Film, ARunsFilmIsItsPicturesFrameByFrame) {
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
    const int last_look = look;

    host::options o;
    o.record = path("run.gif");
    EXPECT_EXIT(run_program(o, script), ::testing::ExitedWithCode(0), "");

    // The shots, each picture once, with the time it came.
    std::vector<picture> pictures;
    std::vector<int> came_ms;
    for (std::size_t n = 0; n < look_of_shot.size(); ++n) {
        picture p = read_png(path(("s" + std::to_string(n) + ".png").c_str()));
        if (!pictures.empty() && p == pictures.back()) continue;
        pictures.push_back(std::move(p));
        came_ms.push_back(look_of_shot[n] * 1000 / 70);
    }
    // Nothing moved during the pause: the shot in it is the frame it began in.
    EXPECT_EQ(read_png(path(("s" + std::to_string(paused_shot) + ".png").c_str())),
              read_png(path(("s" + std::to_string(paused_shot + 1) + ".png").c_str())));
    came_ms.push_back(last_look * 1000 / 70); // the end of the film

    decoded_film film;
    ASSERT_TRUE(read_film(o.record, film));
    ASSERT_EQ(film.frames.size(), pictures.size());
    ASSERT_GE(pictures.size(), 8u);
    for (std::size_t n = 0; n < pictures.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(film.frames[n].screen == pictures[n]);
        // Hundredths from the start, rounded, so that the film's time adds up.
        const int delay_cs = (came_ms[n + 1] + 5) / 10 - (came_ms[n] + 5) / 10;
        EXPECT_EQ(film.frames[n].delay_cs, delay_cs);
    }
}

// SIGTERM ends a run at its next look; the quit path leaves a whole film behind.
TEST_F(Film, SigtermLeavesACompleteFilm) {
    host::options o;
    o.record = path("term.gif");
    o.frames_per_s = 0;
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
    ASSERT_TRUE(read_film(o.record, film));
    EXPECT_GE(film.frames.size(), 3u);
}

TEST_F(Film, UnwritableFilesAreRefusedBeforeAnythingRuns) {
    struct row {
        const char* option;
        std::string host::options::*field;
    };
    for (const row& r :
         {row{"--record", &host::options::record}, row{"--stats", &host::options::stats}}) {
        SCOPED_TRACE(r.option);
        host::options o;
        o.*r.field = path("missing/out");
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

// ---- the statistics file ---------------------------------------------------------------------

class Stats : public Folder {
  protected:
    void SetUp() override {
        Folder::SetUp();
        reset_state();
        host::serve();
        host::use_script({});
        pc::reset_keyboard();
        start_graphics();
        std::string error;
        ASSERT_TRUE(host::stats_open(path("s.csv"), error)) << error;
    }
    void TearDown() override {
        host::stats_close();
        Folder::TearDown();
    }
    static void start_graphics() {
        int driver = pc::VGA;
        int mode = pc::VGAMED;
        pc::initgraph(&driver, &mode, ".");
        pc::settextstyle(pc::SMALL_FONT, pc::HORIZ_DIR, 4);
    }
    // One frame and the animation's look at the keyboard after it, where its line is written.
    static void frame() {
        crtanje();
        pc::regpack r;
        r.ax = 0x0100;
        pc::intr(0x16, &r);
    }
    // A key read by the menu, as between two runs.
    static void menu_read() {
        pc::push_key(0x1C0D);
        pc::bioskey(0);
    }
    // n molecules in mid-box, each with a velocity of length sqrt(2).
    static void moving(int n) {
        brmol = static_cast<std::int16_t>(n);
        brm = brmol;
        const double r = std::sqrt(2.0);
        const molrec kinds[] = {{320, 175, 1250, 1.0, 1.0, 0.0},
                                {320, 175, 1250, 0.0, -r, 0.0},
                                {320, 175, 1250, -1.0, 0.0, 1.0}};
        for (int i = 0; i < n; ++i)
            molekul[i] = kinds[i % 3];
    }
    std::vector<std::string> lines() {
        host::stats_close();
        std::ifstream in(path("s.csv"));
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    // The top row of the Vsr bar in view-area coordinates (column 44, screen column 45) on the
    // page the last frame drew: upwards from its bottom edge at 320 to the panel's grey.
    static int vsr_bar_top() {
        const std::uint8_t* p = pc::page_pixels(drawn_page());
        int y = 321;
        while (y > 230 && p[y * pc::screen_w + 45] != 7) // view row y - 1 is screen row y
            --y;
        return y;
    }
};

struct csv_line {
    int run = 0, frame = 0, brm = 0, brmol = 0;
    double vsr = 0, ek = 0, t = 0;
};

csv_line parse_line(const std::string& l) {
    csv_line c;
    EXPECT_EQ(std::sscanf(l.c_str(), "%d,%d,%d,%d,%lf,%lf,%lf", &c.run, &c.frame, &c.brm, &c.brmol,
                          &c.vsr, &c.ek, &c.t),
              7)
        << l;
    return c;
}

// Two decimals cut, as the panel shows a value.
std::string cut2(double v) {
    char s[32];
    std::snprintf(s, sizeof s, "%.2f", std::trunc(v * 100.0) / 100.0);
    return s;
}

// Speed 3 sqrt(2) for every molecule with brzmol 30; Mr 16: the panel shows 4.24, 23.90 and
// 17.32, and the file holds the very doubles behind them.
TEST_F(Stats, TheExampleFrameIsThePanelsNumbersExactly) {
    moving(30);
    brzmol = 30.0;
    Mr = 16;
    derive_masa();
    pr = 1;
    frame();
    const std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], "run,frame,brm,brmol,vsr,ek,t");
    const csv_line c = parse_line(l[1]);
    EXPECT_EQ(c.run, 1);
    EXPECT_EQ(c.frame, 1);
    EXPECT_EQ(c.brm, 30);
    EXPECT_EQ(c.brmol, 30);
    EXPECT_NEAR(c.vsr, 3.0 * std::sqrt(2.0), 1e-13);
    EXPECT_NEAR(c.ek, 9.0 * 16.0 / 6.023, 1e-12);
    EXPECT_NEAR(c.t, 18.0 * 16.0 / 16.62, 1e-12);
    EXPECT_EQ(cut2(c.vsr), "4.24");
    EXPECT_EQ(cut2(c.ek), "23.90");
    EXPECT_EQ(cut2(c.t), "17.32");
    // Read back, each is the double the panel showed.
    EXPECT_EQ(c.vsr, Vsr);
    EXPECT_EQ(c.ek, Ek * 1e23);
    EXPECT_EQ(c.t, T);
}

// Runs count from 1 with each run of the animation after the menu, frames from 1 within a run; a
// frame with the panel switched off has its line too.
TEST_F(Stats, RunsAndFramesAreCounted) {
    moving(30);
    pr = -1;
    frame();
    frame();
    start_graphics();
    menu_read();
    brmol = 20;
    frame();
    const std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 4u);
    const int want[][4] = {{1, 1, 30, 30}, {1, 2, 30, 30}, {2, 1, 30, 20}};
    for (int n = 0; n < 3; ++n) {
        const csv_line c = parse_line(l[n + 1]);
        EXPECT_EQ(c.run, want[n][0]) << l[n + 1];
        EXPECT_EQ(c.frame, want[n][1]) << l[n + 1];
        EXPECT_EQ(c.brm, want[n][2]) << l[n + 1];
        EXPECT_EQ(c.brmol, want[n][3]) << l[n + 1];
    }
}

// The file's lines leave the panel's values and its references as they were: a frame with
// another brmol and the panel off takes no references, so the panel's next frame at twice the
// speed still compares with the old ones.
TEST_F(Stats, TheLinesTouchNothingOfThePanel) {
    // References of this table: a panel with another brmol first.
    brzmol = 30.0;
    pr = 1;
    moving(31);
    frame();
    moving(30);
    frame();
    ASSERT_EQ(vsr_bar_top(), 270);
    const double vsr = Vsr, ek = Ek, t = T;

    moving(20);
    pr = -1;
    brzmol = 45.0;
    frame();
    EXPECT_EQ(Vsr, vsr);
    EXPECT_EQ(Ek, ek);
    EXPECT_EQ(T, t);

    moving(30);
    pr = 1;
    brzmol = 60.0;
    frame();
    EXPECT_EQ(vsr_bar_top(), 265);
    const std::vector<std::string> l = lines();
    ASSERT_EQ(l.size(), 5u);
    EXPECT_NEAR(parse_line(l[3]).vsr, 4.5 * std::sqrt(2.0), 1e-13);
}

} // namespace
