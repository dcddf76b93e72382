// SPDX-License-Identifier: MIT
// fontgen: makes the emulated PC's text tables at build time.
//
//   fontgen OUT.cpp LATIN.jhf GREEK.jhf CONSOLE.psf...
//
// The fonts hold the printable ASCII characters and the letters of the languages the program's
// catalogues are written in: Latin-1, Latin Extended-A, Greek with its tonos and dialytika,
// Cyrillic (Russian, Ukrainian, Belarusian, Serbian, Macedonian, Bulgarian) and the quotation
// marks, dashes and ellipsis of their texts (the repertoire below). A character of it that no
// source gives stops the build.
//
// LATIN and GREEK are Hershey fonts in the James Hurt format (Debian's hershey-fonts-data:
// futural.jhf, Roman Simplex; greek.jhf, simplex Greek laid over the Latin letters), one glyph a
// line for the characters 32 to 127. Their strokes are scaled to the small stroked font at size 4
// and rounded to whole pixels here, once, so the drawing code only joins integer points with
// one-pixel lines. Where the rounded curves of a glyph no longer tell it from its neighbours (the
// small letters, the digits, a few capitals and the punctuation of the program's texts, the
// Cyrillic letters and the small Greek ones), the glyph is replaced by strokes of our own drawn
// on the pixel grid. A letter with a diacritic is its base letter with the mark's strokes placed
// above its capitals or its small letters, or below its baseline; letters the alphabets share
// (Cyrillic and Greek A, E, O, ...) are one glyph.
//
// CONSOLE are uncompressed PSF1 console fonts of 8 x 14 cells with a Unicode table (Debian's
// console-setup-linux, Lat15-Terminus14.psf.gz and Uni2-Terminus14.psf.gz after gzip -dc): each
// character of the repertoire takes its glyph from the first of them that has it. The printable
// ASCII characters must all be there.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int first_char = 32;
constexpr int last_char = 126;
constexpr int glyph_count = last_char - first_char + 1;

// Hershey units to pixels. The width is held by the statistics panel, where a two-digit number
// and the point after it share ten columns: digits must be at most four columns wide. The
// height gives capitals of eight rows, which a menu cell, the OK button and a highlight bar of
// the settings dialog all hold with room for the descenders.
constexpr double scale_x = 0.23;
constexpr double scale_y = 1.0 / 3.0;
// Hershey y of the top of the capitals (row 0 of the font) in Roman Simplex.
constexpr int cap_top = -12;
// Columns left blank after each glyph's ink; a space advances this many columns.
constexpr int gap = 1;
constexpr int space_advance = 6;
// Rows of the font's grid: 0 the top of the capitals and ascenders, 2 the top of the small
// letters, 7 the baseline, 8 and 9 the descenders. A mark over a capital or an ascender stands in
// rows -2 and -1, over a small letter in rows -1 and 0 (above a blank row 1, as the dot of i
// does), under the baseline in rows 8 and 9.
constexpr int top_row = -2;
constexpr int x_height_row = 2;
constexpr int baseline_row = 7;
constexpr int descender_row = 9;

constexpr int console_rows = 14;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "fontgen: %s\n", what.c_str());
    std::exit(1);
}

std::string code_name(char32_t c) {
    char s[16];
    std::snprintf(s, sizeof s, "U+%04X", static_cast<unsigned>(c));
    return s;
}

std::vector<unsigned char> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(std::string("cannot read ") + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The characters both fonts hold, in ranges of code points, both ends included.
struct code_range {
    char32_t first, last;
};
constexpr code_range repertoire[] = {
    {0x0020, 0x007E}, // ASCII
    {0x00A0, 0x00FF}, // Latin-1
    {0x0100, 0x017F}, // Latin Extended-A
    {0x0384, 0x038A}, // Greek: tonos, dialytika tonos, the capitals with tonos, ano teleia
    {0x038C, 0x038C}, {0x038E, 0x03A1}, // the capitals and iota with dialytika and tonos
    {0x03A3, 0x03CE},                   // the rest of the capitals and the small letters
    {0x0400, 0x045F},                   // Cyrillic
    {0x0490, 0x0491},                   // Ukrainian ghe with upturn
    {0x2013, 0x2014},                   // en and em dash
    {0x2018, 0x201A},                   // single quotation marks
    {0x201C, 0x201E},                   // double quotation marks
    {0x2026, 0x2026},                   // ellipsis
    {0x2039, 0x203A},                   // single guillemets
    {0x20AC, 0x20AC},                   // euro sign
};

struct pixel_point {
    int x, y;
    bool pen_down;
};

struct glyph_strokes {
    std::vector<pixel_point> points;
    int advance = 0;
};

struct vec2 {
    double x, y;
};
using stroke_line = std::vector<vec2>;

// One Hershey line: 5 columns of glyph number, 3 of vertex count, then vertex pairs, each
// coordinate a character minus 'R'. The first pair holds the left and right bearings; " R" lifts
// the pen.
glyph_strokes parse_hershey(const std::string& line, int ch) {
    if (line.size() < 10) fail("short Hershey line for character " + std::to_string(ch));
    const int vertices = std::atoi(line.substr(5, 3).c_str());
    if (vertices < 1 || line.size() < 8 + 2 * static_cast<std::size_t>(vertices))
        fail("bad vertex count for character " + std::to_string(ch));

    std::vector<stroke_line> strokes;
    bool pen_down = false;
    for (int v = 1; v < vertices; ++v) {
        const char cx = line[8 + 2 * v];
        const char cy = line[9 + 2 * v];
        if (cx == ' ' && cy == 'R') {
            pen_down = false;
            continue;
        }
        if (!pen_down) strokes.emplace_back();
        strokes.back().push_back({double(cx - 'R'), double(cy - 'R')});
        pen_down = true;
    }

    glyph_strokes g;
    if (strokes.empty()) {
        g.advance = space_advance;
        return g;
    }

    // A dot is a diamond one unit across, which this scale would smear over two pixels: it
    // becomes a single point at its centre.
    for (stroke_line& st : strokes) {
        double x0 = st[0].x, x1 = st[0].x, y0 = st[0].y, y1 = st[0].y;
        for (const vec2& v : st) {
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y);
            y1 = std::max(y1, v.y);
        }
        if (x1 - x0 <= 2 && y1 - y0 <= 2) st = {{(x0 + x1) / 2, (y0 + y1) / 2}};
    }

    // Columns: the glyph's ink width in Hershey units scaled and rounded, plus one. The strokes
    // are stretched to fill exactly those columns, about the glyph's centre, so a symmetric
    // glyph stays symmetric.
    double min_x = strokes[0][0].x, max_x = min_x;
    for (const stroke_line& st : strokes)
        for (const vec2& v : st) {
            min_x = std::min(min_x, v.x);
            max_x = std::max(max_x, v.x);
        }
    const int columns = static_cast<int>(std::lround((max_x - min_x) * scale_x)) + 1;
    const double centre = (min_x + max_x) / 2;
    const double kx = max_x > min_x ? (columns - 1) / (max_x - min_x) : 0;
    const double mid = (columns - 1) / 2.0;

    for (const stroke_line& st : strokes) {
        stroke_line px;
        for (const vec2& v : st)
            px.push_back({mid + (v.x - centre) * kx, (v.y - cap_top) * scale_y});
        for (std::size_t i = 0; i < px.size(); ++i) {
            // Halves round away from the centre, the same way on both sides.
            const double x = px[i].x;
            const int ix = static_cast<int>(x < mid ? std::ceil(x - 0.5) : std::floor(x + 0.5));
            const pixel_point p{ix, static_cast<int>(std::floor(px[i].y + 0.5)), i > 0};
            // Neighbouring vertices that fall on one pixel add nothing to a stroke.
            if (p.pen_down && g.points.back().x == p.x && g.points.back().y == p.y) continue;
            g.points.push_back(p);
        }
    }
    g.advance = columns + gap;
    return g;
}

