// SPDX-License-Identifier: MIT
// The gas in a few words (F9): how many molecules, the marked one's place and way, the panel's
// values, for a table of molecules placed by hand in both languages.
#include <gtest/gtest.h>

#include <string>

#include "files/describe.h"
#include "state/state.h"
#include "state/texts.h"

namespace {

class gas_test : public ::testing::Test {
  protected:
    void SetUp() override { reset_state(); }
    void TearDown() override {
        reset_state();
        use_language(program_language());
    }
    // n molecules, all at rest in the middle, the first one at (x, y, z) with velocity v.
    static void place(int n, double x, double y, double z, double vx, double vy, double vz) {
        brmol = static_cast<std::int16_t>(n);
        brm = static_cast<std::int16_t>(n);
        for (int i = 0; i < n; ++i)
            molekul[i] = {8000, 4350, 1250, 0, 0, 0};
        molekul[0] = {x, y, z, vx, vy, vz};
        marked_molecule = 0;
    }
};

TEST_F(gas_test, TheMarkedMoleculesPlaceAndWay) {
    // The default box, 16000 x 8700 x 2500: at depth z the view's window runs from
    // xlo(z) = 7680 z / 2500 to 16000 - xlo(z).
    struct row {
        double x, z, vx, vy, vz;
        const char* sr;
        const char* en;
    };
    const row rows[] = {
        {100, 0, 3, 0, 0, "levo, daleko, krece se desno", "left, far, moving right"},
        {8000, 2400, -3, 0, 0, "u sredini, blizu, krece se levo",
         "in the middle, near, moving left"},
        // Near the viewer the window is narrow: x 9000 at depth 2000 is its right third.
        {9000, 2000, 0, -2, 0, "desno, blizu, krece se gore", "right, near, moving up"},
        {15900, 100, 2, 1.5, 0, "desno, daleko, krece se desno i dole",
         "right, far, moving right and down"},
        {8000, 1000, 0.1, 0, 4, "u sredini, daleko, krece se ka vama",
         "in the middle, far, moving towards you"},
        {8000, 1300, 1, -1, -1, "u sredini, blizu, krece se desno i gore i od vas",
         "in the middle, near, moving right and up and away from you"},
        {8000, 1250, 0, 0, 0, "u sredini, blizu, stoji", "in the middle, near, standing still"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.en);
        place(30, r.x, 4350, r.z, r.vx, r.vy, r.vz);
        use_language(find_language("sr"));
        const std::string sr = files::describe_the_gas();
        EXPECT_EQ(sr.substr(0, sr.find(". V")),
                  std::string("Broj molekula: 30. Oznacen je jedan: ") + r.sr);
        use_language(find_language("en"));
        const std::string en = files::describe_the_gas();
        EXPECT_EQ(en.substr(0, en.find(". V")),
                  std::string("Molecules: 30. One is marked: ") + r.en);
    }
}

TEST_F(gas_test, HowManyNoneMarkedAndThePanelsValues) {
    struct row {
        int n;
        const char* sr;
        const char* en;
    };
    const row rows[] = {
        {2, "Broj molekula: 2", "Molecules: 2"},
        {21, "Broj molekula: 21", "Molecules: 21"},
        {100, "Broj molekula: 100", "Molecules: 100"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.n);
        place(r.n, 8000, 4350, 1250, 0, 0, 0);
        marked_molecule = -1;
        use_language(find_language("sr"));
        EXPECT_EQ(files::describe_the_gas().substr(0, std::string(r.sr).size() + 22),
                  std::string(r.sr) + ". Nijedan nije oznacen");
        use_language(find_language("en"));
        EXPECT_EQ(files::describe_the_gas().substr(0, std::string(r.en).size() + 16),
                  std::string(r.en) + ". None is marked");
    }
    // A few molecules wanted but more still live (brm above brmol): those drawn are counted.
    place(5, 8000, 4350, 1250, 0, 0, 0);
    brmol = 3;
    marked_molecule = 4; // not among those drawn
    use_language(find_language("en"));
    // Every molecule at rest: a mean speed of 0, as the panel shows it.
    EXPECT_EQ(files::describe_the_gas(),
              "Molecules: 3. None is marked. Vav= 0.00 Ek= 0.00 T= 0.00");
}

} // namespace
