// SPDX-License-Identifier: MIT
// brownian --check-language against catalogues broken in one way each: one line that names the
// place (the word, or the file's line), status 1; a whole catalogue: no line, status 0, and its
// sheet of screens beside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fixture.h"
#include "host/catalogue.h"
#include "host/check_language.h"
#include "state/texts.h"

namespace {

// Builds gettext catalogues in memory, has host::check_language judge them from a file, and
// compares its status and printed lines with what is expected. The texts start from one sound
// catalogue made from the program's own word table, so a broken case differs from a passing one
// only by its fault. The fixture's run() carries a text through the file and the check and brings
// back the result. The tests of the reader and of the placeholders call those functions directly
// on strings and need no folder.
std::string po_string(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The doubled backslashes put the two characters \n into the file, as the format wants, while the
// plain \n ends the file's line. The blank line at the end separates the header from the first
// entry.
const char* header = "msgid \"\"\n"
                     "msgstr \"\"\n"
                     "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                     "\"Language: xx\\n\"\n\n";

// A whole catalogue of the program's words, each translated as Serbian has it, but for those
// `changed` gives otherwise (an empty text leaves the entry out).
std::string catalogue(const std::map<std::string, std::string>& changed = {}) {
    std::string out = header;
    for (int i = 0; i < word_table_size; ++i) {
        const word_info& w = word_table[i];
        // Asks for the program's own language by name, so the result doesn't depend on the
        // language in use when a test calls this.
        std::string text = tr_in(program_language(), std::string_view(w.place));
        const auto it = changed.find(w.place);
        if (it != changed.end()) text = it->second;
        // Leaves out the whole entry, which is another fault than an entry whose msgstr is empty;
        // that one is made with replaced() below.
        if (text.empty()) continue;
        out += std::string("msgctxt ") + po_string(w.place) + "\nmsgid " + po_string(w.english) +
               "\nmsgstr " + po_string(text) + "\n\n";
    }
    return out;
}

struct checked {
    int status = 0;
    std::vector<std::string> lines;
};

class check_language_test : public fixtures::folder_fixture {
  protected:
    // The language in use outlives a test, so it is set back here, or the next test could start in
    // another one.
    void TearDown() override {
        use_language(program_language());
        folder_fixture::TearDown();
    }
    // Each call overwrites the same xx.po, so one test can run many cases. Only what went to `out`
    // is returned; `err` is thrown away.
    checked run(const std::string& text) {
        const std::string p = path("xx.po");
        // Binary mode and an explicit size put the bytes on disk unchanged, even those that are
        // not UTF-8; an empty text gives a file of length 0.
        std::FILE* f = std::fopen(p.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        checked c;
        c.status = host::check_language(p, out, err);
        // The stream stands at its end after the writing, and C requires a repositioning before it
        // may be read.
        std::rewind(out);
        char line[2048];
        // fgets splits a line longer than 2047 characters, which would then count as two faults.
        while (std::fgets(line, sizeof line, out))
            c.lines.emplace_back(line);
        std::fclose(out);
        std::fclose(err);
        return c;
    }
};

// Ink exactly as wide as the bad-input box's room (54 pixels from x = 235) and one pixel wider:
// "i" advances 2 columns with 1 of ink, "l" 3 with 2.
const std::string fits_exactly = std::string(26, 'i') + "l";
// The blank column after the last letter is not ink: 28 letters advance 56 columns and their ink
// ends at 55, while the text above gives 26 * 2 + 2 = 54.
const std::string one_pixel_too_wide = std::string(28, 'i');

TEST_F(check_language_test, AWholeCatalogueFitsAndItsSheetStandsBesideIt) {
    // A text that fills the room to the last pixel must still pass, so the limit itself is
    // allowed.
    const checked c = run(catalogue({{"dialog.bad_input", fits_exactly}}));
    EXPECT_EQ(c.status, 0);
    EXPECT_TRUE(c.lines.empty()) << c.lines[0];
    pictures::rgb_picture sheet;
    std::string error;
    ASSERT_TRUE(pictures::load_png(path("xx.png"), sheet, error)) << error;
    // The fifteen screens, twice their size, three a row.
    EXPECT_GT(sheet.width, 3 * 2 * pc::screen_w);
    EXPECT_GT(sheet.height, 5 * 2 * pc::screen_h);
}

TEST_F(check_language_test, EachBrokenCatalogueIsOneLineNamingThePlace) {
    const std::string whole = catalogue();
    // Changes the first occurrence only, in a fresh copy of the whole catalogue. `from` must occur
    // in it: otherwise find gives npos and replace throws std::out_of_range.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = whole;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const struct {
        const char* what;
        std::string text;
        const char* names; // in the line
    } cases[] = {
        {"a text one pixel too wide", catalogue({{"dialog.bad_input", one_pixel_too_wide}}),
         "dialog.bad_input: \"iiiiiiiiiiiiiiiiiiiiiiiiiiii\" is 1 pixel too wide"},
        {"a character no font has", catalogue({{"dialog.bad_input", "Los \xE6\x97\xA5"}}),
         "dialog.bad_input: the screens' font has no glyph for '\xE6\x97\xA5' (U+65E5)"},
        {"a missing entry", catalogue({{"about.title", ""}}), "about.title: no translation"},
        {"an entry left empty", replaced("msgstr \"Verzija 1.0\"", "msgstr \"\""),
         "about.line2: no translation of \"Version 1.0\""},
        {"a draft", replaced("msgctxt \"about.line2\"", "#, fuzzy\nmsgctxt \"about.line2\""),
         "about.line2: marked fuzzy"},
        {"a wrong placeholder", catalogue({{"plot.run", "simulacija %s"}}),
         "plot.run: its placeholders are %s, the English's %d"},
        {"a syntax error", replaced("msgid \"Version 1.0\"", "msgdi \"Version 1.0\""),
         "'msgdi' is no keyword"},
        {"an empty file", "", "xx.po:1: empty"},
        {"a file not in UTF-8", replaced("Los unos", "Lo\xB9 unos"), "not UTF-8: the byte 0xB9"},
        {"a header of another charset", replaced("charset=UTF-8", "charset=ISO-8859-2"),
         "the header's charset is 'ISO-8859-2', not UTF-8"},
        {"a text of the program no longer",
         replaced("msgctxt \"about.ok\"", "msgctxt \"about.ko\""),
         "about.ko: the program has no such text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const checked r = run(c.text);
        EXPECT_EQ(r.status, 1);
        // The renamed entry leaves its word without a translation: two faults, one a line.
        const std::size_t wanted = std::string(c.what) == "a text of the program no longer" ? 2 : 1;
        // Stops here on a wrong count, so that lines[0] exists below; the message itself guards
        // against an empty list.
        ASSERT_EQ(r.lines.size(), wanted) << (r.lines.empty() ? "" : r.lines[0]);
        bool named = false;
        for (const std::string& l : r.lines) {
            // rfind from position 0 can match only at the start, so this asks that the line begins
            // with the file's path.
            EXPECT_EQ(l.rfind(path("xx.po"), 0), 0u) << l;
            // Gathered over the lines, because where two are expected either may be the one that
            // names the place.
            named = named || l.find(c.names) != std::string::npos;
        }
        EXPECT_TRUE(named) << r.lines[0];
    }
}

TEST_F(check_language_test, AFileThatCannotBeReadIsStatusTwo) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(host::check_language(path("none.po"), out, err), 2);
    // The position in a freshly written stream is the number of bytes written: nothing among the
    // faults, a message on the error stream.
    EXPECT_EQ(std::ftell(out), 0);
    EXPECT_GT(std::ftell(err), 0);
    std::fclose(out);
    std::fclose(err);
}

// The catalogue's reader: strings continued over lines and their escapes, comments and the fuzzy
// flag, entries without a context; a second entry for one place is a fault.
TEST(catalogue_reader, ReadsTheFormatAsGettextWritesIt) {
    const char* text = "# a comment\n"
                       "msgid \"\"\n"
                       "msgstr \"Content-Type: text/plain; charset=utf-8\\n\"\n"
                       "\"Language: de\\n\"\n"
                       "\n"
                       "#. for translators\n"
                       "#, fuzzy, c-format\n"
                       "msgctxt \"plot.run\"\n"
                       "msgid \"run %d\"\n"
                       "msgstr \"Lauf \"\n"
                       "\"%d\"\n"
                       "\n"
                       "msgctxt \"about.ok\"\n"
                       "msgid \"OK\"\n"
                       "msgstr \"\\\"O\\\\K\\\"\\t\"\n"
                       "#~ msgid \"gone\"\n"
                       "#~ msgstr \"weg\"\n";
    host::catalogue_file f;
    std::string error;
    ASSERT_TRUE(host::read_catalogue(text, "de.po", f, error)) << error;
    EXPECT_EQ(f.language, "de");
    // Neither the header, whose msgid is empty, nor the obsolete entry behind #~ counts as an
    // entry.
    ASSERT_EQ(f.entries.size(), 2u);
    EXPECT_EQ(f.entries[0].context, "plot.run");
    EXPECT_EQ(f.entries[0].text, "Lauf %d");
    EXPECT_TRUE(f.entries[0].fuzzy);
    // The line of the msgctxt, not of the flags above it (7) or the msgid below (9).
    EXPECT_EQ(f.entries[0].line, 8);
    EXPECT_EQ(f.entries[1].text, "\"O\\K\"\t");
    // The flag holds for the one entry that follows it.
    EXPECT_FALSE(f.entries[1].fuzzy);

    const std::string twice =
        std::string(text) + "\nmsgctxt \"about.ok\"\nmsgid \"OK\"\nmsgstr \"\"\n";
    EXPECT_FALSE(host::read_catalogue(twice, "de.po", f, error));
    EXPECT_EQ(error, "de.po:19: a second entry for about.ok");
    EXPECT_FALSE(host::read_catalogue(std::string(text) + "msgstr \"x\"\n", "de.po", f, error));
    EXPECT_EQ(error, "de.po:18: msgstr without its msgid");
}

TEST(catalogue_reader, PlaceholdersAreTheFormatsPrintfReadsAndThePagesNames) {
    EXPECT_EQ(host::placeholders("%ld frames, runs: %d"), (std::vector<std::string>{"%ld", "%d"}));
    // The pair %% has to be passed over as a whole: read from its second sign, "% d" would be a
    // conversion with the space flag.
    EXPECT_EQ(host::placeholders("100%% done, %-5.2f left"), (std::vector<std::string>{"%-5.2f"}));
    EXPECT_TRUE(host::placeholders("no format").empty());
    // The page's names in any order.
    EXPECT_EQ(host::placeholders("\u201c{exit}\u201d after \u201c{about}\u201d"),
              host::placeholders("{about}, then {exit}"));
    // A misspelt name has to differ, or a translation could lose the page's placeholder unnoticed.
    EXPECT_NE(host::placeholders("{about}"), host::placeholders("{abut}"));
}

} // namespace
