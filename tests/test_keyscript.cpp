// SPDX-License-Identifier: MIT
// Key scripts: their words parsed into BIOS words, waits, shots, pause and quit, their faults,
// and a script run at the keyboard one step at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fixture.h"
#include "host/keyscript.h"
#include "host/runtime.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "state/texts.h"

namespace {

using fixtures::look;
using pictures::read_png;
using pictures::rgb_picture;
using script_file_test = fixtures::folder_fixture;
using script_run_test = fixtures::keyboard_fixture;

std::vector<std::uint16_t> words_of(const std::vector<host::script_step>& steps) {
    std::vector<std::uint16_t> w;
    for (const host::script_step& s : steps)
        if (s.kind == host::script_step::key) w.push_back(s.word);
    return w;
}

TEST(keyscript_test, WordsBecomeBiosWords) {
    struct row {
        const char* text;
        std::vector<std::uint16_t> words;
    };
    const row rows[] = {
        {"left right up down", {0x4B00, 0x4D00, 0x4800, 0x5000}},
        {"enter esc backspace tab space", {0x1C0D, 0x011B, 0x0E08, 0x0F09, 0x3920}},
        {"kpenter kp0 kp4 kp9", {0x1C0D, 0x5230, 0x4B34, 0x4939}},
        {"kpleft kpright kpup kpdown", {0x4B00, 0x4D00, 0x4800, 0x5000}},
        {"f1 f10", {0x3B00, 0x4400}},
        {"d D 7 . !", {0x2064, 0x2044, 0x0837, 0x342E, 0x0221}},
        {"\"Ab 1#\"", {0x1E41, 0x3062, 0x3920, 0x0231, 0x0423}},
        {"\"\"", {}},
        {"right# a comment\n  # another\tline\nenter", {0x4D00, 0x1C0D}},
        {"key 1c0d key 2004 key 0000 key FFFF", {0x1C0D, 0x2004, 0x0000, 0xFFFF}},
        {"seed 7 d", {0x2064}},
        {"fps 35 seed 7 d right seed 9 d", {0x2064, 0x4D00, 0x2064}},
        {"lang en seed 7 fps 35 d", {0x2064}},
        {"lang SR_cyrl d", {0x2064}},
        {"seed 7 look contrast d", {0x2064}},
        {"look default # the program's own\nd", {0x2064}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        std::vector<host::script_step> steps;
        host::script_error e;
        ASSERT_TRUE(host::parse_script(r.text, steps, e)) << e.word << " " << e.what;
        EXPECT_EQ(words_of(steps), r.words);
    }
}

TEST(keyscript_test, WaitShotPicturePauseAndQuit) {
    std::vector<host::script_step> steps;
    host::script_error e;
    ASSERT_TRUE(
        host::parse_script("right\nwait 200 shot \"a b.png\" pause quit picture p.png", steps, e));
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].kind, host::script_step::key);
    EXPECT_EQ(steps[1].kind, host::script_step::wait);
    EXPECT_EQ(steps[1].count, 200);
    EXPECT_EQ(steps[2].kind, host::script_step::shot);
    EXPECT_EQ(steps[2].path, "a b.png");
    EXPECT_EQ(steps[3].kind, host::script_step::pause);
    EXPECT_EQ(steps[4].kind, host::script_step::end_now);
    EXPECT_EQ(steps[5].kind, host::script_step::picture);
    EXPECT_EQ(steps[5].path, "p.png");
}

