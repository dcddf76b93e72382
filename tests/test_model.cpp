// SPDX-License-Identifier: MIT
// The model on its own: view volume, contact test, collision response, motion step and injection,
// checked on the molecule table; and a long run driven the way the animation drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/model.h"
#include "pc/clib.h"
#include "state/state.h"
#include "state/volume.h"

namespace {

using invariants::finite;

constexpr double inf = std::numeric_limits<double>::infinity();

// The generator's sequence worked out here from its formula, to know which draws the model took.
struct draws {
    std::uint32_t state;
    int next() {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state / 65536u) % 32768u);
    }
};
double fraction(int r) { return (r % 32767) / 32767.0; }
bool heads(int r) { return r % 2 == 1; }

molrec mol(double x, double y, double z, double vx = 0.0, double vy = 0.0, double vz = 0.0) {
    return {x, y, z, vx, vy, vz};
}
// Touches nothing the injection can make.
const molrec far_away = mol(-1e6, -1e6, -1e6);

bool same(const molrec& a, const molrec& b) { return same_bits(&a, &b); }
double length2(const molrec& m) { return m.vx * m.vx + m.vy * m.vy + m.vz * m.vz; }

class model_test : public ::testing::Test {
  protected:
    void SetUp() override { reset_state(); }
    void TearDown() override { reset_state(); }
    static void box(int w, int h) {
        xmax = static_cast<std::int16_t>(w);
        ymax = static_cast<std::int16_t>(h);
    }
};

// ---- View volume ----

struct box_case {
    int xmax, ymax;
    double kx, ky;         // half-window constants, worked out by hand
    double near_w, near_h; // the window on the near plane
};
const box_case boxes[] = {
    {16000, 8700, 7680, 4175, 640, 350},    // default
    {16001, 8701, 7680, 4175, 641, 351},    // odd: the halving truncates
    {641, 351, 0, 0, 641, 351},             // narrowest: the window is the whole box
    {32500, 32500, 15930, 16075, 640, 350}, // widest
    {1000, 999, 180, 324, 640, 351},
};

TEST_F(model_test, EdgesAtTheFarMiddleAndNearPlanes) {
    for (const box_case& c : boxes) {
        SCOPED_TRACE(::testing::Message() << c.xmax << " x " << c.ymax);
        box(c.xmax, c.ymax);
        EXPECT_EQ(xlo(0), 0.0);
        EXPECT_EQ(xhi(0), c.xmax);
        EXPECT_EQ(ylo(0), 0.0);
        EXPECT_EQ(yhi(0), c.ymax);
        EXPECT_DOUBLE_EQ(xlo(1250), c.kx / 2);
        EXPECT_DOUBLE_EQ(xhi(1250), c.xmax - c.kx / 2);
        EXPECT_DOUBLE_EQ(ylo(1250), c.ky / 2);
        EXPECT_DOUBLE_EQ(yhi(1250), c.ymax - c.ky / 2);
        EXPECT_EQ(xlo(2500), c.kx);
        EXPECT_EQ(ylo(2500), c.ky);
        EXPECT_EQ(xhi(2500) - xlo(2500), c.near_w);
        EXPECT_EQ(yhi(2500) - ylo(2500), c.near_h);
    }
}