// Glyphs of our own, in pixels of the font's grid (the rows above); column 0 the glyph's
// leftmost ink. Each stroke is a list of "x,y" points joined by one-pixel lines; "/" lifts the
// pen. They replace the Hershey glyphs whose rounded curves fill the corners of a bowl only four
// columns wide and put stray pixels inside it ("o" gains a bar, "a" and "o" differ in two
// corners, "8" and "B" become one box). Here every stem has its own full column, bowls keep their
// corners cut, and each letter shows what tells it from its neighbours: the two storeys of "a",
// the openings of "c", "n" and "u", the bar of "e", straight stems through the ascenders and
// descenders, the dot of "i", the tail of "l", the flag of "1", the arms of "v" meeting well
// above the baseline.
// A glyph that replaces a Hershey one keeps its advance, so texts keep their lengths, unless it
// names its own; a glyph with no Hershey original advances one blank column past its ink.
struct own_glyph {
    char32_t code;
    const char* strokes;
    int advance = 0; // 0: the Hershey glyph's, or the ink's width and the gap
};
constexpr own_glyph own_glyphs[] = {
    {'.', "0,7"},
    // The Hershey comma is a short upright stroke here: ours hooks down below the baseline,
    // one column wider.
    {',', "1,7 1,8 0,9", 3},
    {':', "0,3/0,7"},
    {';', "1,3/1,7 1,8 0,9", 3},
    {'#', "0,3 3,3/0,5 3,5/1,1 1,7/3,1 3,7"},
    {'$', "3,1 1,1 0,2 1,3 2,3 3,4 2,5 0,5/2,0 2,6"},
    {'%', "4,0 0,7/0,0 1,0 1,1 0,1/3,6 4,6 4,7 3,7"},
    {'*', "0,1 2,3/2,1 0,3"},
    {'@', "5,5 5,1 4,0 1,0 0,1 0,6 1,7 4,7/5,2 3,2 2,3 2,4 3,5 5,5"},
    {'{', "1,0 1,3 0,4 1,5 1,9"},
    {'}', "0,0 0,3 1,4 0,5 0,9"},
    {'~', "0,4 1,3 2,3 3,4 4,3"},
    {'0', "1,0 2,0 3,1 3,6 2,7 1,7 0,6 0,1 1,0"},
    {'1', "0,1 1,0 1,7"},
    {'2', "0,1 1,0 2,0 3,1 3,3 0,6 0,7 3,7"},
    {'3', "0,1 1,0 2,0 3,1 3,2 2,3 1,3/2,3 3,4 3,6 2,7 1,7 0,6"},
    {'4', "2,7 2,0 0,4 0,5 3,5"},
    {'5', "3,0 0,0 0,3 2,3 3,4 3,6 2,7 1,7 0,6"},
    {'6', "3,1 2,0 1,0 0,1 0,6 1,7 2,7 3,6 3,4 2,3 0,3"},
    {'7', "0,0 3,0 3,2 1,6 1,7"},
    {'8', "1,3 0,2 0,1 1,0 2,0 3,1 3,2 2,3 1,3 0,4 0,6 1,7 2,7 3,6 3,4 2,3"},
    {'9', "3,4 1,4 0,3 0,1 1,0 2,0 3,1 3,6 2,7 1,7 0,6"},
    {'M', "0,7 0,0 2,2 4,0 4,7/2,2 2,3"},
    {'W', "0,0 0,7 2,5 3,5 5,7 5,0/2,4 3,4"},
    {'B', "0,0 0,7 2,7 3,6 3,4 2,3 0,3/0,0 2,0 3,1 3,2 2,3"},
    {'S', "3,1 2,0 1,0 0,1 0,2 1,3 2,3 3,4 3,6 2,7 1,7 0,6"},
    {'a', "1,2 2,2 3,3 3,7 1,7 0,6 0,5 1,4 3,4"},
    {'b', "0,0 0,7 2,7 3,6 3,3 2,2 0,2"},
    {'c', "3,2 1,2 0,3 0,6 1,7 3,7"},
    {'d', "3,0 3,7 1,7 0,6 0,3 1,2 3,2"},
    {'e', "0,4 3,4 3,3 2,2 1,2 0,3 0,6 1,7 3,7"},
    {'f', "1,7 1,0 2,0/0,2 2,2"},
    {'g', "3,2 3,8 2,9 0,9/3,2 1,2 0,3 0,6 1,7 3,7"},
    {'h', "0,0 0,7/0,2 2,2 3,3 3,7"},
    {'i', "0,0/0,2 0,7"},
    {'j', "1,0/1,2 1,9 0,9"},
    {'k', "0,0 0,7/3,2 1,4 3,6 3,7"},
    // A tail at the baseline, where "i" has a dot and "1" a flag. One column wider.
    {'l', "0,0 0,6 1,7", 3},
    // Three stems need five columns and one gap: the Hershey m leaves two blank.
    {'m', "0,7 0,2 3,2 4,3 4,7/2,2 2,7", 6},
    {'n', "0,7 0,2 2,2 3,3 3,7"},
    {'o', "1,2 2,2 3,3 3,6 2,7 1,7 0,6 0,3 1,2"},
    {'p', "0,9 0,2 2,2 3,3 3,6 2,7 0,7"},
    {'q', "3,9 3,2 1,2 0,3 0,6 1,7 3,7"},
    {'r', "0,7 0,2/0,3 1,2 2,2"},
    {'s', "3,2 1,2 0,3 0,4 1,4 2,5 3,5 3,6 2,7 0,7"},
    {'t', "1,0 1,7 2,7/0,2 2,2"},
    {'u', "0,2 0,6 1,7 3,7/3,2 3,7"},
    // Its arms lean in from the middle of the x-height, three rows above the baseline, where the
    // stems of "u" still stand.
    {'v', "0,2 0,4 1,5 1,7/3,2 3,4 2,5 2,7"},
    {'w', "0,2 0,6 1,7 2,6 3,7 4,6 4,2/2,4 2,6"},
    {'x', "0,2 0,3 1,4 1,5 0,6 0,7/3,2 3,3 2,4 2,5 3,6 3,7"},
    {'y', "0,2 0,6 1,7 3,7/3,2 3,8 2,9 0,9"},
    {'z', "0,2 3,2 3,3 0,6 0,7 3,7"},

    // Latin-1's signs.
    {0x00A1, "0,2/0,4 0,9"},                                         // inverted exclamation mark
    {0x00A2, "3,2 1,2 0,3 0,6 1,7 3,7/2,1 2,8"},                     // cent
    {0x00A3, "3,1 2,0 1,1 1,6 0,7 4,7/0,4 2,4"},                     // pound
    {0x00A4, "1,3 3,3 3,5 1,5 1,3/0,2 1,3/4,2 3,3/0,6 1,5/4,6 3,5"}, // currency sign
    {0x00A5, "0,0 2,3 4,0/2,3 2,7/0,4 4,4/0,6 4,6"},                 // yen
    {0x00A6, "0,0 0,3/0,5 0,8"},                                     // broken bar
    {0x00A7, "3,0 1,0 0,1 1,2 2,2 3,3 2,4 1,4 0,3 1,2/2,4 3,5 2,6 0,6"},         // section sign
    {0x00A8, "0,0/2,0"},                                                         // diaeresis
    {0x00A9, "2,0 4,0 6,2 6,5 4,7 2,7 0,5 0,2 2,0/4,2 3,2 2,3 2,4 3,5 4,5"},     // copyright
    {0x00AA, "0,0 2,0 2,3 1,3 0,2 2,2/0,5 2,5"},                                 // feminine ordinal
    {0x00AB, "1,3 0,4 1,5/3,3 2,4 3,5"},                                         // left guillemet
    {0x00AC, "0,4 3,4 3,5"},                                                     // not sign
    {0x00AE, "2,0 4,0 6,2 6,5 4,7 2,7 0,5 0,2 2,0/2,5 2,2 4,2 4,3 2,3/3,3 4,5"}, // registered
    {0x00AF, "0,0 3,0"},                                                         // macron
    {0x00B0, "1,0 2,1 1,2 0,1 1,0"},                                             // degree
    {0x00B1, "0,3 4,3/2,1 2,5/0,7 4,7"},                                         // plus-minus
    {0x00B2, "0,0 1,0 2,1 0,3 2,3"},                                             // superscript two
    {0x00B3, "0,0 2,0 1,1 2,2 1,3 0,3"},                         // superscript three
    {0x00B4, "0,1 1,0"},                                         // acute accent
    {0x00B5, "0,2 0,9/0,6 1,7 3,7/3,2 3,7"},                     // micro
    {0x00B6, "4,0 4,8/2,0 2,8/4,0 1,0 0,1 0,3 1,4 2,4"},         // pilcrow
    {0x00B7, "0,4"},                                             // middle dot
    {0x00B8, "1,8 1,9 0,9"},                                     // cedilla
    {0x00B9, "0,1 1,0 1,3"},                                     // superscript one
    {0x00BA, "1,0 2,1 2,2 1,3 0,2 0,1 1,0/0,5 2,5"},             // masculine ordinal
    {0x00BB, "0,3 1,4 0,5/2,3 3,4 2,5"},                         // right guillemet
    {0x00BC, "0,1 1,0 1,3/5,0 1,7/5,7 5,4 3,6 6,6"},             // one quarter
    {0x00BD, "0,1 1,0 1,3/5,0 1,7/4,4 5,4 6,5 4,7 6,7"},         // one half
    {0x00BE, "0,0 2,0 1,1 2,2 1,3 0,3/5,0 1,7/5,7 5,4 3,6 6,6"}, // three quarters
    {0x00BF, "2,2/2,4 2,5 0,7 0,8 1,9 3,9"},                     // inverted question mark
    {0x00C6, "0,7 0,2 2,0 6,0/3,0 3,7 6,7/0,4 5,4"},             // AE
    {0x00D7, "0,3 3,6/3,3 0,6"},                                 // multiplication sign
    {0x00DE, "0,0 0,7/0,2 2,2 3,3 3,4 2,5 0,5"},                 // thorn
    {0x00DF, "0,9 0,1 1,0 2,0 3,1 3,2 2,3 3,4 3,6 2,7 1,7"},     // sharp s
    {0x00E6, "0,2 1,2 2,3 2,7 1,7 0,6 0,5 1,4 5,4 5,3 4,2 3,2 2,3/2,7 5,7"}, // ae
    {0x00F0, "1,0 3,2/3,0 1,1/3,2 3,6 2,7 1,7 0,6 0,4 1,3 3,3"},             // eth
    {0x00F7, "2,2/0,4 4,4/2,6"},                                             // division sign
    {0x00FE, "0,0 0,9/0,2 2,2 3,3 3,6 2,7 0,7"},                             // thorn
    // Latin Extended-A's letters that are not a base letter with a mark.
    {0x0131, "0,2 0,7"},                                                 // dotless i
    {0x0132, "0,0 0,7/4,0 4,6 3,7 2,7 1,6"},                             // IJ
    {0x0133, "0,0/0,2 0,7/2,0/2,2 2,9 1,9"},                             // ij
    {0x0138, "0,2 0,7/3,2 1,4 3,6 3,7"},                                 // kra
    {0x0149, "0,0 0,1/2,7 2,2 4,2 5,3 5,7"},                             // n preceded by apostrophe
    {0x014A, "0,7 0,0 3,0 4,1 4,8 3,9 2,9"},                             // eng
    {0x014B, "0,7 0,2 2,2 3,3 3,8 2,9 1,9"},                             // eng
    {0x0152, "6,0 2,0 1,0 0,1 0,6 1,7 6,7/3,0 3,7/3,4 5,4"},             // OE
    {0x0153, "1,2 0,3 0,6 1,7 2,6 2,3 1,2/2,4 5,4 5,3 4,2 3,2/3,7 5,7"}, // oe
    {0x017F, "0,7 0,0 1,0"},                                             // long s
    // Greek letters unlike the Latin ones, but for the capitals of Hershey's simplex Greek.
    {0x03A8, "2,0 2,7/0,0 0,3 1,4 3,4 4,3 4,0"},                                 // Psi
    {0x03A9, "0,7 1,7 1,5 0,4 0,1 1,0 3,0 4,1 4,4 3,5 3,7 4,7"},                 // Omega
    {0x03B1, "3,2 3,7 4,7/3,3 2,2 1,2 0,3 0,6 1,7 2,7 3,6"},                     // alpha
    {0x03B2, "0,9 0,1 1,0 2,0 3,1 3,2 2,3 3,4 3,6 2,7 0,7"},                     // beta
    {0x03B3, "0,2 2,6 2,9/4,2 2,6"},                                             // gamma
    {0x03B4, "3,0 1,0 1,1 3,3 3,6 2,7 1,7 0,6 0,4 1,3 3,3"},                     // delta
    {0x03B5, "3,2 1,2 0,3 1,4 0,5 0,6 1,7 3,7/1,4 2,4"},                         // epsilon
    {0x03B6, "0,0 3,0 0,3 0,6 1,7 2,7 2,8 1,9"},                                 // zeta
    {0x03B7, "0,7 0,2/0,3 1,2 2,2 3,3 3,9"},                                     // eta
    {0x03B8, "1,0 2,0 3,1 3,6 2,7 1,7 0,6 0,1 1,0/0,4 3,4"},                     // theta
    {0x03B9, "0,2 0,6 1,7"},                                                     // iota
    {0x03BB, "0,0 1,0 4,7/2,3 0,7"},                                             // lambda
    {0x03BC, "0,2 0,9/0,6 1,7 3,7/3,2 3,7"},                                     // mu
    {0x03BE, "3,0 1,0 0,1 1,2 2,2/1,2 0,3 0,4 1,5 3,5/1,5 0,6 1,7 2,7 2,8 1,9"}, // xi
    {0x03C0, "0,2 4,2/1,2 1,7/3,2 3,7"},                                         // pi
    {0x03C1, "0,9 0,3 1,2 2,2 3,3 3,6 2,7 0,7"},                                 // rho
    {0x03C2, "3,2 1,2 0,3 0,5 1,6 2,6 2,8 1,9"},                                 // final sigma
    {0x03C3, "4,2 1,2 0,3 0,6 1,7 2,7 3,6 3,3 2,2"},                             // sigma
    {0x03C4, "0,2 3,2/1,2 1,6 2,7"},                                             // tau
    {0x03C5, "0,2 0,6 1,7 2,7 3,6 3,2"},                                         // upsilon
    {0x03C6, "2,0 2,9/1,2 0,3 0,6 1,7 3,7 4,6 4,3 3,2"},                         // phi
    {0x03C7, "0,2 3,9/3,2 0,9"},                                                 // chi
    {0x03C8, "2,0 2,9/0,2 0,6 1,7 3,7 4,6 4,2"},                                 // psi
    {0x03C9, "1,2 0,3 0,6 1,7 2,6 3,7 4,6 4,3 3,2/2,4 2,6"},                     // omega
    // Cyrillic letters unlike the Latin ones.
    {0x0402, "0,0 4,0/2,0 2,7/2,3 4,3 5,4 5,6 4,7"},                 // Dje
    {0x0404, "3,0 1,0 0,1 0,6 1,7 3,7/0,3 2,3"},                     // Ukrainian Ie
    {0x0409, "0,7 1,6 1,0 3,0 3,7 5,7 6,6 6,5 5,4 3,4"},             // Lje
    {0x040A, "0,0 0,7/0,3 3,3/3,0 3,7 5,7 6,6 6,5 5,4 3,4"},         // Nje
    {0x040B, "0,0 4,0/2,0 2,7/2,3 4,3 5,4 5,7"},                     // Tshe
    {0x040F, "0,0 0,7 4,7 4,0/2,7 2,9"},                             // Dzhe
    {0x0411, "3,0 0,0 0,7 2,7 3,6 3,4 2,3 0,3"},                     // Be
    {0x0413, "3,0 0,0 0,7"},                                         // Ghe
    {0x0414, "0,9 0,7 5,7 5,9/1,7 2,0 4,0 4,7"},                     // De
    {0x0416, "0,0 0,1 2,3 0,5 0,7/4,0 4,1 2,3 4,5 4,7/2,0 2,7"},     // Zhe
    {0x0417, "0,1 1,0 2,0 3,1 3,2 2,3 1,3/2,3 3,4 3,6 2,7 1,7 0,6"}, // Ze
    {0x0418, "0,0 0,7 4,1/4,0 4,7"},                                 // I
    {0x041B, "0,7 1,6 1,0 4,0 4,7"},                                 // El
    {0x041F, "0,7 0,0 4,0 4,7"},                                     // Pe
    {0x0423, "0,0 0,2 1,3 4,3/4,0 4,6 3,7 1,7"},                     // U
    {0x0424, "2,0 2,7/1,1 3,1 4,2 4,4 3,5 1,5 0,4 0,2 1,1"},         // Ef
    {0x0426, "0,0 0,7 4,7 4,0/4,7 5,7 5,9"},                         // Tse
    {0x0427, "0,0 0,2 1,3 4,3/4,0 4,7"},                             // Che
    {0x0428, "0,0 0,7 6,7 6,0/3,0 3,7"},                             // Sha
    {0x0429, "0,0 0,7 6,7 6,0/3,0 3,7/6,7 7,7 7,9"},                 // Shcha
    {0x042A, "0,0 1,0 1,7 3,7 4,6 4,5 3,4 1,4"},                     // hard sign
    {0x042B, "0,0 0,7 2,7 3,6 3,5 2,4 0,4/5,0 5,7"},                 // Yeru
    {0x042C, "0,0 0,7 2,7 3,6 3,5 2,4 0,4"},                         // soft sign
    {0x042D, "0,0 2,0 3,1 3,6 2,7 0,7/1,3 3,3"},                     // E
    {0x042E, "0,0 0,7/0,3 1,3/2,1 3,0 4,0 5,1 5,6 4,7 3,7 2,6 2,1"}, // Yu
    {0x042F, "3,7 3,0 1,0 0,1 0,2 1,3 3,3/1,3 0,4 0,7"},             // Ya
    {0x0431, "3,0 1,0 0,1 0,6 1,7 2,7 3,6 3,4 2,3 0,3"},             // be
    {0x0432, "0,2 0,7 2,7 3,6 3,5 2,4 0,4/0,2 2,2 3,3 2,4"},         // ve
    {0x0433, "3,2 0,2 0,7"},                                         // ghe
    {0x0434, "0,9 0,7 5,7 5,9/1,7 2,2 4,2 4,7"},                     // de
    {0x0436, "0,2 2,4 0,6 0,7/4,2 2,4 4,6 4,7/2,2 2,7"},             // zhe
    {0x0437, "0,2 2,2 3,3 2,4 1,4/2,4 3,5 3,6 2,7 0,7"},             // ze
    {0x0438, "0,2 0,7 3,3/3,2 3,7"},                                 // i
    {0x043A, "0,2 0,7/3,2 1,4 3,6 3,7"},                             // ka
    {0x043B, "0,7 1,6 1,2 3,2 3,7"},                                 // el
    {0x043C, "0,7 0,2 2,4 4,2 4,7"},                                 // em
    {0x043D, "0,2 0,7/0,4 3,4/3,2 3,7"},                             // en
    {0x043F, "0,7 0,2 3,2 3,7"},                                     // pe
    {0x0442, "0,2 4,2/2,2 2,7"},                                     // te
    {0x0444, "2,0 2,9/1,2 0,3 0,6 1,7 3,7 4,6 4,3 3,2 1,2"},         // ef
    {0x0446, "0,2 0,7 3,7 3,2/3,7 4,7 4,9"},                         // tse
    {0x0447, "0,2 0,4 1,5 3,5/3,2 3,7"},                             // che
    {0x0448, "0,2 0,7 4,7 4,2/2,2 2,7"},                             // sha
    {0x0449, "0,2 0,7 4,7 4,2/2,2 2,7/4,7 5,7 5,9"},                 // shcha
    {0x044A, "0,2 1,2 1,7 3,7 4,6 3,5 1,5"},                         // hard sign
    {0x044B, "0,2 0,7 2,7 3,6 2,5 0,5/5,2 5,7"},                     // yeru
    {0x044C, "0,2 0,7 2,7 3,6 2,5 0,5"},                             // soft sign
    {0x044D, "0,2 2,2 3,3 3,6 2,7 0,7/1,4 3,4"},                     // e
    {0x044E, "0,2 0,7/0,4 1,4/2,3 3,2 4,3 4,6 3,7 2,6 2,3"},         // yu
    {0x044F, "3,7 3,2 1,2 0,3 1,4 3,4/1,4 0,5 0,7"},                 // ya
    {0x0452, "1,0 1,7/0,1 2,1/1,3 2,2 3,3 3,8 2,9"},                 // dje
    {0x0454, "3,2 1,2 0,3 0,6 1,7 3,7/0,4 2,4"},                     // Ukrainian ie
    {0x0459, "0,7 1,6 1,2 3,2 3,7 5,7 6,6 5,5 3,5"},                 // lje
    {0x045A, "0,2 0,7/0,5 3,5/3,2 3,7 5,7 6,6 5,5 3,5"},             // nje
    {0x045B, "1,0 1,7/0,1 2,1/1,3 2,2 3,3 3,7"},                     // tshe
    {0x045F, "0,2 0,7 4,7 4,2/2,7 2,9"},                             // dzhe
    {0x0490, "3,-1 3,0 0,0 0,7"},                                    // Ghe with upturn
    {0x0491, "3,1 3,2 0,2 0,7"},                                     // ghe with upturn
    // Punctuation of the catalogues' texts.
    {0x2013, "0,4 3,4"},                                         // en dash
    {0x2014, "0,4 6,4"},                                         // em dash
    {0x2018, "1,0 0,1 0,2"},                                     // left single quotation mark
    {0x2019, "1,0 1,1 0,2"},                                     // right single quotation mark
    {0x201A, "1,7 1,8 0,9"},                                     // low single quotation mark
    {0x201C, "1,0 0,1 0,2/3,0 2,1 2,2"},                         // left double quotation mark
    {0x201D, "1,0 1,1 0,2/3,0 3,1 2,2"},                         // right double quotation mark
    {0x201E, "1,7 1,8 0,9/3,7 3,8 2,9"},                         // low double quotation mark
    {0x2026, "0,7/2,7/4,7"},                                     // ellipsis
    {0x2039, "1,3 0,4 1,5"},                                     // left single guillemet
    {0x203A, "0,3 1,4 0,5"},                                     // right single guillemet
    {0x20AC, "4,1 3,0 2,0 1,1 1,6 2,7 3,7 4,6/0,3 3,3/0,4 3,4"}, // euro
};

