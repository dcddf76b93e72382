// The keyboard and everything that feeds it: the key table, key scripts, the queue and getch,
// the command line, the pace of frames, and the C-library bits (rand, itoa) and PNG shots.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "host/display.h"
#include "host/keyscript.h"
#include "host/options.h"
#include "host/png.h"
#include "host/runtime.h"
#include "pc/clib.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "pc/keymap.h"
#include "pc/machine.h"

namespace {

using pc::keycode;
using pc::native_key;

// ---- the key table -------------------------------------------------------------------------

native_key press(keycode code, const char* mods = "") {
    // Each modifier is one letter looked up anywhere in mods, so their order is free: "SN" and
    // "NS" both give Shift held with NumLock on. An empty mods leaves the five flags false.
    native_key k;
    k.code = code;
    k.shift = std::strchr(mods, 'S') != nullptr;
    k.caps_lock = std::strchr(mods, 'C') != nullptr;
    k.num_lock = std::strchr(mods, 'N') != nullptr;
    k.ctrl = std::strchr(mods, '^') != nullptr;
    k.alt = std::strchr(mods, 'A') != nullptr;
    return k;
}

// A word holds the scan code in its high byte and the character in its low byte: the a key gives
// 0x1E61, scan code 0x1E and character 0x61. A key with no character has a low byte of 0, as F10
// has in 0x4400. The whole word 0 means that the key gives the program nothing.
TEST(Keymap, WordsOfServiceSixteenFunctionZero) {
    struct row {
        keycode code;
        const char* mods; // S shift, C caps lock, N num lock, ^ ctrl, A alt
        std::uint16_t word;
    };
    // NumLock and Shift change the low byte of a keypad word and leave the scan code: kp4 is
    // 0x4B00 or 0x4B34. Function keys work the other way round, with no character and a scan code
    // that moves with the modifier: F1 is 0x3B, 0x54 with Shift and 0x5E with Ctrl.
    const row rows[] = {
        {keycode::enter, "", 0x1C0D},
        {keycode::kp_enter, "", 0x1C0D},
        {keycode::kp_enter, "N", 0x1C0D},
        {keycode::esc, "", 0x011B},
        {keycode::backspace, "", 0x0E08},
        {keycode::tab, "", 0x0F09},
        {keycode::space, "", 0x3920},
        // Grey arrows, whatever NumLock says.
        {keycode::up, "", 0x4800},
        {keycode::left, "N", 0x4B00},
        {keycode::right, "", 0x4D00},
        {keycode::down, "S", 0x5000},
        // The keypad: arrows with NumLock off, digits with it on; Shift turns NumLock round.
        {keycode::kp8, "", 0x4800},
        {keycode::kp4, "", 0x4B00},
        {keycode::kp6, "", 0x4D00},
        {keycode::kp2, "", 0x5000},
        {keycode::kp8, "N", 0x4838},
        {keycode::kp4, "N", 0x4B34},
        {keycode::kp6, "N", 0x4D36},
        {keycode::kp2, "N", 0x5032},
        {keycode::kp4, "SN", 0x4B00},
        {keycode::kp4, "S", 0x4B34},
        {keycode::kp7, "N", 0x4737},
        {keycode::kp7, "", 0x4700},
        {keycode::home, "", 0x4700},
        {keycode::kp9, "N", 0x4939},
        {keycode::kp1, "N", 0x4F31},
        {keycode::kp3, "N", 0x5133},
        {keycode::kp5, "N", 0x4C35},
        {keycode::kp5, "", 0x4C00},
        {keycode::kp0, "N", 0x5230},
        {keycode::kp0, "", 0x5200},
        {keycode::insert, "", 0x5200},
        {keycode::kp_period, "N", 0x532E},
        {keycode::kp_period, "", 0x5300},
        {keycode::del, "", 0x5300},
        // Function keys; F11, F12 and Pause are not handed out, nor is Alt+Enter.
        {keycode::f1, "", 0x3B00},
        {keycode::f10, "", 0x4400},
        {keycode::f1, "S", 0x5400},
        {keycode::f1, "^", 0x5E00},
        {keycode::f10, "A", 0x7100},
        {keycode::f11, "", 0},
        {keycode::f12, "", 0},
        {keycode::pause, "", 0},
        {keycode::enter, "A", 0},
        {keycode::kp_enter, "A", 0},
        // Letters: Shift xor CapsLock; Ctrl gives the control character, Alt no character.
        {keycode::a, "", 0x1E61},
        {keycode::a, "S", 0x1E41},
        {keycode::a, "C", 0x1E41},
        {keycode::a, "SC", 0x1E61},
        {keycode::d, "", 0x2064},
        {keycode::d, "S", 0x2044},
        {keycode::c, "^", 0x2E03},
        {keycode::z, "^", 0x2C1A},
        {keycode::a, "A", 0x1E00},
        // Digits and punctuation; CapsLock leaves them alone.
        {keycode::d1, "", 0x0231},
        {keycode::d1, "C", 0x0231},
        {keycode::d5, "", 0x0635},
        {keycode::d0, "", 0x0B30},
        {keycode::d1, "S", 0x0221},
        {keycode::d2, "S", 0x0340},
        {keycode::d3, "S", 0x0423},
        {keycode::period, "", 0x342E},
        {keycode::comma, "", 0x332C},
        {keycode::slash, "S", 0x353F},
        {keycode::minus, "", 0x0C2D},
        {keycode::semicolon, "S", 0x273A},
    };
    for (const row& r : rows) {
        // The rows carry no names, so the trace gives the key number and modifiers of a row that
        // fails. EXPECT rather than ASSERT lets the rows after it run too.
        SCOPED_TRACE(::testing::Message()
                     << "key " << static_cast<int>(r.code) << " mods '" << r.mods << "'");
        EXPECT_EQ(pc::bios_word(press(r.code, r.mods)), r.word);
    }
}

// A round trip: key_for_char finds the key and its Shift state, and bios_word turns them back into
// a word whose low byte must be the character it started from.
TEST(Keymap, EveryPrintableCharacterHasAKeyThatTypesIt) {
    for (int c = ' '; c <= '~'; ++c) {
        SCOPED_TRACE(static_cast<char>(c));
        native_key k;
        // ASSERT stops here because the checks below would otherwise read a key that was not
        // filled in for this character.
        ASSERT_TRUE(pc::key_for_char(static_cast<char>(c), k));
        EXPECT_EQ(pc::bios_word(k) & 0xFF, c);
        // Shift is the one modifier allowed, so typed text does not hang on the state of CapsLock
        // or NumLock.
        EXPECT_FALSE(k.caps_lock || k.num_lock || k.ctrl || k.alt);
        // This compares enum values, so it needs the main block's codes declared before
        // keycode::up. A new main-block key added after the arrows would break it.
        EXPECT_LT(static_cast<int>(k.code), static_cast<int>(keycode::up)); // main block only
    }
    native_key k;
    EXPECT_TRUE(pc::key_for_char('D', k) && k.code == keycode::d && k.shift);
    EXPECT_TRUE(pc::key_for_char('d', k) && k.code == keycode::d && !k.shift);
    EXPECT_TRUE(pc::key_for_char('!', k) && k.code == keycode::d1 && k.shift);
    EXPECT_TRUE(pc::key_for_char('7', k) && k.code == keycode::d7 && !k.shift);
    // Newline and tab have keys of their own but are refused as characters; scripts name those
    // keys with the words enter and tab. '\x80' is negative where plain char is signed, so
    // key_for_char has to cope with a value below zero as well as one past '~'.
    for (char c : {'\n', '\t', '\x7F', '\x80', '\0'})
        EXPECT_FALSE(pc::key_for_char(c, k)) << static_cast<int>(c);
}

// ---- key scripts: parsing ------------------------------------------------------------------

std::vector<std::uint16_t> words_of(const std::vector<host::script_step>& steps) {
    // Steps of other kinds carry no key and are passed over; the order of the keys is kept.
    std::vector<std::uint16_t> w;
    for (const host::script_step& s : steps)
        if (s.kind == host::script_step::key) w.push_back(s.word);
    return w;
}

// Quoted text is typed character by character, and a # inside it is a key, while outside quotes a
// # starts a comment even when it touches a word, as in "right#". The digit names such as kp4 give
// the NumLock word 0x4B34, and kpleft gives the arrow word 0x4B00 of the same key.
TEST(KeyScript, WordsBecomeBiosWords) {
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
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        std::vector<host::script_step> steps;
        host::script_error e;
        ASSERT_TRUE(host::parse_script(r.text, steps, e)) << e.word << " " << e.what;
        EXPECT_EQ(words_of(steps), r.words);
    }
}