// A point on a widened face is inside; the next double beyond it is outside.
TEST_F(model_test, OutsideTestIsStrictOnEveryWidenedFace) {
    for (const box_case& c : boxes) {
        box(c.xmax, c.ymax);
        for (double z : {0.0, 700.0, 1250.0, 2500.0}) {
            SCOPED_TRACE(::testing::Message() << c.xmax << " x " << c.ymax << " z " << z);
            const double left = c.kx * z / 2500 - 50;
            const double right = c.xmax - c.kx * z / 2500 + 50;
            const double top = c.ky * z / 2500 - 50;
            const double bottom = c.ymax - c.ky * z / 2500 + 50;
            const double mx = c.xmax / 2.0, my = c.ymax / 2.0;
            EXPECT_EQ(provera(left, my, z), 0);
            EXPECT_EQ(provera(std::nextafter(left, -inf), my, z), 1);
            EXPECT_EQ(provera(right, my, z), 0);
            EXPECT_EQ(provera(std::nextafter(right, inf), my, z), 1);
            EXPECT_EQ(provera(mx, top, z), 0);
            EXPECT_EQ(provera(mx, std::nextafter(top, -inf), z), 1);
            EXPECT_EQ(provera(mx, bottom, z), 0);
            EXPECT_EQ(provera(mx, std::nextafter(bottom, inf), z), 1);
        }
        // Depth has no margin.
        const double mx = c.xmax / 2.0, my = c.ymax / 2.0;
        EXPECT_EQ(provera(mx, my, 0.0), 0);
        EXPECT_EQ(provera(mx, my, -1e-300), 1);
        EXPECT_EQ(provera(mx, my, 2500.0), 0);
        EXPECT_EQ(provera(mx, my, std::nextafter(2500.0, inf)), 1);
    }
}