TEST(keyscript_test, FaultsNameTheWordAndItsLine) {
    struct row {
        const char* text;
        int line;
        const char* word;
    };
    const row rows[] = {
        {"right\nfoo", 2, "foo"},
        {"Enter", 1, "Enter"},
        {"f11", 1, "f11"},
        {"f0", 1, "f0"},
        {"kp", 1, "kp"},
        {"ab", 1, "ab"},
        {"right\n\n# x\n  wait", 4, "wait"},
        {"wait x", 1, "x"},
        {"wait\n-1", 2, "-1"},
        {"wait 1000000000", 1, "1000000000"},
        {"wait 12a", 1, "12a"},
        {"wait \"5\"", 1, "5"},
        {"shot", 1, "shot"},
        {"shot \"\"", 1, "\"\""},
        {"picture", 1, "picture"},
        {"enter \"abc\nright", 1, "\"abc"},
        {"d \"", 1, "\""}, // a lone quote opens a text that never closes
        {"\"caf\xC3\xA9\"", 1, "\"caf\xC3\xA9\""},
        {"\"a\tb\"", 1, "\"a\tb\""},
        {"\xC3\xA9", 1, "\xC3\xA9"},
        {"key", 1, "key"},
        {"key 1c0", 1, "1c0"},
        {"key 1c0d0", 1, "1c0d0"},
        {"key 1g0d", 1, "1g0d"},
        {"seed", 1, "seed"},
        {"seed 65536", 1, "65536"},
        {"seed 5 seed 6", 1, "seed"}, // the run's seed once; a pass's comes after a key
        {"fps 1001", 1, "1001"},
        {"fps 70 seed 1 fps 35", 1, "fps"},
        {"right\nfps 35", 2, "fps"}, // the pace is the whole run's
        {"lang", 1, "lang"},
        {"lang ja", 1, "ja"},
        {"lang de-AT", 1, "de-AT"}, // a language of the build, exactly, as --lang takes it
        {"lang \"en\"", 1, "en"},
        {"lang en seed 1 lang de", 1, "lang"},
        {"right lang en", 1, "lang"}, // the language is the whole run's
        {"look", 1, "look"},
        {"look bright", 1, "bright"},
        {"look \"contrast\"", 1, "contrast"},
        {"right\nlook contrast", 2, "look"}, // the look comes before the keys, once
        {"look contrast look default", 1, "look"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        std::vector<host::script_step> steps;
        host::script_error e;
        ASSERT_FALSE(host::parse_script(r.text, steps, e));
        EXPECT_EQ(e.line, r.line);
        EXPECT_EQ(e.word, r.word);
        EXPECT_FALSE(e.what.empty());
    }
    // A NUL byte is no separator: it makes a word of its own that no key types.
    std::vector<host::script_step> steps;
    host::script_error e;
    ASSERT_FALSE(host::parse_script(std::string_view("right\n\0", 7), steps, e));
    EXPECT_EQ(e.line, 2);
    EXPECT_EQ(e.word, std::string(1, '\0'));
    // A file name the system would take up to its NUL byte names another file.
    ASSERT_FALSE(host::parse_script(std::string_view("shot x\0y.png", 12), steps, e));
    EXPECT_EQ(e.word, std::string("x\0y.png", 7));
    EXPECT_EQ(e.what, "is not a file name: it holds a NUL byte");
}

// The word --save-keys writes for a key types that key again; the seed word gives its number.
TEST(keyscript_test, ScriptWordsTypeTheirKeysAgain) {
    const struct {
        std::uint16_t word;
        const char* text;
    } rows[] = {
        {0x1C0D, "enter"},    {0x4B00, "left"},     {0x4B34, "kp4"},      {0x2064, "d"},
        {0x2044, "D"},        {0x4400, "f10"},      {0x3920, "space"},    {0x0423, "key 0423"},
        {0x2822, "key 2822"}, {0x2004, "key 2004"}, {0x0000, "key 0000"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(host::script_word(r.word), r.text);
        std::vector<host::script_step> steps;
        host::script_error e;
        ASSERT_TRUE(host::parse_script(host::script_word(r.word), steps, e)) << e.what;
        EXPECT_EQ(words_of(steps), std::vector<std::uint16_t>{r.word});
    }
    std::vector<host::script_step> steps;
    host::script_error e;
    int seed = -1;
    ASSERT_TRUE(host::parse_script("# a comment first\nseed 0042 enter", steps, e, seed));
    EXPECT_EQ(seed, 42);
    ASSERT_TRUE(host::parse_script("enter", steps, e, seed));
    EXPECT_EQ(seed, -1);
}

// A recording replays as it was taken: the script it writes reads back as the same keys with
// the same frames of time before each, however long the waits (split below the largest a
// script takes) and however the keys come (characters one after another as one quoted text),
// with its pace and each later pass's seed where the pass began.
TEST(keyscript_test, ARecordingReadsBackAsItWasTaken) {
    struct taken {
        long frames;
        std::uint16_t word;
        host::script_step::kind_t kind;
    };
    using k = host::script_step;
    const taken keys[] = {
        {0, 0x4D00, k::key},   {35, 0x2064, k::key},         {0, 0x2064, k::key},
        {0, 0x0423, k::key},   {0, 0x2822, k::key},          {0, 0x011B, k::key},
        {0, 4321, k::seed},    {0, 0x3920, k::key},          {1999999998, 0x1C0D, k::key},
        {0, 0x0000, k::pause}, {2999999999, 0x2044, k::key}, {0, 0x011B, k::key},
    };
    host::recording_start();
    for (const taken& t : keys)
        if (t.kind == k::seed)
            host::recording_seed(t.word);
        else
            host::recording_key(t.frames, t.word, t.kind == k::pause);
    const std::string text = host::recording_script(7, 35, "sr-Cyrl", 1000000000);
    std::string error;
    ASSERT_TRUE(host::use_script_text(text, "saved", error)) << error << "\n" << text;
    EXPECT_EQ(host::script_seed(), 7);
    EXPECT_EQ(host::script_fps(), 35);
    EXPECT_EQ(host::script_language(), find_language("sr-Cyrl"));
    std::vector<host::script_step> steps;
    host::script_error e;
    ASSERT_TRUE(host::parse_script(text, steps, e)) << e.word << " " << e.what;
    std::vector<host::script_step>::const_iterator at = steps.begin();
    auto waited = [&] {
        long frames = 0;
        for (; at != steps.end() && at->kind == k::wait; ++at)
            frames += at->count;
        return frames;
    };
    for (const taken& t : keys) {
        EXPECT_EQ(waited(), t.frames);
        ASSERT_NE(at, steps.end());
        EXPECT_EQ(at->kind, t.kind);
        if (t.kind == k::key) {
            EXPECT_EQ(at->word, t.word);
        } else if (t.kind == k::seed) {
            EXPECT_EQ(at->count, t.word);
        }
        ++at;
    }
    EXPECT_EQ(waited(), 1000000000);
    EXPECT_EQ(at, steps.end());
    // Characters one after another are one quoted text, with '#' in it.
    EXPECT_NE(text.find("\"dd#\"\n"), std::string::npos) << text;
    host::use_script({});
}

// A recording never grows past the largest script --keys reads: the keys after that are left
// out, and what was kept still reads.
TEST(keyscript_test, ARecordingStopsAtTheLargestScript) {
    host::recording_start();
    long keys = 0;
    for (; keys < 3'000'000 && !host::recording_cut(); ++keys)
        host::recording_key(0, 0x0E08); // "backspace", longer than any word that types it
    EXPECT_TRUE(host::recording_cut());
    const std::string text = host::recording_script(1, 70, "en", 999999999L * 3);
    EXPECT_LE(text.size(), std::size_t{16} << 20);
    EXPECT_GT(text.size(), (std::size_t{16} << 20) - 2048);
    std::vector<host::script_step> steps;
    host::script_error e;
    ASSERT_TRUE(host::parse_script(text, steps, e)) << e.word << " " << e.what;
    EXPECT_EQ(static_cast<long>(steps.size()), keys - 1);
}

TEST_F(script_file_test, LoadErrorIsOneLineWithFileLineAndWord) {
    const std::string path = write("bad.keys", "right\nright zz\n");
    std::string error;
    ASSERT_FALSE(host::load_script(path, error));
    EXPECT_EQ(error, path + ":2: 'zz' is not a key script word");

    const std::string missing = (dir / "none.keys").string();
    ASSERT_FALSE(host::load_script(missing, error));
    EXPECT_NE(error.find(missing), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST_F(script_run_test, ScriptTypesOneKeyWhenTheQueueIsEmpty) {
    script("a b");
    std::uint16_t w = 0;
    ASSERT_TRUE(look(&w));
    EXPECT_EQ(w, 0x1E61);
    ASSERT_TRUE(look(&w)); // not taken yet: the script waits for it
    EXPECT_EQ(w, 0x1E61);
    EXPECT_EQ(pc::getch(), 'a');
    EXPECT_EQ(pc::getch(), 'b');
    EXPECT_FALSE(look());
}

TEST_F(script_run_test, WaitAnswersNoKeyToItsLooks) {
    script("wait 3 x");
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(look()) << n;
    std::uint16_t w = 0;
    ASSERT_TRUE(look(&w));
    EXPECT_EQ(w, 0x2D78);

    script("wait 0 x");
    EXPECT_TRUE(look());
}

// A read that waits waits out the script's wait, a frame of time for each of its frames (the
// menu's time in a film, tests/e2e/waits.sh), and takes the key after it.
TEST_F(script_run_test, AReadWaitsOutAWait) {
    script("wait 5 x wait 4 y");
    EXPECT_FALSE(look());
    EXPECT_EQ(pc::getch(), 'x');       // after the four frames of the wait that were left
    EXPECT_EQ(pc::bioskey(0), 0x1579); // and the second wait's four
    EXPECT_FALSE(look());
}

// A script made from its text keeps its quoted texts and file names in the text: each character
// of a text is typed when the keyboard asks, and the names are the ones written.
TEST_F(script_run_test, TextsAndNamesAreTakenFromTheScriptsText) {
    std::string error;
    ASSERT_TRUE(host::use_script_text(
        "\xEF\xBB\xBFseed 9 \"ab\" shot \"a b.png\" picture p#x\n\"\"c", "t.keys", error))
        << error;
    EXPECT_EQ(host::script_seed(), 9);
    EXPECT_EQ(host::script_look(), "");
    const std::vector<host::script_output> files = host::script_outputs();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].path, "a b.png");
    EXPECT_EQ(files[1].path, "p");
    std::uint16_t w = 0;
    ASSERT_TRUE(look(&w));
    EXPECT_EQ(w, 0x1E61);
    ASSERT_TRUE(look(&w)); // the b is not typed before the a is taken
    EXPECT_EQ(w, 0x1E61);
    EXPECT_EQ(pc::getch(), 'a');
    EXPECT_EQ(pc::getch(), 'b');
    host::use_script({}); // before the shots are reached
    EXPECT_FALSE(host::use_script_text("right \"a\xC3\xA9\"", "t.keys", error));
    EXPECT_EQ(error.rfind("t.keys:1: '", 0), 0u) << error;
    EXPECT_NE(error.find("holds a character no key types"), std::string::npos) << error;
}

TEST_F(script_run_test, QuitEndsTheProgramAtOnce) {
    script("quit x");
    EXPECT_EXIT(look(), ::testing::ExitedWithCode(0), "");
}

TEST_F(script_file_test, ShotShowsTheVisualPageWhenTheScriptReachesIt) {
    host::serve();
    int driver = pc::VGA;
    int mode = pc::VGAMED;
    pc::initgraph(&driver, &mode, ".");
    pc::setrgbpalette(2, 20, 40, 255);
    pc::putpixel(10, 20, 14);
    pc::setactivepage(1);
    pc::putpixel(10, 20, 2);
    pc::setvisualpage(1);

    pc::reset_keyboard();
    const std::string first = (dir / "first.png").string();
    const std::string second = (dir / "second.png").string();
    std::vector<host::script_step> steps;
    host::script_error e;
    const std::string third = (dir / "third.png").string();
    ASSERT_TRUE(
        host::parse_script("shot " + first + " x shot " + second + " picture " + third, steps, e));
    host::use_script(steps);

    ASSERT_TRUE(look()); // the first shot is taken before the key is typed
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(second));
    pc::setvisualpage(0);
    EXPECT_EQ(pc::getch(), 'x');
    EXPECT_FALSE(look());
    host::use_script({});

    const rgb_picture shown_first = read_png(first);
    // (20, 40, 255) keeps 6 bits a channel: 5, 10, 63, shown as 20, 40, 255.
    EXPECT_EQ(shown_first.at(10, 20), 0x1428FF);
    EXPECT_EQ(shown_first.width, 640);
    EXPECT_EQ(shown_first.height, 350);
    EXPECT_EQ(shown_first.at(11, 20), 0x000000);
    EXPECT_EQ(read_png(second).at(10, 20), 0xFFFF55);
    // A picture: the same screen as the monitor showed it, each row a row of the page in order.
    const rgb_picture shown_third = read_png(third);
    EXPECT_EQ(shown_third.width, 640);
    EXPECT_EQ(shown_third.height, 480);
    EXPECT_EQ(pictures::rows_shown(shown_third, read_png(second)).size(), 480u);
}

} // namespace