// Newlines and blanks separate words alike, and quotes keep "a b.png" together as one path.
TEST(KeyScript, WaitShotPauseAndQuit) {
    std::vector<host::script_step> steps;
    host::script_error e;
    ASSERT_TRUE(host::parse_script("right\nwait 200 shot \"a b.png\" pause quit", steps, e));
    // The lines below index steps[0] to steps[4], so a wrong size has to stop the test before
    // them.
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].kind, host::script_step::key);
    EXPECT_EQ(steps[1].kind, host::script_step::wait);
    EXPECT_EQ(steps[1].count, 200);
    EXPECT_EQ(steps[2].kind, host::script_step::shot);
    EXPECT_EQ(steps[2].path, "a b.png");
    EXPECT_EQ(steps[3].kind, host::script_step::pause);
    EXPECT_EQ(steps[4].kind, host::script_step::end_now);
}

TEST(KeyScript, FaultsNameTheWordAndItsLine) {
    struct row {
        const char* text;
        int line;
        const char* word;
    };
    // A text that is not closed ends with its line, so the fault in "enter \"abc\nright" names the
    // quote and abc but not right.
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
        {"enter \"abc\nright", 1, "\"abc"},
        {"d \"", 1, "\""}, // a lone quote opens a text that never closes
        {"\"caf\xC3\xA9\"", 1, "\"caf\xC3\xA9\""},
        {"\"a\tb\"", 1, "\"a\tb\""},
        {"\xC3\xA9", 1, "\xC3\xA9"},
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
    // The length is given because the text holds a NUL: seven bytes are the five letters, the
    // newline and the NUL. Built from a plain C string, the view would end after the newline and
    // the script would parse.
    ASSERT_FALSE(host::parse_script(std::string_view("right\n\0", 7), steps, e));
    EXPECT_EQ(e.line, 2);
    // The count and character form is needed here, since a string made from the literal "\0" would
    // be empty.
    EXPECT_EQ(e.word, std::string(1, '\0'));
}

