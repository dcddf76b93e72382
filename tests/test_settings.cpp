// SPDX-License-Identifier: MIT
// The numeric entry field and the settings dialog: values typed, parameters changed or kept, and
// what the screen shows while they wait for keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "fixture.h"
#include "host/keyscript.h"
#include "pc/console.h"
#include "pc/graphics.h"
#include "settings/settings.h"
#include "shell/shell.h"
#include "state/state.h"
#include "state/texts.h"

namespace {

using pictures::box;
using pictures::picture;

// The dialog's field: box (230, 250)-(290, 270), first digit in text cell (31, 19).
constexpr box field = {230, 250, 290, 270};
// Text cells count from 1 and are 8 x 14 pixels, so cell (31, 19) begins at x = 8 * 30 = 240 and y
// = 14 * 18 = 252, inside the field's outline.
constexpr int col = 31;
constexpr int row = 19;
constexpr int under = 1; // what lies under the field in these tests: blue, unlike any of its own

// Shared by the editor and the dialog tests, which use it under two alias names. Each test begins
// with default parameters, a freshly drawn frame and the small font already selected.
class settings_test : public ::testing::Test {
  protected:
    // The order matters: masa depends on Mr, so the parameters are reset before it is derived, and
    // the graphics screen has to be up before the frame is drawn and the font chosen.
    void SetUp() override {
        reset_state();
        derive_masa();
        grafika();
        okvir();
        pc::settextstyle(pc::SMALL_FONT, pc::HORIZ_DIR, 4);
    }
    void TearDown() override {
        // The script and the keyboard queue outlive a test. A key left over from a test that
        // failed halfway would otherwise be taken by the next editor or dialog.
        host::use_script({});
        pc::reset_keyboard();
    }
};

using editor_test = settings_test;

std::uint16_t run_editor() {
    return editor(field.left, field.top, field.right, field.bottom, col, row);
}

// The cursor for n digits: x1 + 9 + 8 n, from y1 + 4 to y2 - 6.
int cursor_x(int n) { return field.left + 9 + 8 * n; }
// Rows top + 4 to bottom - 6 are 254 to 264, the cursor's 11 yellow rows. The pixels just above
// and below must not be yellow, so a cursor that is too long fails as well as one that is too
// short.
bool cursor_in_column(const picture& p, int x) {
    for (int y = field.top + 4; y <= field.bottom - 6; ++y)
        if (p.at(x, y) != 14) return false;
    return p.at(x, field.top + 3) != 14 && p.at(x, field.bottom - 5) != 14;
}
bool cursor_at(const picture& p, int n) { return cursor_in_column(p, cursor_x(n)); }
// Digits are not drawn in yellow, so a count of 11 over the whole field means one cursor and no
// remains of an earlier one.
int yellow_pixels(const picture& p) { return p.count(field, 14); }

// The console glyph of `ch`, drawn for reference in text cell (1, 1) of page 1.
std::vector<int> glyph(char ch) {
    // Drawing on page 1 leaves the field on page 0 untouched. Page 0 is made active again before
    // returning, since the editor and the dialog are checked there.
    pc::setactivepage(1);
    pc::gotoxy(1, 1);
    pc::putch(ch);
    pc::setactivepage(0);
    std::vector<int> g;
    // Rows first and one column short of the full cell, the same order and size as cell() gives,
    // so that the two vectors can be compared directly.
    for (int y = 0; y < pc::cell_h; ++y)
        for (int x = 0; x < pc::cell_w - 1; ++x)
            g.push_back(pc::page_pixels(1)[y * pc::screen_w + x]);
    return g;
}
// Text cell `c` of row 19 in a picture, without its last column (where the cursor stands).
std::vector<int> cell(const picture& p, int c) {
    // Cell 31 gives x = 240 to 246. Its last column, 247, is where the cursor stands after one
    // digit (230 + 9 + 8), and it would spoil the comparison with a clean glyph.
    std::vector<int> g;
    for (int y = 0; y < pc::cell_h; ++y)
        for (int x = 0; x < pc::cell_w - 1; ++x)
            g.push_back(p.at(8 * (c - 1) + x, 14 * (row - 1) + y));
    return g;
}
bool blank_cell(const picture& p, int c) {
    for (int v : cell(p, c))
        if (v != 0) return false;
    return true;
}

// One run of the editor. A key is a 16-bit word with the scan code in the high byte and the
// character in the low byte; value is the editor's answer, 65535 for Esc.
struct typing {
    const char* what;
    std::vector<std::uint16_t> keys;
    std::uint16_t value;
};

TEST_F(editor_test, AnswersTheNumberTypedAndLeavesItsBoxGrey) {
    using namespace keyed;
    // The low byte decides here: 0x4B34 carries '4' (0x34) and counts as a digit, while 0x4B00 has
    // the same scan code but no character and is ignored. In the same way 0x2308 acts as Backspace
    // (8) and 0x320D as Enter (13).
    const std::uint16_t kp4 = 0x4B34, kp8 = 0x4838, kp4_numlock_off = 0x4B00;
    const std::uint16_t letter_a = 0x1E61, ctrl_h = 0x2308, ctrl_m = 0x320D;
    auto d = digit;
    // The value is kept in 16 bits while typing goes on: 70000 becomes 70000 - 65536 = 4464, and a
    // Backspace then gives 4464 / 10 = 446, not 7000. Typing 65535 cannot be told from Esc by the
    // answer.
    const typing cases[] = {
        {"Enter alone", {enter}, 0},
        {"Esc alone", {esc}, 65535},
        {"Esc after digits", {d('1'), d('2'), d('3'), esc}, 65535},
        {"Backspace takes the last digit", {d('1'), d('2'), d('3'), backspace, d('4'), enter}, 124},
        {"a sixth digit is ignored",
         {d('1'), d('2'), d('3'), d('4'), d('5'), d('6'), enter},
         12345},
        {"leading zeros", {d('0'), d('0'), d('7'), enter}, 7},
        {"above 65535 wraps", {d('7'), d('0'), d('0'), d('0'), d('0'), enter}, 70000 - 65536},
        {"Backspace divides the wrapped value",
         {d('7'), d('0'), d('0'), d('0'), d('0'), backspace, enter},
         4464 / 10},
        {"65535 typed is Esc's code", {d('6'), d('5'), d('5'), d('3'), d('5'), enter}, 65535},
        {"Backspace with no digits", {backspace, backspace, d('9'), enter}, 9},
        {"keypad digits with NumLock on, keypad Enter", {kp4, kp8, enter}, 48},
        {"arrows, NumLock-off keypad and letters do nothing",
         {kp4_numlock_off, up, down, letter_a, d('5'), enter},
         5},
        {"control characters count by their code", {d('4'), d('2'), ctrl_h, d('7'), ctrl_m}, 47},
    };
    for (const typing& c : cases) {
        SCOPED_TRACE(c.what);
        // The surroundings are painted 10 pixels out on every side before each case, so that
        // anything the editor draws past its box shows up as a changed colour.
        pc::setfillstyle(pc::SOLID_FILL, under);
        pc::bar(field.left - 10, field.top - 10, field.right + 10, field.bottom + 10);
        keyed::run r;
        for (std::uint16_t w : c.keys)
            r.key(w);
        r.start();
        EXPECT_EQ(run_editor(), c.value);
        // Keys still waiting would mean that the editor returned before the last key of the case.
        r.expect_all_taken();
        int grey = 0;
        for (int y = field.top; y <= field.bottom; ++y)
            for (int x = field.left; x <= field.right; ++x)
                grey += pc::getpixel(x, y) == 7 ? 1 : 0;
        // Both ends count: 230 to 290 is 61 columns and 250 to 270 is 21 rows, so the outline, the
        // digits and the cursor must all have gone grey.
        EXPECT_EQ(grey, 61 * 21);
        // The rows directly above and below the box are checked along their whole length, corners
        // included; the sides are sampled at half height, y = 260.
        for (int x = field.left - 1; x <= field.right + 1; ++x) {
            EXPECT_EQ(pc::getpixel(x, field.top - 1), under);
            EXPECT_EQ(pc::getpixel(x, field.bottom + 1), under);
        }
        EXPECT_EQ(pc::getpixel(field.left - 1, 260), under);
        EXPECT_EQ(pc::getpixel(field.right + 1, 260), under);
    }
}

TEST_F(editor_test, OpensABlackBoxWithItsCursorBeforeTheFirstCell) {
    keyed::run r;
    // The shot is queued ahead of Enter, so the picture shows the editor waiting for its first
    // key.
    r.shot().key(keyed::enter).start();
    run_editor();
    const picture p = r.picture_at(0);
    EXPECT_TRUE(p.outlined(field, 9));
    EXPECT_TRUE(cursor_at(p, 0));
    // Inside the outline: black but for the cursor's 11 rows.
    const box inside = {field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
    EXPECT_EQ(p.count(inside, 14), 11);
    // The inside is 59 x 19 = 1121 pixels. With the 11 of the cursor taken off, the other 1110
    // must be black, which leaves no room for a third colour.
    EXPECT_EQ(p.count(inside, 0), 59 * 19 - 11);
}

TEST_F(editor_test, EchoesDigitsInTheirCellsAndBackspaceClearsOne) {
    keyed::run r;
    // Three pictures from one run: after 123, after the Backspace that leaves 12, and after the 4
    // that makes 124.
    r.type("123").shot().key(keyed::backspace).shot().type("4").shot().key(keyed::enter).start();
    EXPECT_EQ(run_editor(), 124);
    const picture typed3 = r.picture_at(0);
    const picture erased = r.picture_at(1);
    const picture typed4 = r.picture_at(2);

    EXPECT_EQ(cell(typed3, col), glyph('1'));
    EXPECT_EQ(cell(typed3, col + 1), glyph('2'));
    EXPECT_EQ(cell(typed3, col + 2), glyph('3'));
    EXPECT_TRUE(cursor_at(typed3, 3));
    EXPECT_EQ(yellow_pixels(typed3), 11) << "earlier cursors are erased";

    EXPECT_TRUE(blank_cell(erased, col + 2));
    EXPECT_EQ(cell(erased, col + 1), glyph('2'));
    EXPECT_TRUE(cursor_at(erased, 2));
    // With three digits the cursor stood at x = 230 + 9 + 24 = 263. That column must hold no
    // yellow once the cursor has moved back to 255.
    EXPECT_EQ(erased.count({cursor_x(3), field.top + 1, cursor_x(3), field.bottom - 1}, 14), 0);

    EXPECT_EQ(cell(typed4, col), glyph('1'));
    EXPECT_EQ(cell(typed4, col + 1), glyph('2'));
    EXPECT_EQ(cell(typed4, col + 2), glyph('4'));
    EXPECT_TRUE(blank_cell(typed4, col + 3));
    EXPECT_TRUE(cursor_at(typed4, 3));
}

TEST_F(editor_test, ASixthDigitLeavesTheCursorAfterTheFifth) {
    keyed::run r;
    r.type("54321").shot().type("4").shot().key(keyed::enter).start();
    EXPECT_EQ(run_editor(), 54321);
    // Picture 0 is taken before the sixth digit and picture 1 after it; both have to pass the same
    // checks, as the extra digit may change neither the text nor the cursor.
    for (std::size_t n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        const picture p = r.picture_at(n);
        const char* digits = "54321";
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(cell(p, col + k), glyph(digits[k]));
        EXPECT_TRUE(blank_cell(p, col + 5));
        // The column after five digits: 9 + 8 * 5 = 49 from the left edge, x = 279, just before
        // the empty sixth cell.
        EXPECT_TRUE(cursor_in_column(p, field.left + 49));
        EXPECT_EQ(yellow_pixels(p), 11);
    }
}

// The settings dialog.
using dialog_test = settings_test;

// A parameter of a row, as a double.
double parameter(int r) {
    // Doubles let one table hold the expected values of parameters of different types. Row 4
    // answers poz, the depth factor, and not the depth that the dialog shows. Row 6 has no
    // parameter and gives -1.
    switch (r) {
        case 0:
            return brmol;
        case 1:
            return brzmol;
        case 2:
            return xmax;
        case 3:
            return ymax;
        case 4:
            return poz;
        case 5:
            return Mr;
        default:
            return -1;
    }
}

// Text y and the highlight bar of row i.
int text_y(int i) { return 100 + 20 * i; }
// The bar begins one pixel above the row's text: for row 4 the text is at y = 180 and the bar
// covers 179 to 194.
box bar_of(int i) { return {260, 99 + 20 * i, 295, 114 + 20 * i}; }

// The value text of row i as the picture shows it, in the colour of a selected or plain row.
::testing::AssertionResult shows_value(const picture& p, int i, const char* text, bool selected) {
    // A selected row has a light blue (9) bar, so its text is yellow (14); on a plain row the text
    // itself is light blue.
    return keyed::shows_text(p, bar_of(i), 265, text_y(i), text, selected ? 14 : 9);
}
bool highlighted(const picture& p, int i) {
    // Corners are sampled because the value text begins at x = 265, clear of the bar's left edge
    // at 260. Light blue in all three means the bar is there and not just some text.
    const box b = bar_of(i);
    return p.at(b.left, b.top) == 9 && p.at(b.right, b.bottom) == 9 && p.at(b.left, b.bottom) == 9;
}
int highlighted_row(const picture& p) {
    // Answers -1 when no row is highlighted and -2 when more than one is, so an old bar that was
    // not erased fails a comparison with any real row.
    int found = -1;
    for (int i = 0; i < 7; ++i) {
        if (!highlighted(p, i)) continue;
        if (found >= 0) return -2; // two bars
        found = i;
    }
    return found;
}

// Keys that move the highlight from row 0 to row `target`.
void go_to(keyed::run& r, int target) {
    // Counts on the dialog opening with row 0 highlighted, so these keys have to come first in the
    // script.
    for (int i = 0; i < target; ++i)
        r.key(keyed::down);
}

TEST_F(dialog_test, OpensWithTitleLabelsAndTheDefaultValues) {
    keyed::run r;
    r.shot().key(keyed::esc).start();
    podesavanje();
    r.expect_all_taken();
    const picture p = r.picture_at(0);
    // Opposite corners stand for whole shapes: a light blue outline from (100, 50) to (300, 280)
    // filled with grey, and in it the title bar from (120, 60) to (280, 80) filled with yellow.
    EXPECT_EQ(p.at(100, 50), 9);
    EXPECT_EQ(p.at(300, 280), 9);
    EXPECT_EQ(p.at(101, 51), 7);
    EXPECT_EQ(p.at(299, 279), 7);
    EXPECT_EQ(p.at(120, 60), 9);
    EXPECT_EQ(p.at(280, 80), 9);
    EXPECT_EQ(p.at(121, 61), 14);
    EXPECT_TRUE(keyed::shows_text(p, {121, 61, 279, 79}, 165, 64, "PODESAVANJE:", 9));
    const char* labels[7] = {
        "Broj molekula na ekranu:",
        "Brzina kretanja molekula:",
        "X-maksimum:",
        "Y-maksimum:",
        "Z-maksimum:",
        "Relativna molekulska masa:",
        "Povratak u meni:",
    };
    // The depth row shows zmax div poz, here 2500 div 1. The last row has no value, just an OK
    // with a space before it.
    const char* values[7] = {"30", "30", "16000", "8700", "2500", "16", " OK"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(keyed::shows_text(p, {101, text_y(i) - 2, 259, text_y(i) + 16}, 110, text_y(i),
                                      labels[i], 9));
        EXPECT_TRUE(shows_value(p, i, values[i], i == 0));
    }
    EXPECT_EQ(highlighted_row(p), 0);
    // Nothing of the dialog outside its panel.
    EXPECT_EQ(p.count({1, 1, 99, 328}, 0), 99 * 328);
    EXPECT_EQ(p.count({301, 1, 638, 328}, 0), 338 * 328);
}

// The middle of the title's ink in its bar, in half pixels, for the dialog in language l.
int title_middle_2(int l) {
    use_language(l);
    keyed::run r;
    r.shot().key(keyed::esc).start();
    podesavanje();
    // The program's own language is put back as soon as the dialog has closed; the picture is
    // already taken, so the measuring below does not depend on it.
    use_language(program_language());
    r.expect_all_taken();
    const picture p = r.picture_at(0);
    int left = 280, right = 120;
    for (int y = 61; y <= 79; ++y)
        for (int x = 121; x <= 279; ++x)
            if (p.at(x, y) == 9) left = std::min(left, x), right = std::max(right, x);
    // The sum of the two edges is twice the middle, which avoids halving an odd number. The
    // caller's tolerance of 2 is therefore one pixel.
    return left + right;
}

TEST_F(dialog_test, EveryLanguagesTitleStandsInItsBarAsTheSerbianOneDoes) {
    const int serbian = title_middle_2(program_language());
    for (int l = 0; l < language_count(); ++l)
        EXPECT_NEAR(title_middle_2(l), serbian, 2) << language_code(l);
}

TEST_F(dialog_test, UpAndDownMoveTheHighlightWithinTheSevenRows) {
    using keyed::down;
    using keyed::up;
    keyed::run r;
    // After each key, the row that should be highlighted.
    const std::uint16_t moves[] = {up,   down, down, up,   down, down,
                                   down, down, down, down, down, up};
    // The ends hold instead of wrapping round: the first Up stays on row 0, and the two Downs
    // after row 6 is reached stay there.
    const int rows[] = {0, 1, 2, 1, 2, 3, 4, 5, 6, 6, 6, 5};
    for (std::uint16_t k : moves)
        r.key(k).shot();
    r.key(keyed::esc).start();
    podesavanje();
    r.expect_all_taken();
    const char* values[7] = {"30", "30", "16000", "8700", "2500", "16", " OK"};
    for (std::size_t n = 0; n < std::size(rows); ++n) {
        SCOPED_TRACE(::testing::Message() << "key " << n);
        const picture p = r.picture_at(n);
        // Stops the test at the first wrong row, since every later position follows from it.
        ASSERT_EQ(highlighted_row(p), rows[n]);
        for (int i = 0; i < 7; ++i)
            EXPECT_TRUE(shows_value(p, i, values[i], i == rows[n])) << "row " << i;
    }
}

// The three endings differ in the keys they use. A refused number puts up a message box that takes
// one more key; an abandoned entry goes straight back to the dialog, and both keep the old value.
enum outcome { accepted, refused, abandoned };

struct entry {
    int row;
    const char* typed;
    std::uint16_t end; // the key that ends the field
    outcome result;
    double after; // the row's parameter afterwards
};

TEST_F(dialog_test, EachRowAcceptsItsRangeAndRefusesTheRest) {
    using keyed::enter;
    using keyed::esc;
    // Each limit is tried on both sides. On row 2, 66177 is accepted because it wraps to 66177 -
    // 65536 = 641. On row 4 the result is the typed depth div zmax: 7499 div 2500 = 2 and 32500
    // div 2500 = 13.
    const entry cases[] = {
        {0, "2", enter, accepted, 2},
        {0, "100", enter, accepted, 100},
        {0, "1", enter, refused, 30},
        {0, "101", enter, refused, 30},
        {0, "", enter, refused, 30}, // an empty field gives 0
        {1, "1", enter, accepted, 1},
        {1, "100", enter, accepted, 100},
        {1, "0", enter, refused, 30},
        {1, "101", enter, refused, 30},
        {2, "641", enter, accepted, 641},
        {2, "32500", enter, accepted, 32500},
        {2, "640", enter, refused, 16000},
        {2, "32501", enter, refused, 16000},
        {2, "66177", enter, accepted, 641}, // wraps to 641
        {2, "700", esc, abandoned, 16000},
        {3, "351", enter, accepted, 351},
        {3, "32500", enter, accepted, 32500},
        {3, "350", enter, refused, 8700},
        {3, "32501", enter, refused, 8700},
        {4, "200", enter, accepted, 0}, // below zmax: depth factor 0
        {4, "32500", enter, accepted, 13},
        {4, "5000", enter, accepted, 2},
        {4, "7499", enter, accepted, 2},
        {4, "199", enter, refused, 1},
        {4, "32501", enter, refused, 1},
        {5, "1", enter, accepted, 1},
        {5, "10000", enter, accepted, 10000},
        {5, "0", enter, refused, 16},
        {5, "10001", enter, refused, 16},
        {5, "65535", enter, abandoned, 16}, // Esc's code
    };
    for (const entry& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row << " typed \"" << c.typed << "\"");
        // An accepted value would otherwise stay for the next case, whose refusals are compared
        // with the defaults.
        reset_state();
        derive_masa();
        const double masa_before = masa;
        keyed::run r;
        go_to(r, c.row);
        r.key(enter).type(c.typed).key(c.end);
        // A refusal's box takes one key; then Esc closes the dialog.
        if (c.result == refused) r.key(esc);
        r.key(esc).start();
        podesavanje();
        r.expect_all_taken();
        EXPECT_EQ(parameter(c.row), c.after);
        // masa follows from Mr, so an entry on any row but 5 must leave it exactly as it was.
        if (c.row != 5) {
            EXPECT_EQ(masa, masa_before);
        }
    }
}

TEST_F(dialog_test, AnAcceptedEntryChangesOnlyItsOwnParameter) {
    const double defaults[6] = {30, 30, 16000, 8700, 1, 16};
    const char* typed[6] = {"50", "7", "20000", "9000", "7500", "40"};
    // Row 4 again holds the factor: 7500 div 2500 = 3.
    const double after[6] = {50, 7, 20000, 9000, 3, 40};
    for (int row_changed = 0; row_changed < 6; ++row_changed) {
        SCOPED_TRACE(row_changed);
        reset_state();
        keyed::run r;
        go_to(r, row_changed);
        r.key(keyed::enter).type(typed[row_changed]).keys({keyed::enter, keyed::esc}).start();
        podesavanje();
        r.expect_all_taken();
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(parameter(i), i == row_changed ? after[i] : defaults[i]) << "row " << i;
        // The depth typed on row 4 goes into poz; zmax itself stays the fixed unit it is measured
        // in.
        EXPECT_EQ(zmax, 2500);
    }
}

TEST_F(dialog_test, AnAcceptedValueShowsInItsRow) {
    keyed::run r;
    r.keys({keyed::down, keyed::down, keyed::enter}).type("641").key(keyed::enter).shot();
    // Moving down one row redraws row 2 as a plain one, which shows that the new number is kept
    // and not just left over from typing.
    r.key(keyed::down).shot().key(keyed::esc).start();
    podesavanje();
    EXPECT_TRUE(shows_value(r.picture_at(0), 2, "641", true));
    EXPECT_TRUE(shows_value(r.picture_at(1), 2, "641", false));
    EXPECT_EQ(highlighted_row(r.picture_at(1)), 3);
}

TEST_F(dialog_test, RefusedNumberShowsLosUnosUntilAKeyAndKeepsTheValue) {
    keyed::run r;
    r.keys({keyed::down, keyed::down, keyed::enter}).type("640").key(keyed::enter).shot();
    // The key that dismisses the message is an ordinary letter, so the dialog must still be open
    // for the second shot; the Esc after it does the closing.
    r.key(0x2D78).shot().key(keyed::esc).start();
    podesavanje();
    r.expect_all_taken();
    EXPECT_EQ(xmax, 16000);

    const picture box_up = r.picture_at(0);
    EXPECT_EQ(box_up.at(field.left, field.top), 9);
    EXPECT_EQ(box_up.at(field.right, field.bottom), 9);
    const box inside = {field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
    EXPECT_TRUE(keyed::shows_text(box_up, inside, 235, 253, "Los unos", 14));
    // Black and yellow together fill the whole inside, so neither the digits typed nor the grey
    // panel shows through behind the message.
    EXPECT_EQ(box_up.count(inside, 0) + box_up.count(inside, 14), 59 * 19);
    EXPECT_TRUE(shows_value(box_up, 2, "16000", true));

    const picture after = r.picture_at(1);
    // Once the key is taken, the message box is grey again to its outer edge, as after a normal
    // entry.
    EXPECT_EQ(after.count(field, 7), 61 * 21);
    EXPECT_TRUE(shows_value(after, 2, "16000", true));
    EXPECT_EQ(highlighted_row(after), 2);
}

// A depth typed on the Z-maksimum row is kept as poz, its factor of zmax; the next opening shows
// zmax div poz, or 0 for a depth below zmax.
struct depth_case {
    const char* typed;
    int poz;
    const char* shown_next;
};
// The suite names its tests by printing the parameter. Test names take letters and digits, so the
// typed number alone is printed.
void PrintTo(const depth_case& c, std::ostream* os) { *os << c.typed; }

class dialog_depth_test : public settings_test, public ::testing::WithParamInterface<depth_case> {};

TEST_P(dialog_depth_test, IsKeptAsAFactorOfZmaxAndShownAsZmaxDivItOnTheNextOpening) {
    const depth_case& c = GetParam();
    keyed::run first;
    go_to(first, 4);
    first.key(keyed::enter).type(c.typed).key(keyed::enter).shot().key(keyed::esc).start();
    podesavanje();
    first.expect_all_taken();
    EXPECT_EQ(poz, c.poz);
    // Until the dialog closes, the row shows the number as typed, even where the stored factor
    // cannot give it back.
    EXPECT_TRUE(shows_value(first.picture_at(0), 4, c.typed, true));

    // The state is left as the first run made it. 5000 gives poz 2 and comes back as 2500 div 2 =
    // 1250; 1000 gives poz 0, for which 0 is shown instead of a division by zero.
    keyed::run second;
    second.shot().key(keyed::esc).start();
    podesavanje();
    second.expect_all_taken();
    EXPECT_TRUE(shows_value(second.picture_at(0), 4, c.shown_next, false));
}

// Twice zmax, and a depth below it.
INSTANTIATE_TEST_SUITE_P(typed, dialog_depth_test,
                         ::testing::Values(depth_case{"5000", 2, "1250"},
                                           depth_case{"1000", 0, "0"}),
                         ::testing::PrintToStringParamName());

TEST_F(dialog_test, MolecularMassOf32DoublesMasa) {
    const double masa16 = masa;
    // Without this a masa of 0 would pass the doubling check below.
    ASSERT_GT(masa16, 0.0);
    keyed::run r;
    go_to(r, 5);
    r.key(keyed::enter).type("32").keys({keyed::enter, keyed::esc}).start();
    podesavanje();
    EXPECT_EQ(Mr, 32);
    EXPECT_DOUBLE_EQ(masa, 2 * masa16);
}

// inkey_after is the scan code of the closing key, which the dialog leaves in inkey: 1 for Esc, 28
// for Enter.
struct closing {
    const char* what;
    std::vector<std::uint16_t> keys; // the last one closes the dialog
    char inkey_after;
};

TEST_F(dialog_test, EscOnAnyRowAndEnterOnTheLastCloseAndPaintTheAreaBlack) {
    using namespace keyed;
    std::vector<closing> cases;
    for (int i = 0; i < 7; ++i) {
        // The vector starts with i Downs, so the Esc added behind them arrives on row i.
        std::vector<std::uint16_t> k(static_cast<std::size_t>(i), down);
        k.push_back(esc);
        cases.push_back({"Esc", k, 1});
    }
    cases.push_back({"Enter on row 6", {down, down, down, down, down, down, enter}, 28});
    // Enter on rows 0 to 5 opens the field instead; Esc leaves the field, then the dialog.
    cases.push_back({"Enter on row 0", {enter, esc, esc}, 1});
    cases.push_back({"Enter on row 5", {down, down, down, down, down, enter, esc, esc}, 1});
    for (const closing& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.what << ", " << c.keys.size() << " keys");
        // The case before has painted over the screen, so it is built anew: the frame, the font
        // and the menu strip below the view area.
        grafika();
        okvir();
        pc::settextstyle(pc::SMALL_FONT, pc::HORIZ_DIR, 4);
        menu1(2, 1);
        // Something under the whole view area, to see how far the closing paint reaches.
        pc::setfillstyle(pc::SOLID_FILL, under);
        pc::bar(1, 1, 638, 328);
        // A copy is needed, because the pointer leads to the page the dialog is about to draw on.
        std::vector<std::uint8_t> before(pc::page_pixels(0),
                                         pc::page_pixels(0) + pc::screen_w * pc::screen_h);
        keyed::run r;
        for (std::uint16_t w : c.keys)
            r.key(w);
        r.start();
        podesavanje();
        r.expect_all_taken();
        EXPECT_EQ(inkey, c.inkey_after);
        const std::uint8_t* now = pc::page_pixels(0);
        int wrong = 0;
        for (int y = 0; y < pc::screen_h; ++y)
            for (int x = 0; x < pc::screen_w; ++x) {
                // The closing paint covers more than the panel: it begins at y = 20, 30 rows above
                // the panel's top edge. Everywhere else, frame and menu strip included, the old
                // pixel must be back or untouched.
                const bool painted = x >= 100 && x <= 300 && y >= 20 && y <= 280;
                const int want = painted ? 0 : before[static_cast<std::size_t>(y * 640 + x)];
                wrong += now[y * pc::screen_w + x] != want ? 1 : 0;
            }
        // Wrong pixels are counted and compared once, so a misplaced paint gives one failure per
        // case and not thousands.
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