// Letters that look alike in two alphabets: one glyph.
struct same_glyph {
    char32_t code, as;
};
constexpr same_glyph same_glyphs[] = {
    {0x00A0, ' '},
    {0x00AD, '-'},
    {0x0387, 0x00B7},
    // Greek capitals and omicron, upsilon's and nu's Latin twins.
    {0x0391, 'A'},
    {0x0392, 'B'},
    {0x0395, 'E'},
    {0x0396, 'Z'},
    {0x0397, 'H'},
    {0x0399, 'I'},
    {0x039A, 'K'},
    {0x039C, 'M'},
    {0x039D, 'N'},
    {0x039F, 'O'},
    {0x03A1, 'P'},
    {0x03A4, 'T'},
    {0x03A5, 'Y'},
    {0x03A7, 'X'},
    {0x03BF, 'o'},
    {0x03BD, 'v'},
    {0x03BA, 0x0138},
    // Cyrillic letters of the Latin shapes.
    {0x0405, 'S'},
    {0x0406, 'I'},
    {0x0408, 'J'},
    {0x0410, 'A'},
    {0x0412, 'B'},
    {0x0415, 'E'},
    {0x041A, 'K'},
    {0x041C, 'M'},
    {0x041D, 'H'},
    {0x041E, 'O'},
    {0x0420, 'P'},
    {0x0421, 'C'},
    {0x0422, 'T'},
    {0x0425, 'X'},
    {0x0430, 'a'},
    {0x0435, 'e'},
    {0x043E, 'o'},
    {0x0440, 'p'},
    {0x0441, 'c'},
    {0x0443, 'y'},
    {0x0445, 'x'},
    {0x0455, 's'},
    {0x0456, 'i'},
    {0x0458, 'j'},
};

