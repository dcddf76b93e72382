// SPDX-License-Identifier: MIT
// The tests' fixture: the one header a suite includes for the helpers the suites share.
//
//   fixtures    the keyboard served by the host with no display and fed by key scripts, the look
//               the animation makes at it, a folder of its own for a test's files, and the whole
//               program run headless
//   pictures    shots read back from PNG files, as RGB pixels or as the palette indices that show
//               them, and the boxes the suites look at in them (the reader: fixture/png_reader.h)
//   films       a GIF film decoded as a viewer shows it (fixture/film_reader.h)
//   keyed       a routine that waits for keys run on a key script, with shots while it waits
//   invariants  what must hold whenever the program looks at the keyboard (fixture/invariants.h,
//               which the fuzzer and the long runs include without the rest)
//   reference_frame()  one frame of the motion as the animation loop describes it
//
// A suite that includes it links the fixture's target (tests/CMakeLists.txt): the rooms these
// helpers call, libpng and giflib.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "fixture/film_reader.h"
#include "fixture/invariants.h"
#include "fixture/png_reader.h"
#include "host/keyscript.h"
#include "host/options.h"
#include "host/outputs.h"
#include "host/runtime.h"
#include "model/model.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "program/program.h"
#include "state/state.h"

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
        std::string p = path(name);
        std::FILE* f = std::fopen(p.c_str(), "w");
        EXPECT_NE(f, nullptr) << p;
        if (f) {
            std::fputs(text, f);
            std::fclose(f);
        }
        return p;
    }
};

// A folder of its own, the adapter in the program's mode with its default colours, and screens of
// colour indices to film (the films' and the videos' tests).
class screen_fixture : public folder_fixture {
  protected:
    std::vector<pc::rgb> colours;
    void SetUp() override {
        folder_fixture::SetUp();
        int driver = pc::VGA;
        int mode = pc::VGAMED;
        pc::initgraph(&driver, &mode, ".");
        for (int i = 0; i < 16; ++i)
            colours.push_back(pc::palette_rgb(i));
    }
    // A screen of colour `back` with a w x h block of `ink` at (x, y).
    static std::vector<std::uint8_t> screen_with_block(int back, int ink, int x, int y, int w,
                                                       int h) {
        std::vector<std::uint8_t> s(static_cast<std::size_t>(pc::screen_w) * pc::screen_h,
                                    static_cast<std::uint8_t>(back));
        for (int dy = 0; dy < h; ++dy)
            for (int dx = 0; dx < w; ++dx)
                s[static_cast<std::size_t>(y + dy) * pc::screen_w + x + dx] =
                    static_cast<std::uint8_t>(ink);
        return s;
    }
};

// The file that `option` of the outputs table ("--stats") names, at `path`, added to o.
inline void name_file(host::options& o, std::string_view option, std::string path) {
    const std::span<const host::output_row> rows = host::output_rows();
    for (std::size_t n = 0; n < rows.size(); ++n)
        if (option == rows[n].option) return o.name_output(rows, n, std::move(path));
    ADD_FAILURE() << "no output " << option;
}

// Runs the whole program headless on `script` with these options; it ends as the program ends.
[[noreturn]] inline void run_program(host::options o, const std::string& script) {
    o.headless = true;
    if (o.seed < 0) o.seed = 1;
    host::use_script(parsed(script));
    host::start(o);
    program_main();
    quit(0);
}

} // namespace fixtures