TEST_F(model_test, InsideRangesOfTheDefaultBoxOnTheNearAndFarPlanes) {
    struct {
        double x, y, z;
        int outside;
    } cases[] = {
        // near plane: x 7630..8370, y 4125..4575 (740 x 450)
        {7630, 4350, 2500, 0},
        {7629.99, 4350, 2500, 1},
        {8370, 4350, 2500, 0},
        {8370.01, 4350, 2500, 1},
        {8000, 4125, 2500, 0},
        {8000, 4124.99, 2500, 1},
        {8000, 4575, 2500, 0},
        {8000, 4575.01, 2500, 1},
        // far plane: x -50..16050, y -50..8750
        {-50, 4350, 0, 0},
        {-50.01, 4350, 0, 1},
        {16050, 4350, 0, 0},
        {16050.01, 4350, 0, 1},
        {8000, -50, 0, 0},
        {8000, -50.01, 0, 1},
        {8000, 8750, 0, 0},
        {8000, 8750.01, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(provera(c.x, c.y, c.z), c.outside) << c.x << ", " << c.y << ", " << c.z;
}

// ---- Contact test ----

TEST_F(model_test, ContactAtMostOneHundredApartWithDepthScaled) {
    struct {
        double dx, dy, dz;
        int poz;
        int touches;
    } cases[] = {
        {100, 0, 0, 1, 1},  {std::nextafter(100.0, inf), 0, 0, 1, 0},
        {0, -100, 0, 1, 1}, {0, -100.001, 0, 1, 0},
        {0, 0, 100, 1, 1},  {0, 0, 100.001, 1, 0},
        {60, 80, 0, 1, 1},  {60, 80.001, 0, 1, 0},
        {0, 0, 50, 2, 1},   {0, 0, 51, 2, 0},
        {0, 0, 2400, 0, 1}, {60, -80, 2400, 0, 1},
        {101, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.dx << ", " << c.dy << ", " << c.dz << " poz " << c.poz);
        poz = static_cast<std::int16_t>(c.poz);
        molekul[3] = mol(0, 0, 0);
        molekul[7] = mol(c.dx, c.dy, c.dz);
        EXPECT_EQ(provsud(3, 7), c.touches);
        EXPECT_EQ(provsud(7, 3), c.touches);
    }
    molekul[5] = mol(123, 456, 789);
    EXPECT_EQ(provsud(5, 5), 1);
}

// The animation's row scan answers as provsud does, from every start of every row, on tables
// whose coordinates come from a few values, so that many partners lie exactly 100 apart (along
// one axis, in depth alone, or 60 and 80) or just beyond, in depth layers far apart from each
// other; records past brmol would touch but are no partners.
TEST_F(model_test, RowScanFindsTheFirstPartnerProvsudFinds) {
    const double values[] = {0.0, 60.0, 80.0, 100.0, std::nextafter(100.0, inf), 160.0, 200.0};
    draws seq{7};
    auto value = [&] { return values[seq.next() % 7]; };
    for (int p : {1, 0, 2, 4}) {
        SCOPED_TRACE(::testing::Message() << "poz " << p);
        poz = static_cast<std::int16_t>(p);
        brm = 100;
        brmol = 93;
        for (int k = 0; k < brmol; ++k)
            molekul[k] =
                mol(value(), value(), (value() + 1000.0 * (seq.next() % 8)) / std::max(p, 1));
        for (int k = brmol; k < brm; ++k)
            molekul[k] = molekul[k - brmol];
        copy_coordinates(0, brm);
        int hits = 0;
        for (int i = 0; i < brmol - 1; ++i)
            for (int from = i + 1; from <= brmol; ++from) {
                ASSERT_EQ(first_contact(i, from), first_contact_plain(i, from))
                    << i << " from " << from;
                hits += first_contact(i, from) < brmol;
            }
        EXPECT_GT(hits, 0);
    }
}

// ---- Collision response ----

// The narrowest box: its view is the whole box, so the pairs below lie inside it.
class collision_test : public model_test {
  protected:
    void SetUp() override {
        model_test::SetUp();
        box(641, 351);
        brmol = 2;
        brm = 2;
    }
};

TEST_F(collision_test, WorkedExamplesToTheDigitsGiven) {
    struct {
        molrec a, b;
        double va[3];
    } cases[] = {
        {mol(500, 300, 120, 1.0, -0.5, 0.25),
         mol(440, 350, 150, -0.5, -0.25, 0.5),
         {0.235, -0.300, -0.374}},
        {mol(100, 140, 50, 0.5, 0.5, 0.5),
         mol(70, 100, 50, 0.5, -1.0, 0.0),
         {0.730, 0.140, -0.250}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.x);
        molekul[0] = c.a;
        molekul[1] = c.b;
        ASSERT_EQ(provsud(0, 1), 1);
        menjajbrz(0, 1);
        ASSERT_EQ(brm, 2);
        const molrec& a = molekul[0];
        const molrec& b = molekul[1];
        EXPECT_NEAR(a.vx, c.va[0], 0.0005);
        EXPECT_NEAR(a.vy, c.va[1], 0.0005);
        EXPECT_NEAR(a.vz, c.va[2], 0.0005);
        EXPECT_EQ(b.vx, -a.vx);
        EXPECT_EQ(b.vy, -a.vy);
        EXPECT_EQ(b.vz, -a.vz);
        // Both have taken one step with their new velocities.
        EXPECT_NEAR(a.x, c.a.x + 30 * c.va[0], 0.02);
        EXPECT_NEAR(a.y, c.a.y + 30 * c.va[1], 0.02);
        EXPECT_NEAR(a.z, c.a.z + 30 * c.va[2], 0.02);
        EXPECT_NEAR(b.x, c.b.x - 30 * c.va[0], 0.02);
        EXPECT_NEAR(b.y, c.b.y - 30 * c.va[1], 0.02);
        EXPECT_NEAR(b.z, c.b.z - 30 * c.va[2], 0.02);
    }
    // In the second example dz = 0 makes the third angle exactly 3.1415: vz just above -0.25.
    EXPECT_EQ(molekul[0].vz, std::cos(3.1415) * 0.25);
    EXPECT_GT(molekul[0].vz, -0.25);
}

// With the y and z sums zero only the first angle and mx count: wx = sin(phi1) mx,
// wy = cos(phi1) mx, wz = 0.
TEST_F(collision_test, FirstAngleAndTheHalvedOrNegatedSum) {
    constexpr double half_pi = std::numbers::pi / 2;
    struct {
        double dx, dy, sx;
        double phi1, mx;
    } cases[] = {
        {37, -1, 0.8, 3.1415 - half_pi, 0.4},   // dy < 0: the difference itself, dx unused
        {-60, -1, -0.8, 3.1415 - half_pi, 0.8}, // a negative sum is negated, not halved
        {50, 0, 0.6, 3.1415, 0.3},              // same height
        {-40, 40, 0.6, 3.1415 - half_pi, 0.3},  // dx < 0: divided by -dx, no 1e-07
        {0, 30, 0.6, 3.1415 - 2 * std::atan(30 / 1e-07), 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy << " sum " << c.sx);
        molekul[0] = mol(300 + c.dx, 200 + c.dy, 1000, c.sx, 0.3, 0.2);
        molekul[1] = mol(300, 200, 1000, 0.0, -0.3, -0.2);
        menjajbrz(0, 1);
        const double wx = std::sin(c.phi1) * c.mx;
        const double wy = std::cos(c.phi1) * c.mx;
        EXPECT_NEAR(molekul[0].vx, c.dx < 0 ? -wx : wx, 1e-12);
        EXPECT_NEAR(molekul[0].vy, c.dy < 0 ? -wy : wy, 1e-12);
        EXPECT_EQ(molekul[0].vz, 0.0);
        EXPECT_EQ(molekul[1].vx, -molekul[0].vx);
        EXPECT_EQ(molekul[1].vy, -molekul[0].vy);
    }
}

TEST_F(collision_test, OppositeVelocitiesBringBothToRest) {
    molekul[0] = mol(300, 200, 1000, 0.3, -0.2, 0.1);
    molekul[1] = mol(350, 230, 1010, -0.3, 0.2, -0.1);
    menjajbrz(0, 1);
    for (const molrec& m : {molekul[0], molekul[1]}) {
        EXPECT_EQ(m.vx, 0.0);
        EXPECT_EQ(m.vy, 0.0);
        EXPECT_EQ(m.vz, 0.0);
    }
    EXPECT_EQ(molekul[0].x, 300);
    EXPECT_EQ(molekul[1].z, 1010);
    EXPECT_EQ(provsud(0, 1), 1);
}

// a leaves in its own step: b slides down to a's index without a step, and the response's
// second step moves the molecule that was above b.
TEST_F(collision_test, EscapeOfTheFirstPartnerShiftsTheSecondStep) {
    brmol = 3;
    brm = 3;
    molekul[0] = mol(-49.99, 199, 1000, 0.4, 0.3, 0.2); // dx < 0, dy = -1: vx of a about -0.2
    molekul[1] = mol(10, 200, 1000, 0.0, -0.3, -0.2);
    molekul[2] = mol(500, 100, 2000, 1.0, 0.0, 0.0);
    pc::srand(5);
    menjajbrz(0, 1);
    EXPECT_EQ(brm, 3);
    EXPECT_EQ(molekul[0].x, 10);
    EXPECT_EQ(molekul[0].y, 200);
    EXPECT_NEAR(molekul[0].vx, 0.2, 1e-4);
    EXPECT_EQ(molekul[1].x, 530);
    EXPECT_EQ(molekul[1].y, 100);
    EXPECT_TRUE(finite(molekul[2]));
    EXPECT_NEAR(length2(molekul[2]), 2.0, 1e-12);
}

// ---- Motion step ----

TEST_F(model_test, StepAlongTheVelocityWithDepthScaled) {
    struct {
        molrec m;
        int poz;
        double brzmol;
        double x, y, z;
    } cases[] = {
        {mol(8000, 4350, 1250, 0.5, -0.25, 0.75), 1, 30, 8015, 4342.5, 1272.5},
        {mol(8000, 4350, 1250, 0.5, -0.25, 0.75), 2, 30, 8015, 4342.5, 1295},
        {mol(8000, 4350, 1250, 0.5, -0.25, 0.75), 0, 4, 8002, 4349, 1250},
        {mol(8000, 4350, 1250, 0, 0, 0), 1, 100, 8000, 4350, 1250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "poz " << c.poz << " brzmol " << c.brzmol);
        poz = static_cast<std::int16_t>(c.poz);
        brzmol = c.brzmol;
        brmol = brm = 2;
        molekul[0] = c.m;
        molekul[1] = mol(5000, 3000, 1000);
        promenaxyz(0);
        ASSERT_EQ(brm, 2);
        EXPECT_EQ(molekul[0].x, c.x);
        EXPECT_EQ(molekul[0].y, c.y);
        EXPECT_EQ(molekul[0].z, c.z);
        EXPECT_EQ(molekul[0].vx, c.m.vx);
        EXPECT_EQ(molekul[0].vz, c.m.vz);
    }
}

// A step ending on a widened face, the far plane or the near plane stays; a step beyond leaves.
TEST_F(model_test, StepEndingOnTheBoundaryIsNoEscape) {
    const double beyond = 1.0 + 1e-9;
    struct {
        molrec m;
        bool leaves;
    } cases[] = {
        {mol(8000, 4350, 30, 0, 0, -1), false},   {mol(8000, 4350, 30, 0, 0, -beyond), true},
        {mol(8000, 4350, 2470, 0, 0, 1), false},  {mol(8000, 4350, 2470, 0, 0, beyond), true},
        {mol(16020, 4350, 0, 1, 0, 0), false},    {mol(16020, 4350, 0, beyond, 0, 0), true},
        {mol(8000, -20, 0, 0, -1, 0), false},     {mol(8000, -20, 0, 0, -beyond, 0), true},
        {mol(7660, 4350, 2500, -1, 0, 0), false}, {mol(7660, 4350, 2500, -beyond, 0, 0), true},
        {mol(8000, 4545, 2500, 0, 1, 0), false},  {mol(8000, 4545, 2500, 0, beyond, 0), true},
    };
    const molrec marker = mol(5000, 3000, 1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.m.x << ", " << c.m.y << ", " << c.m.z);
        brmol = brm = 2;
        molekul[0] = c.m;
        molekul[1] = marker;
        pc::srand(3);
        promenaxyz(0);
        EXPECT_EQ(brm, 2);
        EXPECT_EQ(same(molekul[0], marker), c.leaves);
    }
}

// Records above the escaped one move down in order; the replacement is the last live record. A
// marked molecule moves with its record, and the mark is gone when it is the one that left.
TEST_F(model_test, EscapeMovesTheLaterRecordsDown) {
    struct {
        int count, leaving, marked;
    } cases[] = {{5, 4, -1}, {6, 2, -1}, {100, 0, -1}, {6, 2, 1},   {6, 2, 2},
                 {6, 2, 3},  {6, 2, 5},  {5, 4, 4},    {100, 0, 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.leaving << " of " << c.count << ", marked " << c.marked);
        reset_state();
        marked_molecule = c.marked;
        brmol = brm = static_cast<std::int16_t>(c.count);
        // Resting molecules on a grid at mid depth, 150 apart; the leaving one goes out through
        // the near plane.
        for (int k = 0; k < c.count; ++k) {
            const int row = k / 10, column = k % 10;
            molekul[k] = mol(4000 + 150 * column, 2200 + 150 * row, 1250);
        }
        molekul[c.leaving] = mol(8000, 4350, 2499, 0, 0, 1);
        std::vector<molrec> before(molekul, molekul + c.count);
        pc::srand(11);
        promenaxyz(c.leaving);
        ASSERT_EQ(brm, c.count);
        for (int k = 0; k < c.leaving; ++k)
            EXPECT_TRUE(same(molekul[k], before[k])) << k;
        for (int k = c.leaving; k < c.count - 1; ++k)
            EXPECT_TRUE(same(molekul[k], before[k + 1])) << k;
        const molrec& fresh = molekul[c.count - 1];
        EXPECT_TRUE(finite(fresh));
        EXPECT_NEAR(length2(fresh), 2.0, 1e-12);
        EXPECT_FALSE(same(fresh, before[c.count - 1]));
        if (c.marked < 0 || c.marked == c.leaving)
            EXPECT_EQ(marked_molecule, -1);
        else
            EXPECT_TRUE(same(molekul[marked_molecule], before[static_cast<std::size_t>(c.marked)]));
    }
}

// More live records than wanted (the count was lowered in the settings): an escape only
// shrinks the table and draws nothing.
TEST_F(model_test, EscapeAboveTheWantedCountInjectsNothing) {
    brmol = 5;
    brm = 8;
    for (int k = 0; k < 8; ++k)
        molekul[k] = mol(4000 + 150 * k, 2200, 1250);
    molekul[3] = mol(8000, 4350, 2499, 0, 0, 1);
    const molrec above = molekul[4];
    pc::srand(9);
    promenaxyz(3);
    EXPECT_EQ(brm, 7);
    EXPECT_TRUE(same(molekul[3], above));
    EXPECT_EQ(pc::rand(), draws{9}.next());
}

// ---- Injection ----

// One attempt into a table whose only live molecule is far away, so the first candidate stays.
// Answers the draws the attempt should have taken, and the one after them.
std::vector<int> one_attempt(unsigned seed) {
    brm = 1;
    brmol = 2;
    molekul[0] = far_away;
    pc::srand(seed);
    rnd();
    draws d{seed};
    std::vector<int> r;
    for (int k = 0; k < 8; ++k)
        r.push_back(d.next());
    return r;
}

// Every field follows from the draws in the order of its face's steps. These boxes have q = 0;
// in the narrowest kx = 0 and the coin that would replace vz is drawn but leaves vz as it is.
TEST_F(model_test, AttemptTakesItsDrawsInTheOrderOfItsFace) {
    for (auto [w, h] : {std::pair{16000, 8700}, std::pair{32500, 32500}, std::pair{641, 351}}) {
        box(w, h);
        std::set<int> faces;
        for (unsigned seed = 1; seed <= 300; ++seed) {
            SCOPED_TRACE(::testing::Message() << w << " x " << h << " seed " << seed);
            const std::vector<int> r = one_attempt(seed);
            ASSERT_EQ(brm, 2);
            const molrec& m = molekul[1];
            const int n = r[0] % 97 + 4;
            const int face = n % 5;
            faces.insert(face);
            const double z = face == 4 ? 0.0 : 25.0 * n;
            const int kx = w / 2 - 320;
            const bool replaced = heads(r[4]) && kx != 0;
            EXPECT_EQ(m.z, z);
            int used = 6;
            switch (face) {
                case 0:
                    EXPECT_NEAR(m.x, xlo(z) * (1 + fraction(r[1])) - 50, 1e-9);
                    EXPECT_EQ(m.y, yhi(z) + 50);
                    EXPECT_EQ(m.vy, -fraction(r[2]));
                    EXPECT_EQ(m.vz, replaced ? 0.0 : -fraction(r[3]));
                    EXPECT_EQ(m.vx < 0, heads(r[5]));
                    break;
                case 1:
                    EXPECT_EQ(m.x, xhi(z) + 50);
                    EXPECT_NEAR(m.y, ylo(z) - 50 + fraction(r[1]) * (yhi(z) - ylo(z)), 1e-9);
                    EXPECT_EQ(m.vx, -fraction(r[2]));
                    EXPECT_EQ(m.vz, replaced ? 0.0 : -fraction(r[3]));
                    EXPECT_EQ(m.vy < 0, heads(r[5]));
                    break;
                case 2:
                    EXPECT_NEAR(m.x, xlo(z) - 50 + fraction(r[1]) * (xhi(z) - xlo(z)), 1e-9);
                    EXPECT_EQ(m.y, ylo(z) - 50);
                    EXPECT_EQ(std::abs(m.vx), fraction(r[2]));
                    EXPECT_EQ(m.vx < 0, heads(r[5]));
                    if (replaced)
                        EXPECT_NEAR(m.vz, fraction(r[2]) * fraction(r[3]) * 2500 / kx, 1e-12);
                    else
                        EXPECT_EQ(m.vz, -fraction(r[3]));
                    EXPECT_GE(m.vy, 0.0);
                    break;
                case 3:
                    EXPECT_EQ(m.x, xlo(z) - 50);
                    EXPECT_NEAR(m.y, ylo(z) - 50 + fraction(r[1]) * (yhi(z) - ylo(z)), 1e-9);
                    EXPECT_EQ(m.vx, fraction(r[2]));
                    if (replaced)
                        EXPECT_NEAR(m.vz, fraction(r[2]) * fraction(r[3]) * 2500 / kx, 1e-12);
                    else
                        EXPECT_EQ(m.vz, -fraction(r[3]));
                    EXPECT_EQ(m.vy < 0, heads(r[5]));
                    break;
                default:
                    used = 7;
                    EXPECT_EQ(m.x, fraction(r[1]) * w);
                    EXPECT_EQ(m.y, fraction(r[2]) * h);
                    EXPECT_EQ(m.vz, fraction(r[3]));
                    EXPECT_EQ(std::abs(m.vy), fraction(r[4]));
                    EXPECT_EQ(m.vy < 0, heads(r[5]));
                    EXPECT_EQ(m.vx < 0, heads(r[6]));
                    break;
            }
            EXPECT_NEAR(length2(m), 2.0, 1e-12);
            EXPECT_EQ(pc::rand(), r[used]) << "face " << face;
        }
        EXPECT_EQ(faces.size(), 5u);
    }
}

TEST_F(model_test, FirstMoleculeOfAnEmptyTableEntersBelowTheBottom) {
    pc::srand(7);
    rnd();
    EXPECT_EQ(brm, 30);
    draws d{7};
    const molrec& m = molekul[0];
    EXPECT_EQ(m.z, 25.0 * (d.next() % 97 + 4));
    EXPECT_EQ(m.y, yhi(m.z) + 50);
    EXPECT_NEAR(m.x, xlo(m.z) * (1 + fraction(d.next())) - 50, 1e-9);
    EXPECT_EQ(m.vy, -fraction(d.next()));
}

// Where every molecule of a full default table lies and where it heads.
TEST_F(model_test, EveryNewMoleculeLiesOnAFaceWithSquaredLengthTwo) {
    brmol = 100;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        brm = 0;
        pc::srand(seed);
        rnd();
        ASSERT_EQ(brm, 100);
        for (int k = 0; k < 100; ++k) {
            const molrec& m = molekul[k];
            SCOPED_TRACE(k);
            EXPECT_NEAR(length2(m), 2.0, 1e-12);
            if (m.z == 0.0) {
                EXPECT_TRUE(m.x >= 0 && m.x < xmax && m.y >= 0 && m.y < ymax);
                EXPECT_GE(m.vz, 0.0);
            } else {
                EXPECT_EQ(std::fmod(m.z, 25.0), 0.0);
                EXPECT_GE(m.z, k == 0 ? 100 : 125);
                EXPECT_LE(m.z, 2500);
                const bool bottom = m.y == yhi(m.z) + 50 && m.vy <= 0;
                const bool right = m.x == xhi(m.z) + 50 && m.vx <= 0;
                const bool top = m.y == ylo(m.z) - 50 && m.vy >= 0;
                const bool left = m.x == xlo(m.z) - 50 && m.vx >= 0;
                EXPECT_TRUE(bottom || right || top || left);
            }
            if (k == 0) continue;
            bool clear_of_one = false;
            for (int j = 0; j < k; ++j)
                clear_of_one = clear_of_one || provsud(k, j) == 0;
            EXPECT_TRUE(clear_of_one);
        }
    }
}