// A mark's strokes in its own two rows (0 and 1) from its leftmost column; placed above a letter
// or below it.
enum class mark_kind {
    acute,
    grave,
    circumflex,
    caron,
    breve,
    tilde,
    diaeresis,
    dot,
    macron,
    ring,
    square_ring,
    double_acute,
    dialytika_tonos,
    cedilla,
    comma,
    ogonek,
};
struct mark_shape {
    mark_kind kind;
    const char* strokes;
    // Where the halves of the base and the mark do not meet, the mark stands left of the middle;
    // an acute right of it, so that its foot, like the grave's, stands over the stem of i.
    bool right_of_middle = false;
};
constexpr mark_shape mark_shapes[] = {
    {mark_kind::acute, "0,1 1,0", true},
    {mark_kind::grave, "0,0 1,1"},
    {mark_kind::circumflex, "0,1 1,0 2,1"},
    {mark_kind::caron, "0,0 1,1 2,0"},
    {mark_kind::breve, "0,0 1,1 2,1 3,0"},
    {mark_kind::tilde, "0,1 1,0 2,1 3,0"},
    {mark_kind::diaeresis, "0,1/2,1"},
    {mark_kind::dot, "0,1"},
    {mark_kind::macron, "0,1 2,1"},
    // The ring is three rows tall: over a small letter it stands in the rows of an ascender.
    {mark_kind::ring, "1,0 2,1 1,2 0,1 1,0"},
    // Over a capital, two rows hold a ring only as a square.
    {mark_kind::square_ring, "0,0 1,0 1,1 0,1"},
    {mark_kind::double_acute, "0,1 1,0/3,1 4,0"},
    {mark_kind::dialytika_tonos, "0,1/2,1 3,0/4,1"},
    {mark_kind::cedilla, "1,0 1,1 0,1"},
    {mark_kind::comma, "1,0 0,1"},
    {mark_kind::ogonek, "1,0 0,1 1,1"},
};

