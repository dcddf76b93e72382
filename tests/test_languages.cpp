// SPDX-License-Identifier: MIT
// The languages of the build: every one draws every screen with each text inside its room and
// none over another, the menu's labels stand in the middle of their cells, the best language of a
// browser's or a locale's list, the codes, and a catalogue read at run time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/check_language.h"
#include "pc/graphics.h"
#include "state/texts.h"

namespace {

class languages : public ::testing::Test {
  protected:
    void TearDown() override { use_language(program_language()); }
};

TEST_F(languages, EveryLanguageHasEveryTextInsideItsRoomOnEveryScreen) {
    ASSERT_GE(language_count(), 12);
    for (int l = 0; l < language_count(); ++l) {
        SCOPED_TRACE(language_code(l));
        use_language(l);
        std::vector<host::checked_screen> screens;
        for (const host::screen_fault& f : host::check_screens(&screens))
            ADD_FAILURE() << f.place << ": " << f.what;
        EXPECT_EQ(screens.size(), 15u);
    }
}

// The ink of a text drawn at (x, y) alone: its first and last column.
std::pair<int, int> ink_columns(int x, int y, const char* text) {
    int driver = pc::VGA, mode = pc::VGAMED;
    pc::initgraph(&driver, &mode, ".");
    pc::settextstyle(pc::SMALL_FONT, pc::HORIZ_DIR, 4);
    pc::setcolor(15);
    pc::outtextxy(x, y, text);
    int left = pc::screen_w, right = -1;
    for (int py = 0; py < pc::screen_h; ++py)
        for (int px = 0; px < pc::screen_w; ++px)
            if (pc::page_pixels(0)[py * pc::screen_w + px]) {
                left = std::min(left, px);
                right = std::max(right, px);
            }
    return {left, right};
}

// A translation's leading spaces stand a menu label as near the middle of its cell as whole
// spaces can: within half a space (and half a pixel of rounding). The program's own labels are
// as they were written ("Simulacija" stands a space left of the middle).
TEST_F(languages, MenuLabelsStandInTheMiddleOfTheirCells) {
    const double half_space = pc::textwidth(" ") / 2.0 + 0.5;
    for (int l = 0; l < language_count(); ++l) {
        if (l == program_language()) continue;
        for (int k = 0; k < 4; ++k) {
            const char* label = tr_in(l, static_cast<word>(static_cast<int>(word::menu_about) + k));
            SCOPED_TRACE(std::string(language_code(l)) + " \"" + label + "\"");
            const auto [left, right] = ink_columns(160 * k, 333, label);
            EXPECT_LE(std::abs((left + right + 1) / 2.0 - (160 * k + 80)), half_space);
        }
    }
}

TEST_F(languages, TheBestLanguageOfAListOfWantedOnes) {
    const struct {
        const char* wanted;
        const char* gets; // null: none of the build's
    } cases[] = {
        // A browser's languages.
        {"de-AT", "de"},
        {"pt-BR", "pt"},
        {"sr-Cyrl-RS", "sr-Cyrl"},
        {"sr-Latn-RS", "sr"},
        {"uk-UA", "uk"},
        {"ja-JP", nullptr},
        {"", nullptr},
        {"ja-JP,fr-CA,en", "fr"},
        {"EL", "el"},
        {"hr-HR;q=0.9", "hr"},
        // A locale's, as gettext reads LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
        {"de_AT.UTF-8", "de"},
        {"sr_RS@latin", "sr"},
        {"sr_RS.UTF-8@cyrillic", "sr-Cyrl"},
        {"sr_RS.UTF-8", "sr"},
        {"ja:it:en", "it"},
        {"C", nullptr},
        {"C.UTF-8", nullptr},
        {"POSIX", nullptr},
        {"en_GB.UTF-8", "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.wanted + "\"");
        const int l = best_language(c.wanted);
        if (!c.gets) {
            EXPECT_EQ(l, -1);
            continue;
        }
        ASSERT_GE(l, 0);
        EXPECT_STREQ(language_code(l), c.gets);
    }
}

TEST_F(languages, CodesAreFoundInAnyCaseAndEachLanguageNamesItself) {
    EXPECT_EQ(find_language("SR_cyrl"), find_language("sr-Cyrl"));
    EXPECT_EQ(find_language("De"), find_language("de"));
    EXPECT_EQ(find_language("de-AT"), -1);
    EXPECT_EQ(find_language(""), -1);
    EXPECT_STREQ(language_code(program_language()), "sr");
    EXPECT_STREQ(language_name(find_language("en")), "English");
    EXPECT_STREQ(language_name(find_language("de")), "Deutsch");
    for (int a = 0; a < language_count(); ++a)
        for (int b = a + 1; b < language_count(); ++b)
            EXPECT_STRNE(language_name(a), language_name(b));
}

TEST_F(languages, ACatalogueReadAtRunTimeGivesItsWordsAndEnglishForTheRest) {
    const translation entries[] = {{"menu.exit", "   Fin"}, {"dialog.bad_input", "Nein"}};
    use_translations(entries, 2);
    EXPECT_EQ(current_language(), -1);
    EXPECT_STREQ(texts().menu[3], "   Fin");
    EXPECT_STREQ(texts().bad_input, "Nein");
    EXPECT_STREQ(tr(word::dialog_bad_input), "Nein");
    EXPECT_STREQ(tr(word::menu_about), info(word::menu_about).english);
    EXPECT_STREQ(tr("plot.title"), info(word::plot_title).english);
    use_language(program_language());
    EXPECT_STREQ(texts().menu[3], "            Kraj");
}

} // namespace
