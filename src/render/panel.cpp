// SPDX-License-Identifier: MIT
#include "render/render.h"

#include <cmath>
#include <cstring>

#include "pc/clib.h"
#include "pc/graphics.h"
#include "state/state.h"
#include "state/texts.h"

namespace {

// The references the Vsr and Ek bars compare with: taken at the first frame with the panel and
// renewed only when brmol has changed. They live for the whole program run.
int refset = 0;
int refbrmol = 0;
double refVsr = 0.0;
double refEk = 0.0;

} // namespace

void reset_panel() {
    refset = 0;
    refbrmol = 0;
    refVsr = 0.0;
    refEk = 0.0;
}

namespace {

constexpr int text_y = 235;
constexpr int bar_bottom = 320;
// A Vsr or Ek bar's top while the value equals its reference: 50 pixels high.
constexpr int bar_level = 270;
// The first row below the view area: a mean of 0 against a reference above 0 has sunk as far
// as a bar can, the way any value far below its reference does.
constexpr int sunk_top = 328;

// Powers of a thousand for values too long for their place, written as a calculator writes
// them: next to T a "k" would read as kelvin, and M, G, T, P are units too.
constexpr const char* powers[] = {"e3", "e6", "e9", "e12", "e15", "e18", "e21", "e24"};

} // namespace

panel_number number_texts(double value, int whole_digits) {
    panel_number n{};
    double limit = 1.0;
    for (int k = 0; k < whole_digits; ++k)
        limit = limit * 10.0;
    if (value < limit) {
        const int whole = static_cast<int>(value);
        const int d1 = static_cast<int>(10.0 * value) - 10 * whole;
        const int d2 = static_cast<int>(100.0 * value) - 100 * whole - 10 * d1;
        pc::itoa(whole, n.whole, 10);
        pc::itoa(d1, n.tenths, 10);
        pc::itoa(d2, n.hundredths, 10);
        return n;
    }
    double scaled = value;
    for (const char* power : powers) {
        scaled = scaled / 1000.0;
        if (scaled < limit) {
            const int whole = static_cast<int>(scaled);
            pc::itoa(whole, n.whole, 10);
            pc::itoa(static_cast<int>(10.0 * scaled) - 10 * whole, n.tenths, 10);
            std::strcpy(n.hundredths, power);
            return n;
        }
    }
    std::strcpy(n.whole, "*");
    return n;
}

namespace {

// A bar's height in pixels from its formula, cut toward zero. A value beyond an int (a
// molecule thousands of units fast in a heavy gas, a mean far below its reference) is held at a
// bound far beyond the screen, so the bar drawn is the one the formula asks for.
int pixels(double value) {
    constexpr double bound = 1e6;
    if (value > bound) return static_cast<int>(bound);
    if (value < -bound) return -static_cast<int>(bound);
    return static_cast<int>(value);
}

// Top edge of a bar that compares a mean with its reference: 270 while they are equal, up to 9
// pixels higher as the mean grows above it, lower as it falls below.
int bar_top(double value, double ref) {
    // A mean of 0 has no ratio to its reference: equal to a reference of 0, else sunk.
    if (value == 0.0) return ref == 0.0 ? bar_level : sunk_top;
    return bar_level - pixels((1.0 - ref / value) * 10.0);
}

void number(const panel_number& n, int x_whole, int x_point, int x_tenths, int x_hundredths) {
    pc::outtextxy(x_whole, text_y, n.whole);
    pc::outtextxy(x_point, text_y, ".");
    pc::outtextxy(x_tenths, text_y, n.tenths);
    pc::outtextxy(x_hundredths, text_y, n.hundredths);
}

} // namespace

panel_stats panel_values() {
    panel_stats s{0.0, 0.0, 0.0};
    double v = 0.0;
    for (int i = 0; i < brmol; ++i) {
        const molrec& m = molekul[i];
        v = std::sqrt((m.vx * m.vx + m.vy * m.vy) + m.vz * m.vz) * brzmol / 10.0;
        s.Vsr = s.Vsr + v;
        s.Ek = (((v * v) * masa) / 2.0) + s.Ek;
    }
    s.Vsr = s.Vsr / brmol;
    s.Ek = s.Ek / brmol;
    // The temperature of the last record alone, the nearest molecule drawn, not of the mean;
    // Boltzmann's constant as the gas constant 8.31 over Avogadro's number.
    s.T = ((v * v) * masa) / ((8.31 / (1e23 * 6.023)) * 2.0);
    return s;
}

// The energy of one molecule is shown in units of 10^-23.
double shown_ek(double ek) { return ek * 1e23; }

void dijagram() {
    const panel_stats s = panel_values();
    Vsr = s.Vsr;
    Ek = s.Ek;
    T = s.T;
    if (refset == 0 || refbrmol != brmol) {
        refVsr = Vsr;
        refEk = Ek;
        refset = 1;
        refbrmol = brmol;
    }

    pc::setfillstyle(pc::SOLID_FILL, 7);
    pc::bar(10, 230, 220, 324);
    const screen_texts& t = texts();
    pc::setcolor(4);
    pc::outtextxy(23, text_y, t.panel[0]);
    number(number_texts(Vsr, 2), 47, 57, 61, 69);
    pc::outtextxy(83, text_y, t.panel[1]);
    number(number_texts(shown_ek(Ek), 3), 107, 125, 129, 138);
    pc::outtextxy(143, text_y, t.panel[2]);
    number(number_texts(T, 3), 167, 185, 189, 198);

    pc::setfillstyle(pc::SOLID_FILL, 1);
    pc::bar(34, bar_top(Vsr, refVsr), 54, bar_bottom);
    pc::setfillstyle(pc::SOLID_FILL, 9);
    pc::bar(100, bar_top(Ek, refEk), 120, bar_bottom);
    pc::setfillstyle(pc::SOLID_FILL, 4);
    // One pixel for every 10 degrees.
    pc::bar(165, bar_bottom - pixels(T / 10.0), 185, bar_bottom);
}