enum class place { above, below, ogonek };

// A letter that is a base letter with a mark: above it (over the capitals' or the small letters'
// top as the base is tall or not), below its baseline, or an ogonek under its right end. dx moves
// the mark from the middle of the base's ink (the ogonek from its right end: under the stem of i
// it would make a j).
struct composed_glyph {
    char32_t code, base;
    mark_kind mark;
    place where = place::above;
    int dx = 0;
};
constexpr char32_t dotless_i = 0x0131;
constexpr char32_t dotless_j = 0x0237; // a base only, not in the repertoire
constexpr composed_glyph composed_glyphs[] = {
    // Latin-1.
    {0x00C0, 'A', mark_kind::grave},
    {0x00C1, 'A', mark_kind::acute},
    {0x00C2, 'A', mark_kind::circumflex},
    {0x00C3, 'A', mark_kind::tilde},
    {0x00C4, 'A', mark_kind::diaeresis},
    {0x00C5, 'A', mark_kind::square_ring},
    {0x00C7, 'C', mark_kind::cedilla, place::below},
    {0x00C8, 'E', mark_kind::grave},
    {0x00C9, 'E', mark_kind::acute},
    {0x00CA, 'E', mark_kind::circumflex},
    {0x00CB, 'E', mark_kind::diaeresis},
    {0x00CC, 'I', mark_kind::grave},
    {0x00CD, 'I', mark_kind::acute},
    {0x00CE, 'I', mark_kind::circumflex},
    {0x00CF, 'I', mark_kind::diaeresis},
    {0x00D1, 'N', mark_kind::tilde},
    {0x00D2, 'O', mark_kind::grave},
    {0x00D3, 'O', mark_kind::acute},
    {0x00D4, 'O', mark_kind::circumflex},
    {0x00D5, 'O', mark_kind::tilde},
    {0x00D6, 'O', mark_kind::diaeresis},
    {0x00D9, 'U', mark_kind::grave},
    {0x00DA, 'U', mark_kind::acute},
    {0x00DB, 'U', mark_kind::circumflex},
    {0x00DC, 'U', mark_kind::diaeresis},
    {0x00DD, 'Y', mark_kind::acute},
    {0x00E0, 'a', mark_kind::grave},
    {0x00E1, 'a', mark_kind::acute},
    {0x00E2, 'a', mark_kind::circumflex},
    {0x00E3, 'a', mark_kind::tilde},
    {0x00E4, 'a', mark_kind::diaeresis},
    {0x00E5, 'a', mark_kind::ring},
    {0x00E7, 'c', mark_kind::cedilla, place::below},
    {0x00E8, 'e', mark_kind::grave},
    {0x00E9, 'e', mark_kind::acute},
    {0x00EA, 'e', mark_kind::circumflex},
    {0x00EB, 'e', mark_kind::diaeresis},
    {0x00EC, dotless_i, mark_kind::grave},
    {0x00ED, dotless_i, mark_kind::acute},
    {0x00EE, dotless_i, mark_kind::circumflex},
    {0x00EF, dotless_i, mark_kind::diaeresis},
    {0x00F1, 'n', mark_kind::tilde},
    {0x00F2, 'o', mark_kind::grave},
    {0x00F3, 'o', mark_kind::acute},
    {0x00F4, 'o', mark_kind::circumflex},
    {0x00F5, 'o', mark_kind::tilde},
    {0x00F6, 'o', mark_kind::diaeresis},
    {0x00F9, 'u', mark_kind::grave},
    {0x00FA, 'u', mark_kind::acute},
    {0x00FB, 'u', mark_kind::circumflex},
    {0x00FC, 'u', mark_kind::diaeresis},
    {0x00FD, 'y', mark_kind::acute},
    {0x00FF, 'y', mark_kind::diaeresis},
    // Latin Extended-A.
    {0x0100, 'A', mark_kind::macron},
    {0x0101, 'a', mark_kind::macron},
    {0x0102, 'A', mark_kind::breve},
    {0x0103, 'a', mark_kind::breve},
    {0x0104, 'A', mark_kind::ogonek, place::ogonek},
    {0x0105, 'a', mark_kind::ogonek, place::ogonek},
    {0x0106, 'C', mark_kind::acute},
    {0x0107, 'c', mark_kind::acute},
    {0x0108, 'C', mark_kind::circumflex},
    {0x0109, 'c', mark_kind::circumflex},
    {0x010A, 'C', mark_kind::dot},
    {0x010B, 'c', mark_kind::dot},
    {0x010C, 'C', mark_kind::caron},
    {0x010D, 'c', mark_kind::caron},
    {0x010E, 'D', mark_kind::caron},
    {0x0112, 'E', mark_kind::macron},
    {0x0113, 'e', mark_kind::macron},
    {0x0114, 'E', mark_kind::breve},
    {0x0115, 'e', mark_kind::breve},
    {0x0116, 'E', mark_kind::dot},
    {0x0117, 'e', mark_kind::dot},
    {0x0118, 'E', mark_kind::ogonek, place::ogonek},
    {0x0119, 'e', mark_kind::ogonek, place::ogonek},
    {0x011A, 'E', mark_kind::caron},
    {0x011B, 'e', mark_kind::caron},
    {0x011C, 'G', mark_kind::circumflex},
    {0x011D, 'g', mark_kind::circumflex},
    {0x011E, 'G', mark_kind::breve},
    {0x011F, 'g', mark_kind::breve},
    {0x0120, 'G', mark_kind::dot},
    {0x0121, 'g', mark_kind::dot},
    {0x0122, 'G', mark_kind::comma, place::below},
    {0x0123, 'g', mark_kind::acute},
    {0x0124, 'H', mark_kind::circumflex},
    {0x0125, 'h', mark_kind::circumflex},
    {0x0128, 'I', mark_kind::tilde},
    {0x0129, dotless_i, mark_kind::tilde},
    {0x012A, 'I', mark_kind::macron},
    {0x012B, dotless_i, mark_kind::macron},
    {0x012C, 'I', mark_kind::breve},
    {0x012D, dotless_i, mark_kind::breve},
    {0x012E, 'I', mark_kind::ogonek, place::ogonek, 1},
    {0x012F, 'i', mark_kind::ogonek, place::ogonek, 1},
    {0x0130, 'I', mark_kind::dot},
    {0x0134, 'J', mark_kind::circumflex},
    {0x0135, dotless_j, mark_kind::circumflex},
    {0x0136, 'K', mark_kind::comma, place::below},
    {0x0137, 'k', mark_kind::comma, place::below},
    {0x0139, 'L', mark_kind::acute},
    {0x013A, 'l', mark_kind::acute},
    {0x013B, 'L', mark_kind::comma, place::below},
    {0x013C, 'l', mark_kind::comma, place::below},
    {0x0143, 'N', mark_kind::acute},
    {0x0144, 'n', mark_kind::acute},
    {0x0145, 'N', mark_kind::comma, place::below},
    {0x0146, 'n', mark_kind::comma, place::below},
    {0x0147, 'N', mark_kind::caron},
    {0x0148, 'n', mark_kind::caron},
    {0x014C, 'O', mark_kind::macron},
    {0x014D, 'o', mark_kind::macron},
    {0x014E, 'O', mark_kind::breve},
    {0x014F, 'o', mark_kind::breve},
    {0x0150, 'O', mark_kind::double_acute},
    {0x0151, 'o', mark_kind::double_acute},
    {0x0154, 'R', mark_kind::acute},
    {0x0155, 'r', mark_kind::acute},
    {0x0156, 'R', mark_kind::comma, place::below},
    {0x0157, 'r', mark_kind::comma, place::below},
    {0x0158, 'R', mark_kind::caron},
    {0x0159, 'r', mark_kind::caron},
    {0x015A, 'S', mark_kind::acute},
    {0x015B, 's', mark_kind::acute},
    {0x015C, 'S', mark_kind::circumflex},
    {0x015D, 's', mark_kind::circumflex},
    {0x015E, 'S', mark_kind::cedilla, place::below},
    {0x015F, 's', mark_kind::cedilla, place::below},
    {0x0160, 'S', mark_kind::caron},
    {0x0161, 's', mark_kind::caron},
    {0x0162, 'T', mark_kind::cedilla, place::below},
    {0x0163, 't', mark_kind::cedilla, place::below},
    {0x0164, 'T', mark_kind::caron},
    {0x0168, 'U', mark_kind::tilde},
    {0x0169, 'u', mark_kind::tilde},
    {0x016A, 'U', mark_kind::macron},
    {0x016B, 'u', mark_kind::macron},
    {0x016C, 'U', mark_kind::breve},
    {0x016D, 'u', mark_kind::breve},
    {0x016E, 'U', mark_kind::square_ring, place::above},
    {0x016F, 'u', mark_kind::ring},
    {0x0170, 'U', mark_kind::double_acute},
    {0x0171, 'u', mark_kind::double_acute},
    {0x0172, 'U', mark_kind::ogonek, place::ogonek},
    {0x0173, 'u', mark_kind::ogonek, place::ogonek},
    {0x0174, 'W', mark_kind::circumflex},
    {0x0175, 'w', mark_kind::circumflex},
    {0x0176, 'Y', mark_kind::circumflex},
    {0x0177, 'y', mark_kind::circumflex},
    {0x0178, 'Y', mark_kind::diaeresis},
    {0x0179, 'Z', mark_kind::acute},
    {0x017A, 'z', mark_kind::acute},
    {0x017B, 'Z', mark_kind::dot},
    {0x017C, 'z', mark_kind::dot},
    {0x017D, 'Z', mark_kind::caron},
    {0x017E, 'z', mark_kind::caron},
    // Greek: the small letters' tonos and dialytika.
    {0x0390, 0x03B9, mark_kind::dialytika_tonos},
    {0x03AA, 0x0399, mark_kind::diaeresis},
    {0x03AB, 0x03A5, mark_kind::diaeresis},
    {0x03AC, 0x03B1, mark_kind::acute},
    {0x03AD, 0x03B5, mark_kind::acute},
    {0x03AE, 0x03B7, mark_kind::acute},
    {0x03AF, 0x03B9, mark_kind::acute},
    {0x03B0, 0x03C5, mark_kind::dialytika_tonos},
    {0x03CA, 0x03B9, mark_kind::diaeresis},
    {0x03CB, 0x03C5, mark_kind::diaeresis},
    {0x03CC, 0x03BF, mark_kind::acute},
    {0x03CD, 0x03C5, mark_kind::acute},
    {0x03CE, 0x03C9, mark_kind::acute},
    // Cyrillic.
    {0x0400, 0x0415, mark_kind::grave},
    {0x0401, 0x0415, mark_kind::diaeresis},
    {0x0403, 0x0413, mark_kind::acute},
    {0x0407, 0x0406, mark_kind::diaeresis},
    {0x040C, 0x041A, mark_kind::acute},
    {0x040D, 0x0418, mark_kind::grave},
    {0x040E, 0x0423, mark_kind::breve},
    {0x0419, 0x0418, mark_kind::breve},
    {0x0439, 0x0438, mark_kind::breve},
    {0x0450, 0x0435, mark_kind::grave},
    {0x0451, 0x0435, mark_kind::diaeresis},
    {0x0453, 0x0433, mark_kind::acute},
    {0x0457, dotless_i, mark_kind::diaeresis},
    {0x045C, 0x043A, mark_kind::acute},
    {0x045D, 0x0438, mark_kind::grave},
    {0x045E, 0x0443, mark_kind::breve},
};