// A candidate is kept as soon as one live molecule does not touch it, and dropped only when it
// touches them all; records beyond the live ones take no part.
TEST_F(model_test, CandidateKeptUnlessItTouchesEveryLiveMolecule) {
    constexpr unsigned seed = 21;
    one_attempt(seed);
    const molrec c = molekul[1];
    const molrec near_c = mol(c.x + 30, c.y, c.z - 40);
    struct {
        std::vector<molrec> live;
        bool kept;
    } cases[] = {
        {{c}, false},          {{near_c}, false},     {{c, c}, false},
        {{far_away, c}, true}, {{c, far_away}, true}, {{c, near_c, far_away}, true},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(::testing::Message() << t.live.size() << " live, first at " << t.live[0].x);
        for (molrec& m : molekul)
            m = far_away;
        const int count = static_cast<int>(t.live.size());
        std::copy(t.live.begin(), t.live.end(), molekul);
        brm = static_cast<std::int16_t>(count);
        brmol = static_cast<std::int16_t>(count + 1);
        pc::srand(seed);
        rnd();
        ASSERT_EQ(brm, count + 1);
        EXPECT_EQ(same(molekul[count], c), t.kept);
        if (!t.kept) {
            EXPECT_EQ(provsud(count, 0), 0);
        }
    }
}