namespace pictures {

// A rectangle of screen pixels, both corners included.
struct box {
    int left, top, right, bottom;
    bool operator==(const box&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const box& b) {
    return os << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

// A PNG shot as RGB pixels; empty (and a failed test) when it cannot be read.
inline rgb_picture read_png(const std::string& path) {
    rgb_picture p;
    std::string error;
    if (!load_png(path, p, error)) {
        ADD_FAILURE() << "no picture " << path << ": " << error;
        return {};
    }
    return p;
}

// One picture of the screen as palette indices.
struct picture {
    std::vector<std::uint8_t> px;
    int at(int x, int y) const { return px[static_cast<std::size_t>(y * pc::screen_w + x)]; }
    int count(box b, int color) const {
        int n = 0;
        for (int y = b.top; y <= b.bottom; ++y)
            for (int x = b.left; x <= b.right; ++x)
                if (at(x, y) == color) ++n;
        return n;
    }
    // Every pixel of the box's one-pixel border has this colour.
    bool outlined(box b, int color) const {
        for (int x = b.left; x <= b.right; ++x)
            if (at(x, b.top) != color || at(x, b.bottom) != color) return false;
        for (int y = b.top; y <= b.bottom; ++y)
            if (at(b.left, y) != color || at(b.right, y) != color) return false;
        return true;
    }
};

// The palette index an RGB pixel shows, or -1 for a colour of no entry.
inline int index_of(pc::rgb rgb) {
    for (int i = 0; i < 16; ++i)
        if (pc::palette_rgb(i) == rgb) return i;
    return -1;
}

// A PNG shot of the screen as palette indices: 255 for a colour of no entry, and everywhere
// (with a failed test) when the file cannot be read.
inline picture read_picture(const std::string& path) {
    const rgb_picture rgb = read_png(path);
    picture p;
    if (rgb.px.empty()) {
        p.px.assign(static_cast<std::size_t>(pc::screen_w) * pc::screen_h, 255);
        return p;
    }
    p.px.resize(rgb.px.size());
    for (std::size_t n = 0; n < rgb.px.size(); ++n)
        p.px[n] = static_cast<std::uint8_t>(index_of(rgb.px[n]));
    return p;
}

} // namespace pictures

// For the suites of the modal boxes: a routine that waits for keys is run on a key script, and
// pictures of the screen are taken by the script's shots while it waits (the only moment the
// screen of a modal box can be seen). Pictures are read back as palette indices.
namespace keyed {

inline constexpr std::uint16_t enter = 0x1C0D; // also the keypad's Enter
inline constexpr std::uint16_t esc = 0x011B;
inline constexpr std::uint16_t backspace = 0x0E08;
inline constexpr std::uint16_t up = 0x4800;
inline constexpr std::uint16_t down = 0x5000;
// The key after the routine's last one: it must still be waiting when the routine returns.
inline constexpr std::uint16_t sentinel = 0x2C7A; // z

// The main keyboard's digit keys: scan codes 2 to 10 for 1 to 9, 11 for 0.
inline std::uint16_t digit(char c) {
    const int scan_code = c == '0' ? 0x0B : c - '0' + 1;
    return static_cast<std::uint16_t>(scan_code << 8 | c);
}

// The keys of one run of a routine, with shots between them. A shot is taken at the routine's
// first read after the key before it.
class run {
  public:
    run& key(std::uint16_t word) {
        host::script_step s;
        s.kind = host::script_step::key;
        s.word = word;
        steps_.push_back(s);
        return *this;
    }
    run& keys(std::initializer_list<std::uint16_t> words) {
        for (std::uint16_t w : words)
            key(w);
        return *this;
    }
    run& type(const char* digits) {
        for (const char* c = digits; *c; ++c)
            key(digit(*c));
        return *this;
    }
    run& shot() {
        host::script_step s;
        s.kind = host::script_step::shot;
        // One name per process and shot: CTest runs the suites' tests side by side.
        s.path = ::testing::TempDir() + "keyed_" + std::to_string(getpid()) + "_" +
                 std::to_string(shots_++) + ".png";
        paths_.push_back(s.path);
        steps_.push_back(s);
        return *this;
    }
    // Hands the keys to the keyboard, followed by the sentinel and, should the routine still be
    // waiting after it, keys that close any box of the program (Esc, then Enter).
    void start() {
        host::serve();
        pc::reset_keyboard();
        key(sentinel);
        keys({esc, esc, esc, enter, esc, enter});
        host::use_script(steps_);
    }
    // After the routine: it took exactly its own keys.
    void expect_all_taken() { EXPECT_EQ(pc::bioskey(0), sentinel) << "keys taken: not its own"; }
    pictures::picture picture_at(std::size_t n) const {
        return pictures::read_picture(paths_.at(n));
    }
    ~run() {
        for (const std::string& p : paths_)
            std::remove(p.c_str());
    }

  private:
    std::vector<host::script_step> steps_;
    std::vector<std::string> paths_;
    int shots_ = 0;
};

// Whether the pixels of `color` in `region` of `p` are exactly the ink of `text` drawn at (x, y)
// in the current text style: the text is drawn for reference on page 1, which the boxes never
// use, and page 0 stays the active page.
inline ::testing::AssertionResult shows_text(const pictures::picture& p, pictures::box region,
                                             int x, int y, const char* text, int color) {
    pc::setactivepage(1);
    pc::setfillstyle(pc::SOLID_FILL, 0);
    pc::bar(region.left, region.top, region.right, region.bottom);
    pc::setcolor(color);
    pc::outtextxy(x, y, text);
    pc::setactivepage(0);
    const std::uint8_t* ref = pc::page_pixels(1);
    int ink = 0;
    for (int py = region.top; py <= region.bottom; ++py)
        for (int px = region.left; px <= region.right; ++px) {
            const bool want = ref[py * pc::screen_w + px] == color;
            ink += want ? 1 : 0;
            if (want != (p.at(px, py) == color))
                return ::testing::AssertionFailure()
                       << "\"" << text << "\" differs at (" << px << ", " << py << ")";
        }
    if (ink == 0) return ::testing::AssertionFailure() << "\"" << text << "\" has no ink";
    return ::testing::AssertionSuccess();
}

} // namespace keyed

// The same molecules bit for bit, as a seeded run must give them: -0 and 0 differ, and so may
// two NaNs.
inline bool same_bits(const molrec* a, const molrec* b, std::size_t n = 1) {
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits are what is compared.
    return std::memcmp(a, b, n * sizeof(molrec)) == 0;
}

// One frame of the motion as the animation loop describes it, every pair tested through provsud
// alone and without drawing; the drawing's depth sort (ascending z, stable) is done here so that
// the order of the next frame is the same. The reference the model's long run and the animation's
// faster pair tests are held against.
inline void reference_frame() {
    for (int i = 0; i < brmol - 1; ++i) {
        for (int j = i + 1; j < brmol; ++j)
            if (provsud(i, j) == 1) menjajbrz(i, j);
        promenaxyz(i);
    }
    promenaxyz(brmol - 1);
    std::stable_sort(molekul, molekul + brm,
                     [](const molrec& a, const molrec& b) { return a.z < b.z; });
}