// Letters drawn as a base letter with strokes of their own laid over it (bars, slashes, the
// caron of d, l, L and t written as an apostrophe beside the stem, the tonos before a Greek
// capital), in the base's pixels; ink left of column 0 moves the whole glyph right.
struct overlaid_glyph {
    char32_t code, base;
    const char* strokes;
    int base_dx = 0; // moves the base right of the strokes
};
constexpr overlaid_glyph overlaid_glyphs[] = {
    {0x00D0, 'D', "-1,3 1,3"},         // Eth
    {0x00D8, 'O', "4,0 0,7"},          // O with stroke
    {0x00F8, 'o', "3,2 0,7"},          // o with stroke
    {0x010F, 'd', "5,0 5,1"},          // d with caron
    {0x0110, 'D', "-1,3 1,3"},         // D with stroke
    {0x0111, 'd', "2,1 4,1"},          // d with stroke
    {0x0126, 'H', "-1,1 4,1"},         // H with stroke
    {0x0127, 'h', "-1,1 1,1"},         // h with stroke
    {0x013D, 'L', "2,0 2,1"},          // L with caron
    {0x013E, 'l', "2,0 2,1"},          // l with caron
    {0x013F, 'L', "2,4"},              // L with middle dot
    {0x0140, 'l', "2,4"},              // l with middle dot
    {0x0141, 'L', "-1,5 1,3"},         // L with stroke
    {0x0142, 'l', "-1,5 1,3"},         // l with stroke
    {0x0165, 't', "3,0 3,1"},          // t with caron
    {0x0166, 'T', "1,3 3,3"},          // T with stroke
    {0x0167, 't', "0,4 2,4"},          // t with stroke
    {0x0384, ' ', "0,1 1,0"},          // tonos
    {0x0385, ' ', "0,0/2,-1 1,0/4,0"}, // dialytika tonos
    {0x0386, 'A', "0,1 1,0", 1},       // Alpha with tonos
    {0x0388, 'E', "0,1 1,0", 3},       // Epsilon with tonos
    {0x0389, 'H', "0,1 1,0", 3},       // Eta with tonos
    {0x038A, 'I', "0,1 1,0", 3},       // Iota with tonos
    {0x038C, 'O', "0,1 1,0", 2},       // Omicron with tonos
    {0x038E, 'Y', "0,1 1,0", 2},       // Upsilon with tonos
    {0x038F, 0x03A9, "0,1 1,0", 2},    // Omega with tonos
};