TEST_F(model_test, FullTableDrawsNothing) {
    for (auto [live, wanted] : {std::pair{5, 5}, std::pair{7, 5}, std::pair{1, 1}}) {
        SCOPED_TRACE(::testing::Message() << live << " live, " << wanted << " wanted");
        for (int k = 0; k < 100; ++k)
            molekul[k] = mol(k, 2 * k, 3 * k, 0.5, 0.5, 0.5);
        const std::vector<molrec> before(molekul, molekul + 100);
        brm = static_cast<std::int16_t>(live);
        brmol = static_cast<std::int16_t>(wanted);
        pc::srand(4);
        rnd();
        EXPECT_EQ(brm, live);
        EXPECT_TRUE(same_bits(molekul, before.data(), table_size));
        EXPECT_EQ(pc::rand(), draws{4}.next());
    }
}

TEST_F(model_test, SameDrawsGiveTheSameMoleculesWhateverTheRecordsHeld) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<molrec> made[2];
    const molrec leftovers[2] = {mol(0, 0, 0), mol(nan, -inf, 1e300, nan, 7, -3)};
    for (int pass = 0; pass < 2; ++pass) {
        for (molrec& m : molekul)
            m = leftovers[pass];
        molekul[0] = mol(8000, 4350, 1250);
        brm = 1;
        brmol = 40;
        pc::srand(12);
        rnd();
        made[pass].assign(molekul, molekul + 40);
    }
    EXPECT_TRUE(same_bits(made[0].data(), made[1].data(), 40));
}

