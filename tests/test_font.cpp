// SPDX-License-Identifier: MIT
// The fonts' letters beyond ASCII: every letter of the alphabets the catalogues are written in
// drawn in both fonts inside the font's cell, each letter with a mark its base letter with the
// mark above or below it, no two letters of one alphabet alike, and the console glyphs those of
// the Debian console fonts they are read from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pc/graphics.h"
#include "pc/utf8.h"
#include "private/font.h"

namespace {

struct pixel {
    int x, y;
    auto operator<=>(const pixel&) const = default;
};
using pixels = std::set<pixel>;

std::string utf8(char32_t c) {
    std::string s;
    pc::append_utf8(s, c);
    return s;
}

std::u32string decoded(const char* s) {
    std::u32string out;
    while (*s)
        out += pc::next_code_point(s);
    return out;
}

constexpr int x0 = 100, y0 = 100;

// A character drawn alone at (x0, y0) on a black page in a font (DEFAULT_FONT or SMALL_FONT),
// as pixels relative to that point.
pixels drawn(char32_t c, int font) {
    int driver = pc::VGA, mode = pc::VGAMED;
    pc::initgraph(&driver, &mode, ".");
    pc::settextstyle(font, pc::HORIZ_DIR, font == pc::DEFAULT_FONT ? 1 : 4);
    pc::setcolor(15);
    pc::outtextxy(x0, y0, utf8(c).c_str());
    pixels p;
    for (int y = 0; y < pc::screen_h; ++y)
        for (int x = 0; x < pc::screen_w; ++x)
            if (pc::page_pixels(0)[y * pc::screen_w + x]) p.insert({x - x0, y - y0});
    return p;
}

std::string picture(const pixels& p) {
    std::string s;
    for (int y = -2; y <= 13; ++y) {
        s += "\n  ";
        for (int x = 0; x < 9; ++x)
            s += p.count({x, y}) ? '#' : '.';
    }
    return s;
}

// The letters of the alphabets, as Unicode has them.
struct letters {
    const char* alphabet;
    char32_t first, last;
};
constexpr letters alphabets[] = {
    {"Latin", U'A', U'Z'},        {"Latin", U'a', U'z'},       {"Latin-1", 0x00C0, 0x00D6},
    {"Latin-1", 0x00D8, 0x00F6},  {"Latin-1", 0x00F8, 0x00FF}, {"Latin Extended-A", 0x0100, 0x017F},
    {"Greek", 0x0386, 0x0386},    {"Greek", 0x0388, 0x038A},   {"Greek", 0x038C, 0x038C},
    {"Greek", 0x038E, 0x03A1},    {"Greek", 0x03A3, 0x03CE},   {"Cyrillic", 0x0400, 0x045F},
    {"Cyrillic", 0x0490, 0x0491},
};

TEST(font, EveryLetterDrawsInsideTheFontsCellInBothFonts) {
    for (const letters& l : alphabets)
        for (char32_t c = l.first; c <= l.last; ++c) {
            SCOPED_TRACE(::testing::Message() << l.alphabet << " " << utf8(c) << " U+" << std::hex
                                              << static_cast<unsigned>(c));
            // The small stroked font at its size 4: from the ink's first column to the blank one
            // its advance ends with, from a mark's row over the capitals to the descenders'.
            const pc::stroke_glyph* g = pc::find_stroke_glyph(c);
            ASSERT_NE(g, nullptr);
            const pixels stroked = drawn(c, pc::SMALL_FONT);
            ASSERT_FALSE(stroked.empty());
            int left = 1 << 20, right = -1, top = 1 << 20, bottom = -(1 << 20);
            for (const pixel& p : stroked) {
                left = std::min(left, p.x), right = std::max(right, p.x);
                top = std::min(top, p.y), bottom = std::max(bottom, p.y);
            }
            EXPECT_EQ(left, 0) << picture(stroked);
            EXPECT_LE(right, g->advance - 2) << picture(stroked);
            EXPECT_GE(top, -2) << picture(stroked);
            EXPECT_LE(bottom, 9) << picture(stroked);
            // The default font at size 1, where the console fonts have the letter: inside its
            // 8 x 14 cell, the last column blank.
            if (!pc::find_console_glyph(c)) continue;
            const pixels console = drawn(c, pc::DEFAULT_FONT);
            EXPECT_FALSE(console.empty());
            for (const pixel& p : console) {
                EXPECT_TRUE(p.x >= 0 && p.x <= 6 && p.y >= 0 && p.y <= 13) << picture(console);
            }
        }
}

// Letters that are a base letter with a mark: the base's pixels, moved at most by the columns a
// wide mark needs, and the mark's, all above the base's ink (over a capital, above the cap
// height) or all below the baseline.
struct marked {
    char32_t base;
    const char* above;
    const char* below;
};
const marked marked_letters[] = {
    {U'A', "ÀÁÂÃÄÅĀĂ", "Ą"},  {U'a', "àáâãäåāă", "ą"}, {U'C', "ĆĈĊČ", "Ç"},
    {U'c', "ćĉċč", "ç"},      {U'D', "Ď", ""},         {U'E', "ÈÉÊËĒĔĖĚ", "Ę"},
    {U'e', "èéêëēĕėě", "ę"},  {U'G', "ĜĞĠ", "Ģ"},      {U'g', "ĝğġģ", ""},
    {U'H', "Ĥ", ""},          {U'h', "ĥ", ""},         {U'I', "ÌÍÎÏĨĪĬİ", "Į"},
    {0x0131, "ìíîïĩīĭї", ""}, {U'i', "", "į"},         {U'J', "Ĵ", ""},
    {U'K', "", "Ķ"},          {U'k', "", "ķ"},         {U'L', "Ĺ", "Ļ"},
    {U'l', "ĺ", "ļ"},         {U'N', "ÑŃŇ", "Ņ"},      {U'n', "ñńň", "ņ"},
    {U'O', "ÒÓÔÕÖŌŎŐ", ""},   {U'o', "òóôõöōŏő", ""},  {U'R', "ŔŘ", "Ŗ"},
    {U'r', "ŕř", "ŗ"},        {U'S', "ŚŜŠ", "Ş"},      {U's', "śŝš", "ş"},
    {U'T', "Ť", "Ţ"},         {U't', "", "ţ"},         {U'U', "ÙÚÛÜŨŪŬŮŰ", "Ų"},
    {U'u', "ùúûüũūŭůű", "ų"}, {U'W', "Ŵ", ""},         {U'w', "ŵ", ""},
    {U'Y', "ÝŶŸ", ""},        {U'y', "ýÿŷ", ""},       {U'Z', "ŹŻŽ", ""},
    {U'z', "źżž", ""},        {0x0415, "ЀЁ", ""},      {0x0435, "ѐё", ""},
    {0x0413, "Ѓ", ""},        {0x0433, "ѓ", ""},       {0x0406, "Ї", ""},
    {0x041A, "Ќ", ""},        {0x043A, "ќ", ""},       {0x0418, "ЍЙ", ""},
    {0x0438, "ѝй", ""},       {0x0423, "Ў", ""},       {0x0443, "ў", ""},
    {0x0399, "Ϊ", ""},        {0x03A5, "Ϋ", ""},       {0x03B1, "ά", ""},
    {0x03B5, "έ", ""},        {0x03B7, "ή", ""},       {0x03B9, "ίϊΐ", ""},
    {0x03BF, "ό", ""},        {0x03C5, "ύϋΰ", ""},     {0x03C9, "ώ", ""},
};

TEST(font, LettersWithMarksAreTheirBaseWithTheMarkAboveOrBelow) {
    int checked = 0;
    for (const marked& m : marked_letters) {
        const pixels base = drawn(m.base, pc::SMALL_FONT);
        int base_top = 1 << 20;
        for (const pixel& p : base)
            base_top = std::min(base_top, p.y);
        for (const bool above : {true, false})
            for (char32_t c : decoded(above ? m.above : m.below)) {
                SCOPED_TRACE(utf8(c) + " on " + utf8(m.base));
                const pixels letter = drawn(c, pc::SMALL_FONT);
                // The base's columns may move right where the mark is wider than the base.
                int shift = -1;
                for (int dx = 0; dx <= 2 && shift < 0; ++dx)
                    if (std::all_of(base.begin(), base.end(), [&](const pixel& p) {
                            return letter.count({p.x + dx, p.y});
                        }))
                        shift = dx;
                ASSERT_GE(shift, 0) << "the base is not in it:" << picture(letter);
                pixels mark;
                for (const pixel& p : letter)
                    if (!base.count({p.x - shift, p.y})) mark.insert(p);
                EXPECT_FALSE(mark.empty()) << picture(letter);
                for (const pixel& p : mark) {
                    if (above) {
                        EXPECT_LT(p.y, base_top) << picture(letter);
                        if (base_top == 0) {
                            EXPECT_LT(p.y, 0) << "over a capital" << picture(letter);
                        }
                    } else {
                        EXPECT_GT(p.y, 7) << "below the baseline" << picture(letter);
                    }
                }
                ++checked;
            }
    }
    EXPECT_GT(checked, 180);
}

TEST(font, NoTwoLettersOfOneAlphabetLookAlike) {
    std::map<std::string, std::map<pixels, char32_t>> seen;
    for (const letters& l : alphabets)
        for (char32_t c = l.first; c <= l.last; ++c) {
            // Icelandic eth and the D with stroke of the Slavic languages are one shape.
            if (c == 0x0110) continue;
            std::string family = l.alphabet;
            if (family != "Greek" && family != "Cyrillic") family = "Latin";
            const pixels p = drawn(c, pc::SMALL_FONT);
            const auto [it, fresh] = seen[family].emplace(p, c);
            EXPECT_TRUE(fresh) << utf8(c) << " looks like " << utf8(it->second) << picture(p);
        }
}

// A character with no glyph draws nothing and advances like a space, and the fonts name it.
TEST(font, ACharacterWithoutAGlyphIsNamedAndDrawsNothing) {
    pc::settextstyle(pc::SMALL_FONT, pc::HORIZ_DIR, 4);
    EXPECT_TRUE(drawn(0x4E00, pc::SMALL_FONT).empty());
    EXPECT_EQ(pc::textwidth("\xE4\xB8\x80"), pc::textwidth(" "));
    EXPECT_EQ(pc::missing_glyphs("Zdravo, \xE4\xB8\x80 \xCE\xB1\xE4\xB8\x80 \xF0"),
              (std::u32string{0x4E00, pc::not_utf8}));
    EXPECT_EQ(pc::missing_glyphs("Čćžšđ ЉЊЏ ΆΈΐ «»„“…"), U"");
    pc::settextstyle(pc::DEFAULT_FONT, pc::HORIZ_DIR, 1);
    // The console fonts lack a few letters of Latin Extended-A.
    EXPECT_EQ(pc::missing_glyphs("Čć Ŋ"), U"Ŋ");
}

TEST(font, Utf8IsReadACharacterAtATime) {
    const struct {
        const char* bytes;
        std::u32string code_points;
    } cases[] = {
        {"A\xC3\x85z", U"AÅz"},
        {"\xD0\x96\xCE\xA9\xE2\x80\x9E", U"ЖΩ„"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        // A stray continuation byte, a sequence cut short, an overlong form, a surrogate, a
        // value beyond U+10FFFF, bytes that begin nothing: each byte that begins no character is
        // one U+FFFD, and the reading goes on at the next byte.
        {"\x80"
         "a",
         U"\uFFFDa"},
        {"\xC3"
         "a",
         U"\uFFFDa"},
        {"\xE2\x80"
         "a",
         U"\uFFFD\uFFFDa"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xFF\xFE", U"\uFFFD\uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decoded(c.bytes), c.code_points) << c.bytes;
    // And written back, a character at a time, the bytes of each length.
    EXPECT_EQ(utf8(U'z') + utf8(0x00C5) + utf8(0x0416) + utf8(0x201E) + utf8(0x1F600),
              "z\xC3\x85\xD0\x96\xE2\x80\x9E\xF0\x9F\x98\x80");
}

// The console fonts, read here on their own: each glyph's rows by code point, from the PSF1
// files (gzip-compressed) with their Unicode tables.
std::map<char32_t, std::vector<std::uint8_t>> console_font(const std::string& path) {
    std::vector<unsigned char> d;
    std::FILE* f = ::popen(("gzip -dc '" + path + "'").c_str(), "r");
    EXPECT_NE(f, nullptr) << path;
    if (!f) return {};
    for (int ch; (ch = std::fgetc(f)) != EOF;)
        d.push_back(static_cast<unsigned char>(ch));
    ::pclose(f);
    EXPECT_GT(d.size(), 4u);
    EXPECT_EQ(d[0], 0x36);
    EXPECT_EQ(d[3], 14);
    const std::size_t glyphs = d[2] & 1 ? 512 : 256;
    std::map<char32_t, std::vector<std::uint8_t>> font;
    std::size_t g = 0;
    bool sequence = false;
    for (std::size_t i = 4 + glyphs * 14; i + 1 < d.size() && g < glyphs; i += 2) {
        const char32_t u = d[i] | d[i + 1] << 8;
        if (u == 0xFFFF) {
            ++g, sequence = false;
        } else if (u == 0xFFFE) {
            sequence = true;
        } else if (!sequence && !font.count(u)) {
            font[u].assign(d.begin() + 4 + g * 14, d.begin() + 4 + (g + 1) * 14);
        }
    }
    return font;
}

TEST(font, ConsoleGlyphsAreTheConsoleFontsOwn) {
    const auto first = console_font(BROWNIAN_CONSOLE_FONT);
    const auto more = console_font(BROWNIAN_CONSOLE_FONT_MORE);
    int compared = 0;
    for (int i = 0; i < pc::stroke_glyph_count; ++i) {
        const char32_t c = pc::stroke_glyphs[i].code;
        SCOPED_TRACE(utf8(c));
        const auto* rows = first.count(c) ? &first.at(c) : more.count(c) ? &more.at(c) : nullptr;
        const std::uint8_t* ours = pc::find_console_glyph(c);
        ASSERT_EQ(ours != nullptr, rows != nullptr);
        if (!ours) continue;
        for (int r = 0; r < 14; ++r)
            // The last column is the entry field's cursor's.
            EXPECT_EQ(ours[r], (*rows)[r] & 0xFE) << "row " << r;
        ++compared;
    }
    EXPECT_GT(compared, 450);
}

} // namespace