// Hershey's Greek is laid over the Latin letters: the characters whose strokes come from there,
// each with the Latin character its glyph stands on; they read at this size as the Latin capitals
// do. Its small letters lean and curl, and Hershey's Cyrillic is a face with serifs and doubled
// strokes that become blots on eight rows: those letters are our own.
struct hershey_glyph {
    char32_t code;
    char slot;
};
constexpr hershey_glyph greek_hershey[] = {
    {0x0393, 'G'}, {0x0394, 'D'}, {0x0398, 'Q'}, {0x039B, 'L'},
    {0x039E, 'X'}, {0x03A0, 'P'}, {0x03A3, 'S'}, {0x03A6, 'F'},
};

int read_number(const char*& s) {
    const bool minus = *s == '-';
    if (minus) ++s;
    if (*s < '0' || *s > '9') fail(std::string("bad point in own strokes: ") + s);
    int n = 0;
    while (*s >= '0' && *s <= '9')
        n = n * 10 + (*s++ - '0');
    return minus ? -n : n;
}

// Strokes written as "x,y x,y/x,y", each point checked against the grid.
std::vector<pixel_point> parse_points(const char* strokes, char32_t code) {
    std::vector<pixel_point> points;
    bool pen_down = false;
    for (const char* s = strokes; *s;) {
        if (*s == ' ') {
            ++s;
        } else if (*s == '/') {
            pen_down = false;
            ++s;
        } else {
            const int x = read_number(s);
            if (*s++ != ',') fail("bad point in the strokes of " + code_name(code));
            const int y = read_number(s);
            points.push_back({x, y, pen_down});
            pen_down = true;
        }
    }
    return points;
}

struct ink_extent {
    int left = 1 << 20, right = -(1 << 20), top = 1 << 20, bottom = -(1 << 20);
};
ink_extent extent(const std::vector<pixel_point>& points) {
    ink_extent e;
    for (const pixel_point& p : points) {
        e.left = std::min(e.left, p.x);
        e.right = std::max(e.right, p.x);
        e.top = std::min(e.top, p.y);
        e.bottom = std::max(e.bottom, p.y);
    }
    return e;
}

// The glyph's points moved so that its ink starts in column 0, and its advance: at least the
// base's, and one blank column past the ink.
glyph_strokes settled(std::vector<pixel_point> points, int least_advance, char32_t code) {
    const ink_extent e = extent(points);
    if (e.top < top_row - 1 || e.bottom > descender_row)
        fail(code_name(code) + " leaves the font's rows");
    for (pixel_point& p : points)
        p.x -= e.left;
    glyph_strokes g;
    g.points = std::move(points);
    g.advance = std::max(least_advance - std::min(e.left, 0), e.right - e.left + 1 + gap);
    return g;
}