// Narrow boxes: the factor that replaces vz is 1 or more, or has no value (kx = 0). Every
// velocity stays finite; the squared length stays 2, or, where the replaced vz leaves nothing
// for the last component, that component is 0.
TEST_F(model_test, NarrowBoxesGiveFiniteVelocities) {
    struct {
        int w, h;
        bool always_two;
    } cases[] = {{641, 351, true}, {642, 351, false}, {700, 400, false}, {3000, 2000, false}};
    for (const auto& c : cases) {
        box(c.w, c.h);
        int longer = 0;
        for (unsigned seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << " seed " << seed);
            brm = 0;
            brmol = 100;
            pc::srand(seed);
            rnd();
            ASSERT_EQ(brm, 100);
            for (int k = 0; k < 100; ++k) {
                const molrec& m = molekul[k];
                ASSERT_TRUE(finite(m)) << k;
                if (std::abs(length2(m) - 2.0) < 1e-12) continue;
                EXPECT_FALSE(c.always_two) << k;
                EXPECT_GT(length2(m), 2.0) << k;
                EXPECT_TRUE(m.vx == 0.0 || m.vy == 0.0) << k;
                ++longer;
            }
        }
        if (!c.always_two) {
            EXPECT_GT(longer, 0) << c.w;
        }
    }
}