// Gives a test a directory for its files and removes it afterwards with whatever the test left
// there. The process id in its name keeps test programs running at the same time out of each
// other's files.
class ScriptFile : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("brownian-input-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Writes text up to its NUL and returns the full path. The file is closed before the return,
    // so its content has left the stdio buffer by the time another function opens it.
    std::string write(const char* name, const char* text) {
        const std::string path = (dir / name).string();
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(text, f);
        std::fclose(f);
        return path;
    }
};

// The message for a bad word is pinned exactly, in the form path, line, word. For a file that
// cannot be opened it must name the path and stay on one line, but the wording is left open.
TEST_F(ScriptFile, LoadErrorIsOneLineWithFileLineAndWord) {
    const std::string path = write("bad.keys", "right\nright zz\n");
    std::string error;
    ASSERT_FALSE(host::load_script(path, error));
    EXPECT_EQ(error, path + ":2: 'zz' is not a key script word");

    const std::string missing = (dir / "none.keys").string();
    ASSERT_FALSE(host::load_script(missing, error));
    EXPECT_NE(error.find(missing), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// ---- the queue, getch and the lazy script ---------------------------------------------------

// The look the animation makes once a frame: true when a key is waiting; its word in *word.
bool look(std::uint16_t* word = nullptr) {
    // Function 1 of interrupt 0x16, chosen by the high byte of AX, reports the next key without
    // taking it. The zero flag set means that no key waits. AX is copied out in either case, so
    // *word means something when the result is true and not otherwise.
    pc::regpack r;
    r.ax = 0x0100;
    pc::intr(0x16, &r);
    if (word) *word = r.ax;
    return (r.flags & pc::zero_flag) == 0;
}

// The queue and the script are shared by the whole process and outlive a test. SetUp therefore
// empties both, and TearDown drops the script so that unread steps cannot type into a later test.
class Keyboard : public ::testing::Test {
  protected:
    void SetUp() override {
        host::serve();
        pc::reset_keyboard();
        host::use_script({});
    }
    void TearDown() override { host::use_script({}); }
    // ASSERT_TRUE needs a function that returns void. When it fails it leaves this helper but not
    // the test, which then goes on without the new script.
    static void script(const char* text) {
        std::vector<host::script_step> steps;
        host::script_error e;
        ASSERT_TRUE(host::parse_script(text, steps, e)) << e.word;
        host::use_script(steps);
    }
};

// Twenty keys go in, 0x1E01 to 0x1E14, and the first fifteen come out, up to 0x1E0F. A full queue
// drops the new key and keeps the old ones. bioskey(1) looks and bioskey(0) takes; on an empty
// queue the look gives 0.
TEST_F(Keyboard, QueueIsFirstInFirstOutAndHoldsFifteenKeys) {
    for (int n = 1; n <= 20; ++n)
        pc::push_key(static_cast<std::uint16_t>(0x1E00 + n));
    std::uint16_t w = 0;
    ASSERT_TRUE(look(&w));
    EXPECT_EQ(w, 0x1E01);
    EXPECT_EQ(pc::bioskey(1), 0x1E01); // looking takes nothing
    for (int n = 1; n <= 15; ++n)
        EXPECT_EQ(pc::bioskey(0), 0x1E00 + n);
    EXPECT_FALSE(look());
    EXPECT_EQ(pc::bioskey(1), 0);

    pc::push_key(0x011B);
    pc::reset_keyboard();
    EXPECT_FALSE(look());
}

// F10 is 0x4400, so the first getch returns its low byte, 0, and the next one its scan code, 0x44.
// The code kept between the two calls lives outside the queue, and reset_keyboard, the looks and
// bioskey have to be understood with that in mind.
TEST_F(Keyboard, GetchHandsAKeyWithoutCharacterAsZeroThenItsScanCode) {
    pc::push_key(0x4400); // F10
    pc::push_key(0x1E61); // a
    std::uint16_t w = 0;
    ASSERT_TRUE(look(&w));
    EXPECT_EQ(w, 0x4400);
    EXPECT_EQ(pc::getch(), 0);
    // The kept scan code is not in the queue: the look sees the next key.
    ASSERT_TRUE(look(&w));
    EXPECT_EQ(w, 0x1E61);
    EXPECT_EQ(pc::getch(), 0x44);
    EXPECT_EQ(pc::getch(), 'a');
    EXPECT_FALSE(look());

    // A look with only a kept code finds nothing, and getch answers it without reading.
    pc::push_key(0x3B00); // F1
    EXPECT_EQ(pc::getch(), 0);
    EXPECT_FALSE(look());
    EXPECT_EQ(pc::getch(), 0x3B);

    // bioskey knows nothing of the kept code either.
    pc::push_key(0x5000); // Down
    pc::push_key(0x3062); // b
    EXPECT_EQ(pc::getch(), 0);
    // The b was pushed after Down, yet bioskey takes it while the second half of Down, 0x50, is
    // still owed to getch.
    EXPECT_EQ(pc::bioskey(0), 0x3062);
    EXPECT_EQ(pc::getch(), 0x50);

    // Function 0 of the interrupt takes the key and leaves its whole word in AX, so the look that
    // follows finds an empty queue.
    pc::regpack r;
    r.ax = 0x0000;
    pc::push_key(0x1C0D);
    pc::intr(0x16, &r);
    EXPECT_EQ(r.ax, 0x1C0D);
    EXPECT_FALSE(look());
}

// Looks do not move the script past a key that is still waiting: the a is seen twice, and b turns
// up after getch has taken a.
TEST_F(Keyboard, ScriptTypesOneKeyWhenTheQueueIsEmpty) {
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

// A wait is counted in looks, not in time. With "wait 3 x" three looks find nothing, and the
// fourth types x and sees it at once.
TEST_F(Keyboard, WaitAnswersNoKeyToItsLooks) {
    script("wait 3 x");
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(look()) << n;
    std::uint16_t w = 0;
    ASSERT_TRUE(look(&w));
    EXPECT_EQ(w, 0x2D78);

    script("wait 0 x");
    EXPECT_TRUE(look());
}

// A blocking read has no way to answer that there is no key, so it drops what is left of a wait
// and goes on to the next key.
TEST_F(Keyboard, BlockingReadEndsAWait) {
    script("wait 5 x wait 4 y");
    EXPECT_FALSE(look());
    EXPECT_EQ(pc::getch(), 'x');       // four looks of the wait were left
    EXPECT_EQ(pc::bioskey(0), 0x1579); // the second wait ends at once too
    EXPECT_FALSE(look());
}

// Reads the file back through libpng rather than through the project's own code. The result is
// 0xRRGGBB, or -1 on failure, which no colour can equal. w and h are written on success alone, and
// x and y must lie inside the picture.
int pixel_of_png(const std::string& path, int x, int y, int* w = nullptr, int* h = nullptr) {
    png_image image;
    // libpng's simplified reader needs the structure zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return -1;
    // The format comes before PNG_IMAGE_SIZE, which works out the buffer from it: three bytes a
    // pixel, with no gap between rows.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return -1;
    if (w) *w = static_cast<int>(image.width);
    if (h) *h = static_cast<int>(image.height);
    // In a picture 3 wide, pixel (1, 1) starts at byte 3 * (1 * 3 + 1) = 12.
    const std::size_t at = 3 * (static_cast<std::size_t>(y) * image.width + x);
    return bytes[at] << 16 | bytes[at + 1] << 8 | bytes[at + 2];
}

// The two pages hold different colours at the same point, so the colour in a shot tells which page
// it came from. Page 1 is visible at the first shot and page 0 at the second.
TEST_F(ScriptFile, ShotShowsTheVisualPageWhenTheScriptReachesIt) {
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
    ASSERT_TRUE(host::parse_script("shot " + first + " x shot " + second, steps, e));
    host::use_script(steps);

    ASSERT_TRUE(look()); // the first shot is taken before the key is typed
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(second));
    // The page is switched between the two shots. The second shot is taken by the look after x has
    // been read, so it has to show the page visible then and not the one visible when the script
    // was set.
    pc::setvisualpage(0);
    EXPECT_EQ(pc::getch(), 'x');
    EXPECT_FALSE(look());
    // This fixture clears its directory but not the script, so the test has to drop it itself.
    host::use_script({});

    int w = 0;
    int h = 0;
    // (20, 40, 255) keeps 6 bits a channel: 5, 10, 63, shown as 20, 40, 255.
    EXPECT_EQ(pixel_of_png(first, 10, 20, &w, &h), 0x1428FF);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 350);
    // The neighbouring pixel is black, so the colour sits at exactly one x and is not a filled
    // area or a shifted row.
    EXPECT_EQ(pixel_of_png(first, 11, 20), 0x000000);
    EXPECT_EQ(pixel_of_png(second, 10, 20), 0xFFFF55);
}

// EXPECT_EXIT runs the statement in a child process, so the exit does not end the test run. A look
// that returned would fail the test, since the child would not have exited by itself.
TEST_F(Keyboard, QuitEndsTheProgramAtOnce) {
    script("quit x");
    EXPECT_EXIT(look(), ::testing::ExitedWithCode(0), "");
}

// With queue and script both empty the read could never finish. Outside headless mode that is an
// error, with status 1 and a message on stderr.
TEST_F(Keyboard, BlockingReadWithNothingToReadIsFatal) {
    EXPECT_EXIT(pc::getch(), ::testing::ExitedWithCode(1), "no key waiting");
}

TEST_F(Keyboard, HeadlessEndsAtTheFirstLookAfterTheScript) {
    // The statuses 3, 4 and 5 tell which step went wrong. The getch takes x, two looks use up the
    // wait, and the third look finds the script at its end and exits with 0.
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
    // The second getch has nothing to read. In headless mode that is a normal end with status 0,
    // unlike the fatal read in the test above.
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

// The first look starts the count, so 71 looks span 70 frames, which at 70 a second must be 1000
// ms exactly. Whole steps of 14 ms would give 980. The long wait keeps the script from ending,
// which would end the program before the time is printed.
TEST_F(Keyboard, HeadlessLooksKeepThePaceOnItsClock) {
    EXPECT_EXIT(
        {
            script("wait 1000");
            host::options o;
            o.headless = true;
            o.frames_per_s = 70;
            host::start(o);
            const std::uint64_t t0 = host::headless_display.ticks_ms();
            for (int n = 0; n <= 70; ++n)
                look();
            std::fprintf(stderr, "ms %llu\n",
                         static_cast<unsigned long long>(host::headless_display.ticks_ms() - t0));
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "ms 1000\n");
}

// SIGTERM ends the program at its next look, with status 0; a program that stops looking ends
// at a second signal, with the shell's status for it.
TEST_F(Keyboard, SignalsEndTheProgram) {
    // The end of a script in headless mode also exits with 0, so the wait must outlast the loop
    // for that status to prove anything about the signal. Status 3 means that 5000 looks passed
    // without an end.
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
    // No look is made here, so the first signal cannot end the program and a later one has to.
    // SIGINT is 2, which makes the expected status 130.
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

// ---- the pace ------------------------------------------------------------------------------

TEST(Pace, SeventyFramesTakeOneSecond) {
    // The pacer keeps the schedule between calls. pace returns the milliseconds to sleep and sets
    // show to whether this frame is to be drawn.
    host::pacer p;
    bool show = false;
    std::uint64_t now = 5000;
    EXPECT_EQ(host::pace(p, now, 70, show), 0u); // the first look starts the count
    for (int n = 1; n <= 70; ++n) {
        // The clock moves by just the sleep asked for, so rounding errors would add up. A frame
        // lasts 14.28 ms: 70 sleeps of 14 make 980 and 70 of 15 make 1050, so the fraction has to
        // be carried from frame to frame to reach 1000.
        now += host::pace(p, now, 70, show);
        EXPECT_TRUE(show);
    }
    EXPECT_EQ(now, 6000u);
}

// A late frame does not move the schedule: after looks at 45, 70 and 81 the due times are still
// multiples of 20, and the look at 95 sleeps 5 ms to reach 100. Being less than a frame late hides
// the frame unless the one before was hidden.
TEST(Pace, LateFramesAreNotShownButNeverTwoInARow) {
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
    // The count began again at 500, so the next frame is due at 520. Without the new start the old
    // due times from 120 on would all be late, and frames would rush by with no sleep.
    EXPECT_EQ(host::pace(p, 500, 50, show), 20u);
    // No pace at 0 frames a second.
    host::pacer q;
    for (std::uint64_t t : {0u, 0u, 1u, 1000u}) {
        EXPECT_EQ(host::pace(q, t, 0, show), 0u);
        EXPECT_TRUE(show);
    }
}

// ---- the command line ----------------------------------------------------------------------

host::parse_result parse(std::vector<const char*> args) {
    // The program's name takes the place of argv[0]. args is a copy, so the caller's list stays as
    // it was. No null pointer follows the last word, so parse_options has to go by the count.
    args.insert(args.begin(), "brownian");
    return host::parse_options(static_cast<int>(args.size()), args.data());
}

TEST(Options, GoodCommandLines) {
    host::parse_result r = parse({});
    ASSERT_EQ(r.action, host::parse_result::run);
    EXPECT_FALSE(r.opts.headless);
    EXPECT_TRUE(r.opts.keys.empty());
    // A seed of -1 means that none was given; it lies outside the range 0 to 65535 that the option
    // accepts.
    EXPECT_EQ(r.opts.seed, -1);
    EXPECT_EQ(r.opts.frames_per_s, 70);
    EXPECT_EQ(r.opts.scale, 1);
    EXPECT_FALSE(r.opts.fullscreen);

    r = parse({"--headless", "--keys", "k.txt", "--seed", "5", "--fps", "0", "--scale", "8",
               "--fullscreen"});
    ASSERT_EQ(r.action, host::parse_result::run) << r.message;
    EXPECT_TRUE(r.opts.headless);
    EXPECT_EQ(r.opts.keys, "k.txt");
    EXPECT_EQ(r.opts.seed, 5);
    EXPECT_EQ(r.opts.frames_per_s, 0);
    EXPECT_EQ(r.opts.scale, 8);
    EXPECT_TRUE(r.opts.fullscreen);

    // Both spellings, with = and with a separate word, may be mixed. 65535 and 1000 are the
    // highest values taken, and a lone - is a value for --keys and not an option.
    r = parse({"--seed=65535", "--fps=1000", "--scale=1", "--keys=-", "--seed", "0"});
    ASSERT_EQ(r.action, host::parse_result::run) << r.message;
    EXPECT_EQ(r.opts.seed, 0); // the later one counts
    EXPECT_EQ(r.opts.frames_per_s, 1000);
    EXPECT_EQ(r.opts.keys, "-");

    r = parse({"--keys", "-"});
    EXPECT_EQ(r.opts.keys, "-");
    EXPECT_TRUE(r.opts.record.empty());
    EXPECT_EQ(r.opts.record_frames, 0);
    EXPECT_TRUE(r.opts.stats.empty());

    // The frame bound comes before the film it belongs to, so whether --record is present can be
    // judged only after the whole line has been read.
    r = parse({"--record-frames", "150", "--record", "a.gif", "--stats=s.csv"});
    ASSERT_EQ(r.action, host::parse_result::run) << r.message;
    EXPECT_EQ(r.opts.record, "a.gif");
    EXPECT_EQ(r.opts.record_frames, 150);
    EXPECT_EQ(r.opts.stats, "s.csv");
}

// An option does not take a following option as its value, so "--seed --fps 5" blames --seed; yet
// "--seed -1" takes -1 as a value and refuses it as out of range. An empty value after = is a
// fault and is not filled from the next word.
TEST(Options, FaultsAreOneLineNamingTheWord) {
    struct row {
        std::vector<const char*> args;
        const char* word;
    };
    const row rows[] = {
        {{"--foo"}, "'--foo'"},
        {{"-h"}, "'-h'"},
        {{"--headless", "extra"}, "'extra'"},
        {{"--seed"}, "'--seed'"},
        {{"--seed", "--fps", "5"}, "'--seed'"},
        {{"--keys"}, "'--keys'"},
        {{"--keys="}, "''"},
        {{"--seed", "65536"}, "'65536'"},
        {{"--seed", "-1"}, "'-1'"},
        {{"--seed", "abc"}, "'abc'"},
        {{"--seed=", "5"}, "''"},
        {{"--seed", "5x"}, "'5x'"},
        {{"--seed", "99999999999"}, "'99999999999'"},
        {{"--fps", "1001"}, "'1001'"},
        {{"--scale", "0"}, "'0'"},
        {{"--scale=9"}, "'9'"},
        {{"--headless=1"}, "'--headless'"},
        {{"--help=x"}, "'--help'"},
        {{"--record"}, "'--record'"},
        {{"--stats="}, "''"},
        {{"--record", "a.gif", "--record-frames", "0"}, "'0'"},
        {{"--record-frames", "5"}, "'--record-frames'"}, // a bound of no film
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.word);
        const host::parse_result p = parse(r.args);
        ASSERT_EQ(p.action, host::parse_result::bad);
        // The quotes are part of the searched word, so '0' cannot be found by chance inside a
        // longer number. The rest of the message may be reworded freely.
        EXPECT_NE(p.message.find(r.word), std::string::npos) << p.message;
        EXPECT_EQ(p.message.find('\n'), std::string::npos) << p.message;
    }
}

TEST(Options, HelpListsEveryOptionAndVersionNamesTheProgram) {
    // --help settles the result at once: the unknown --bogus after it raises no fault.
    const host::parse_result help = parse({"--seed", "3", "--help", "--bogus"});
    ASSERT_EQ(help.action, host::parse_result::done);
    for (const char* name : {"--headless", "--keys", "--seed", "--fps", "--scale", "--fullscreen",
                             "--record", "--record-frames", "--stats", "--help", "--version"}) {
        // One line for each, starting with the option.
        EXPECT_NE(help.message.find(std::string("\n  ") + name + " "), std::string::npos) << name;
    }
    const host::parse_result version = parse({"--version"});
    ASSERT_EQ(version.action, host::parse_result::done);
    // The macro is joined to its neighbours by the compiler, so it must be a string literal.
    EXPECT_EQ(version.message, "brownian " BROWNIAN_VERSION "\n");
}

// ---- the C library -------------------------------------------------------------------------

TEST(Rand, TheStandardsExampleGenerator) {
    // Worked by hand from next = next * 1103515245 + 12345, draw = next / 65536 % 32768.
    pc::srand(1);
    // From seed 1 the first next is 1103515245 + 12345 = 1103527590, and divided by 65536 that
    // gives 16838.
    EXPECT_EQ(pc::rand(), 16838);
    EXPECT_EQ(pc::rand(), 5758);
    EXPECT_EQ(pc::rand(), 10113);
    // The same recurrence in 64-bit arithmetic, reduced modulo 2^32 by hand.
    for (unsigned seed : {0u, 1u, 42u, 65535u}) {
        SCOPED_TRACE(seed);
        pc::srand(seed);
        std::uint64_t next = seed;
        for (int n = 0; n < 10000; ++n) {
            // Reducing at each step keeps next below 2^32. The multiplier is below 2^31, so the
            // product stays below 2^63 and cannot overflow 64 bits.
            next = (next * 1103515245ull + 12345ull) % 4294967296ull;
            const int draw = pc::rand();
            // Shifting by 16 and masking with 0x7FFF equals the division and remainder above.
            // ASSERT stops at the first difference, as the draws after it would mostly differ too.
            ASSERT_EQ(draw, static_cast<int>((next >> 16) & 0x7FFF)) << n;
            ASSERT_LE(draw, 32767);
        }
    }
}

// test_clock_s takes no argument, so the test hands it the time through this variable.
std::int64_t clock_at;
std::int64_t test_clock_s() { return clock_at; }

TEST(Rand, ClockSeedIsTheLowBitsOfTheMachinesClock) {
    // The installed machine is shared by the whole process. The copy kept here is put back at the
    // end, or later tests would go on reading the test clock; the loop uses EXPECT so that a
    // failure still reaches that line.
    const pc::machine before_test = pc::installed();
    pc::machine m = before_test;
    m.clock_s = test_clock_s;
    pc::install(m);
    for (const std::int64_t t : {0x0L, 0x5L, 0x12345L, 0x7FFFFFFFFFFFFFFFL}) {
        clock_at = t;
        // The seed keeps 16 bits: 0x12345 gives 0x2345, and the largest time gives 0xFFFF.
        EXPECT_EQ(pc::clock_seed(), static_cast<unsigned>(t & 0xFFFF)) << t;
    }
    pc::install(before_test);
}

// With no --seed the runtime's clock is the calendar time; --seed sets it.
TEST(Rand, RuntimeClockIsTheSeedOrTheTime) {
    // The child reports its seed as its exit status, which carries just 8 bits, so the seed has to
    // be below 256. The option is set in the child and does not reach the checks below.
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
    // The second may change while the seed is read, so the time is taken on both sides and either
    // value is accepted. Comparing for equality also holds when the low 16 bits wrap from 0xFFFF
    // to 0.
    const auto before = static_cast<unsigned>(std::time(nullptr) & 0xFFFF);
    const unsigned seed = pc::clock_seed();
    const auto after = static_cast<unsigned>(std::time(nullptr) & 0xFFFF);
    EXPECT_TRUE(seed == before || seed == after) << seed;
}

// INT_MIN is the hard case, since its positive counterpart does not fit in an int.
TEST(Itoa, DecimalAgreesWithTheStandardLibrary) {
    char buf[40];
    for (int v :
         {0, 1, -1, 9, 10, -10, 99, 100, 12345, 32767, -32768, 65535, 100000, INT_MAX, INT_MIN}) {
        // itoa returns the caller's own buffer and is not told its size. The longest text an int
        // can need, 32 binary digits and the closing NUL, fits in these 40 bytes.
        EXPECT_EQ(pc::itoa(v, buf, 10), buf);
        EXPECT_EQ(std::string(buf), std::to_string(v));
    }
    struct row {
        int value, radix;
        const char* text;
    };
    // A minus sign belongs to radix 10: in radix 16, -1 is written as its 32 bits, ffffffff. Zero
    // still gives one digit and not an empty text.
    const row rows[] = {{255, 16, "ff"},      {5, 2, "101"}, {35, 36, "z"},
                        {-1, 16, "ffffffff"}, {0, 2, "0"},   {8, 8, "10"}};
    for (const row& r : rows) {
        pc::itoa(r.value, buf, r.radix);
        EXPECT_STREQ(buf, r.text) << r.value << " radix " << r.radix;
    }
}

// ---- PNG shots -----------------------------------------------------------------------------

TEST_F(ScriptFile, PngHoldsThePixelsAndAFaultSaysWhy) {
    // Pure red, green and blue would show swapped channels, and 0x123456 has three different
    // bytes. A picture 3 wide and 2 high shows width and height exchanged.
    const pc::rgb pixels[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
    const std::string path = (dir / "six.png").string();
    std::string error;
    ASSERT_TRUE(host::write_png(path.c_str(), pixels, 3, 2, error)) << error;
    int w = 0;
    int h = 0;
    // Pixels lie row by row from the top: n = 4 is column 1 of row 1, which is white.
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(pixel_of_png(path, n % 3, n / 3, &w, &h), static_cast<int>(pixels[n])) << n;
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);

    // The directory "no" does not exist, so the file cannot be created. write_png has to report
    // that and must not make the directory itself.
    const std::string nowhere = (dir / "no" / "such.png").string();
    EXPECT_FALSE(host::write_png(nowhere.c_str(), pixels, 3, 2, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

} // namespace