std::vector<std::string> read_lines(const char* path) {
    const std::vector<unsigned char> bytes = read_file(path);
    std::vector<std::string> lines;
    std::string cur;
    for (unsigned char b : bytes) {
        if (b == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else if (b != '\r') {
            cur.push_back(static_cast<char>(b));
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    if (lines.size() < glyph_count)
        fail(std::string(path) + ": fewer than " + std::to_string(glyph_count) + " glyphs");
    return lines;
}

const mark_shape& shape_of(mark_kind k) {
    for (const mark_shape& m : mark_shapes)
        if (m.kind == k) return m;
    fail("a mark without strokes");
}

// The base's strokes with the mark's.
glyph_strokes compose(const composed_glyph& c, const glyph_strokes& base) {
    const mark_shape& shape = shape_of(c.mark);
    std::vector<pixel_point> mark = parse_points(shape.strokes, c.code);
    const ink_extent b = extent(base.points);
    const ink_extent m = extent(mark);
    const int mark_w = m.right - m.left + 1;
    int x0 = 0, y0 = 0;
    if (c.where == place::ogonek) {
        // Under the right end of the base, hooking back under it.
        x0 = b.right - 1 + c.dx;
        y0 = baseline_row + 1;
    } else {
        // In the middle of the base's ink.
        const int twice_left = b.left + b.right + 1 - mark_w;
        x0 = (shape.right_of_middle ? twice_left + 1 : twice_left) / 2 + c.dx;
        if (twice_left < 0 && !shape.right_of_middle) x0 = (twice_left - 1) / 2 + c.dx;
        const bool tall = b.top < x_height_row - 1;
        y0 = c.where == place::below        ? baseline_row + 1
             : tall || m.bottom - m.top > 1 ? top_row
                                            : top_row + 1;
    }
    std::vector<pixel_point> points = base.points;
    for (pixel_point p : mark)
        points.push_back({p.x - m.left + x0, p.y + y0, p.pen_down});
    return settled(std::move(points), base.advance, c.code);
}

glyph_strokes overlay(const overlaid_glyph& o, const glyph_strokes& base) {
    std::vector<pixel_point> points = parse_points(o.strokes, o.code);
    for (pixel_point p : base.points)
        points.push_back({p.x + o.base_dx, p.y, p.pen_down});
    return settled(std::move(points), base.advance + o.base_dx, o.code);
}

std::map<char32_t, glyph_strokes> read_strokes(const char* latin, const char* greek) {
    std::map<char32_t, glyph_strokes> font;
    const std::vector<std::string> latin_lines = read_lines(latin);
    for (int ch = first_char; ch <= last_char; ++ch)
        font[static_cast<char32_t>(ch)] = parse_hershey(latin_lines[ch - first_char], ch);
    const std::vector<std::string> greek_lines = read_lines(greek);
    for (const hershey_glyph& h : greek_hershey)
        font[h.code] = parse_hershey(greek_lines[static_cast<unsigned char>(h.slot) - first_char],
                                     static_cast<int>(h.code));

    for (const own_glyph& own : own_glyphs) {
        glyph_strokes& g = font[own.code];
        std::vector<pixel_point> points = parse_points(own.strokes, own.code);
        const ink_extent e = extent(points);
        if (e.left != 0 && !points.empty())
            fail("own glyph " + code_name(own.code) + " does not start in column 0");
        if (e.top < top_row - 1 || e.bottom > descender_row)
            fail("own glyph " + code_name(own.code) + " leaves the font's rows");
        if (own.advance) g.advance = own.advance;
        if (!g.advance) g.advance = e.right + 1 + gap;
        if (e.right + 1 + gap > g.advance)
            fail("own glyph " + code_name(own.code) + " wider than its advance of " +
                 std::to_string(g.advance));
        g.points = std::move(points);
    }
    // Bases that are not in the repertoire themselves.
    font[dotless_j] = {parse_points("1,2 1,9 0,9", dotless_j), font['j'].advance};

    for (const same_glyph& s : same_glyphs) {
        if (font.count(s.code)) fail(code_name(s.code) + " has two glyphs");
        const auto it = font.find(s.as);
        if (it == font.end()) fail(code_name(s.code) + " is the glyph of one that has none");
        font[s.code] = it->second;
    }
    auto base_of = [&](char32_t code, char32_t base) -> const glyph_strokes& {
        if (font.count(code)) fail(code_name(code) + " has two glyphs");
        const auto it = font.find(base);
        if (it == font.end()) fail(code_name(code) + " stands on a base that has no glyph");
        return it->second;
    };
    for (const composed_glyph& c : composed_glyphs) {
        glyph_strokes g = compose(c, base_of(c.code, c.base));
        font[c.code] = std::move(g);
    }
    for (const overlaid_glyph& o : overlaid_glyphs) {
        glyph_strokes g = overlay(o, base_of(o.code, o.base));
        font[o.code] = std::move(g);
    }

    std::map<char32_t, glyph_strokes> wanted;
    for (const code_range& r : repertoire)
        for (char32_t c = r.first; c <= r.last; ++c) {
            const auto it = font.find(c);
            if (it == font.end()) fail("no stroked glyph for " + code_name(c));
            wanted[c] = it->second;
        }
    return wanted;
}

// PSF1: magic 36 04, mode, bytes per glyph; 256 (or 512 with mode bit 0) glyphs; with mode bit 1
// a Unicode table follows: for each glyph its code points (16-bit little endian), 0xFFFE before
// a sequence, 0xFFFF at the end. Answers the glyphs' rows by code point.
std::map<char32_t, std::vector<std::uint8_t>> read_console(const char* path) {
    const std::vector<unsigned char> d = read_file(path);
    if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04) fail(std::string(path) + ": not a PSF1 font");
    const int mode = d[2];
    const int height = d[3];
    if (height != console_rows)
        fail(std::string(path) + ": glyphs are " + std::to_string(height) + " rows, not 14");
    if (!(mode & 2)) fail(std::string(path) + ": no Unicode table");
    const std::size_t count = (mode & 1) ? 512 : 256;
    const std::size_t table = 4 + count * console_rows;
    if (d.size() < table) fail(std::string(path) + ": truncated");

    std::map<char32_t, std::vector<std::uint8_t>> glyphs;
    std::size_t glyph = 0;
    bool in_sequence = false;
    for (std::size_t i = table; i + 1 < d.size() && glyph < count; i += 2) {
        const char32_t u = d[i] | (d[i + 1] << 8);
        if (u == 0xFFFF) {
            ++glyph;
            in_sequence = false;
        } else if (u == 0xFFFE) {
            in_sequence = true;
        } else if (!in_sequence && !glyphs.count(u)) {
            std::vector<std::uint8_t> rows;
            for (int r = 0; r < console_rows; ++r)
                // The entry field draws and erases its cursor in the last column of a cell: a
                // glyph never uses it.
                rows.push_back(d[4 + glyph * console_rows + r] & 0xFE);
            glyphs.emplace(u, std::move(rows));
        }
    }
    return glyphs;
}

// The repertoire's console glyphs, each from the first font that has it.
std::map<char32_t, std::vector<std::uint8_t>>
console_glyphs(const std::vector<const char*>& paths) {
    std::vector<std::map<char32_t, std::vector<std::uint8_t>>> fonts;
    for (const char* p : paths)
        fonts.push_back(read_console(p));
    std::map<char32_t, std::vector<std::uint8_t>> out;
    for (const code_range& r : repertoire)
        for (char32_t c = r.first; c <= r.last; ++c)
            for (const auto& f : fonts) {
                const auto it = f.find(c);
                if (it == f.end()) continue;
                out[c] = it->second;
                break;
            }
    for (char32_t c = first_char; c <= last_char; ++c)
        if (!out.count(c)) fail("no console glyph for " + code_name(c));
    return out;
}

void write_table(const char* path, const std::map<char32_t, glyph_strokes>& strokes,
                 const std::map<char32_t, std::vector<std::uint8_t>>& console) {
    std::FILE* f = std::fopen(path, "w");
    if (!f) fail(std::string("cannot write ") + path);

    int height = 0;
    for (char32_t c = first_char; c <= last_char; ++c)
        for (const pixel_point& p : strokes.at(c).points)
            height = std::max(height, p.y + 1);

    std::fprintf(f,
                 "// Made by tools/fontgen from the Hershey strokes, with glyphs and marks of its\n"
                 "// own, and the Terminus 8 x 14 console fonts; rebuilt with the program.\n"
                 "#include \"private/font.h\"\n\nnamespace pc {\n\n");
    std::fprintf(f, "const int stroke_height = %d;\n\n", height);
    std::fprintf(f, "const stroke_point stroke_points[] = {\n");
    std::size_t total = 0;
    for (const auto& [code, g] : strokes) {
        std::fprintf(f, "    // %s\n", code_name(code).c_str());
        for (const pixel_point& p : g.points)
            std::fprintf(f, "    {%d, %d, %d},\n", p.x, p.y, p.pen_down ? 1 : 0);
        total += g.points.size();
    }
    if (total == 0) std::fprintf(f, "    {0, 0, 0},\n");
    if (total > 0xFFFF) fail("too many stroke points for the table's 16-bit indices");
    std::fprintf(f, "};\n\n");

    std::fprintf(f, "const stroke_glyph stroke_glyphs[] = {\n");
    std::size_t first = 0;
    for (const auto& [code, g] : strokes) {
        if (g.points.size() > 0xFF || g.advance > 0xFF) fail(code_name(code) + " is too large");
        std::fprintf(f, "    {0x%04X, %zu, %zu, %d},\n", static_cast<unsigned>(code), first,
                     g.points.size(), g.advance);
        first += g.points.size();
    }
    std::fprintf(f, "};\nconst int stroke_glyph_count = %zu;\n\n", strokes.size());

    std::fprintf(f, "const console_glyph console_glyphs[] = {\n");
    for (const auto& [code, rows] : console) {
        std::fprintf(f, "    {0x%04X, {", static_cast<unsigned>(code));
        for (int r = 0; r < console_rows; ++r)
            std::fprintf(f, "0x%02X%s", rows[r], r + 1 < console_rows ? ", " : "");
        std::fprintf(f, "}},\n");
    }
    std::fprintf(f, "};\nconst int console_glyph_count = %zu;\n\n} // namespace pc\n",
                 console.size());
    if (std::fclose(f) != 0) fail(std::string("cannot write ") + path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: fontgen OUT.cpp LATIN.jhf GREEK.jhf CONSOLE.psf...\n");
        return 2;
    }
    const std::map<char32_t, glyph_strokes> strokes = read_strokes(argv[2], argv[3]);
    const std::map<char32_t, std::vector<std::uint8_t>> console =
        console_glyphs(std::vector<const char*>(argv + 4, argv + argc));
    write_table(argv[1], strokes, console);
    return 0;
}