// ---- Long run ----

// BROWNIAN_MODEL_FRAMES shortens the run for a quick look; the full run is the default.
long run_frames() {
    const char* text = std::getenv("BROWNIAN_MODEL_FRAMES");
    return text != nullptr ? std::strtol(text, nullptr, 10) : 100000;
}

struct run_box {
    int w, h;
};
// The box as a test's name and in its parameter: 641x351.
void PrintTo(const run_box& b, std::ostream* os) { *os << b.w << "x" << b.h; }

// The default box and the narrowest and widest the settings accept, one test each so that they
// run side by side.
class long_run_test : public ::testing::TestWithParam<run_box> {
  protected:
    void TearDown() override { reset_state(); }
};

TEST_P(long_run_test, KeepsTheTableFullAndFinite) {
    const long frames = run_frames();
    reset_state();
    xmax = static_cast<std::int16_t>(GetParam().w);
    ymax = static_cast<std::int16_t>(GetParam().h);
    brmol = 100;
    pc::srand(1);
    rnd();
    ASSERT_EQ(brm, 100);
    for (long f = 0; f < frames; ++f) {
        reference_frame();
        ASSERT_EQ(brm, brmol) << "frame " << f;
        for (int k = 0; k < brm; ++k)
            ASSERT_TRUE(finite(molekul[k])) << "frame " << f << " record " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(sizes, long_run_test,
                         ::testing::Values(run_box{16000, 8700}, run_box{641, 351},
                                           run_box{32500, 32500}),
                         ::testing::PrintToStringParamName());

} // namespace
