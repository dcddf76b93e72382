// SPDX-License-Identifier: MIT
// fontgen: makes the emulated PC's text tables at build time.
//
//   fontgen STROKES.jhf CONSOLE.psf OUT.cpp
//
// STROKES is a Hershey font in the James Hurt format (Debian's hershey-fonts-data, futural.jhf:
// Roman Simplex), one glyph a line for the characters 32 to 127. Its strokes are scaled to the
// small stroked font at size 4 and rounded to whole pixels here, once, so the drawing code only
// joins integer points with one-pixel lines. Where the rounded curves of a glyph no longer tell
// it from its neighbours (the small letters, the digits, a few capitals and the punctuation of
// the program's texts), the glyph is replaced by strokes of our own drawn on the pixel grid.
//
// CONSOLE is an uncompressed PSF1 console font of 8 x 14 cells with a Unicode table (Debian's
// console-setup-linux, Lat15-Terminus14.psf.gz after gzip -dc); the glyphs of the printable
// ASCII characters are taken from it by code point.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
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
// The lowest row a descender reaches.
constexpr int descender_row = 9;

constexpr int console_rows = 14;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "fontgen: %s\n", what.c_str());
    std::exit(1);
}

std::vector<unsigned char> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(std::string("cannot read ") + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

// Glyphs of our own, in pixels of the font's grid: row 0 the top of the capitals and of the
// ascenders, row 2 the top of the small letters, row 7 the baseline, rows 8 and 9 the
// descenders; column 0 the glyph's leftmost ink. Each stroke is a list of "x,y" points joined by
// one-pixel lines; "/" lifts the pen. They replace the Hershey glyphs whose rounded curves fill
// the corners of a bowl only four columns wide and put stray pixels inside it ("o" gains a bar,
// "a" and "o" differ in two corners, "8" and "B" become one box). Here every stem has its own
// full column, bowls keep their corners cut, and each letter shows what tells it from its
// neighbours: the two storeys of "a", the openings of "c", "n" and "u", the bar of "e", straight
// stems through the ascenders and descenders, the dot of "i", the tail of "l", the flag of "1",
// the arms of "v" meeting well above the baseline.
// A glyph keeps the advance of its Hershey original, so texts keep their lengths, unless it
// names its own.
struct own_glyph {
    char ch;
    const char* strokes;
    int advance = 0; // 0: the Hershey glyph's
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
};

int read_number(const char*& s) {
    if (*s < '0' || *s > '9') fail(std::string("bad point in own glyph: ") + s);
    int n = 0;
    while (*s >= '0' && *s <= '9')
        n = n * 10 + (*s++ - '0');
    return n;
}

// An own glyph's points, checked against the grid and against the advance it must keep.
std::vector<pixel_point> parse_own(const own_glyph& own, int advance) {
    std::vector<pixel_point> points;
    bool pen_down = false;
    int max_x = 0;
    for (const char* s = own.strokes; *s;) {
        if (*s == ' ') {
            ++s;
        } else if (*s == '/') {
            pen_down = false;
            ++s;
        } else {
            const int x = read_number(s);
            if (*s++ != ',') fail(std::string("bad point in own glyph '") + own.ch + "'");
            const int y = read_number(s);
            if (y > descender_row)
                fail(std::string("own glyph '") + own.ch + "' below the descenders");
            points.push_back({x, y, pen_down});
            pen_down = true;
            max_x = std::max(max_x, x);
        }
    }
    if (max_x + 1 + gap > advance)
        fail(std::string("own glyph '") + own.ch + "' wider than its advance of " +
             std::to_string(advance));
    return points;
}

std::vector<glyph_strokes> read_strokes(const char* path) {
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

    std::vector<glyph_strokes> glyphs;
    for (int ch = first_char; ch <= last_char; ++ch)
        glyphs.push_back(parse_hershey(lines[ch - first_char], ch));
    for (const own_glyph& own : own_glyphs) {
        glyph_strokes& g = glyphs[static_cast<unsigned char>(own.ch) - first_char];
        if (own.advance) g.advance = own.advance;
        g.points = parse_own(own, g.advance);
    }
    return glyphs;
}

// PSF1: magic 36 04, mode, bytes per glyph; 256 (or 512 with mode bit 0) glyphs; with mode bit 1
// a Unicode table follows: for each glyph its code points (16-bit little endian), 0xFFFE before
// a sequence, 0xFFFF at the end.
std::vector<std::uint8_t> read_console(const char* path) {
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

    std::map<int, std::size_t> glyph_of;
    std::size_t glyph = 0;
    bool in_sequence = false;
    for (std::size_t i = table; i + 1 < d.size() && glyph < count; i += 2) {
        const int u = d[i] | (d[i + 1] << 8);
        if (u == 0xFFFF) {
            ++glyph;
            in_sequence = false;
        } else if (u == 0xFFFE) {
            in_sequence = true;
        } else if (!in_sequence) {
            glyph_of.emplace(u, glyph);
        }
    }

    std::vector<std::uint8_t> out;
    for (int ch = first_char; ch <= last_char; ++ch) {
        const auto it = glyph_of.find(ch);
        if (it == glyph_of.end())
            fail(std::string(path) + ": no glyph for code " + std::to_string(ch));
        for (int r = 0; r < console_rows; ++r)
            // The entry field draws and erases its cursor in the last column of a cell: a glyph
            // never uses it.
            out.push_back(d[4 + it->second * console_rows + r] & 0xFE);
    }
    return out;
}

void write_table(const char* path, const std::vector<glyph_strokes>& strokes,
                 const std::vector<std::uint8_t>& console) {
    std::FILE* f = std::fopen(path, "w");
    if (!f) fail(std::string("cannot write ") + path);

    int height = 0;
    for (const glyph_strokes& g : strokes)
        for (const pixel_point& p : g.points)
            height = std::max(height, p.y + 1);

    std::fprintf(f,
                 "// Made by tools/fontgen from the Hershey Roman Simplex strokes, with glyphs of\n"
                 "// its own, and the Terminus 8 x 14 console font; rebuilt with the program.\n"
                 "#include \"private/font.h\"\n\nnamespace pc {\n\n");
    std::fprintf(f, "const int stroke_height = %d;\n\n", height);
    std::fprintf(f, "const stroke_point stroke_points[] = {\n");
    std::size_t total = 0;
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        std::fprintf(f, "    // '%c'\n", static_cast<char>(first_char + i));
        for (const pixel_point& p : strokes[i].points)
            std::fprintf(f, "    {%d, %d, %d},\n", p.x, p.y, p.pen_down ? 1 : 0);
        total += strokes[i].points.size();
    }
    if (total == 0) std::fprintf(f, "    {0, 0, 0},\n");
    std::fprintf(f, "};\n\n");

    std::fprintf(f, "const stroke_glyph stroke_glyphs[glyph_count] = {\n");
    std::size_t first = 0;
    for (const glyph_strokes& g : strokes) {
        std::fprintf(f, "    {%zu, %zu, %d},\n", first, g.points.size(), g.advance);
        first += g.points.size();
    }
    std::fprintf(f, "};\n\n");

    std::fprintf(f, "const std::uint8_t console_glyphs[glyph_count][cell_rows] = {\n");
    for (int i = 0; i < glyph_count; ++i) {
        std::fprintf(f, "    {");
        for (int r = 0; r < console_rows; ++r)
            std::fprintf(f, "0x%02X%s", console[i * console_rows + r],
                         r + 1 < console_rows ? ", " : "");
        std::fprintf(f, "},\n");
    }
    std::fprintf(f, "};\n\n} // namespace pc\n");
    if (std::fclose(f) != 0) fail(std::string("cannot write ") + path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fontgen STROKES.jhf CONSOLE.psf OUT.cpp\n");
        return 2;
    }
    const std::vector<glyph_strokes> strokes = read_strokes(argv[1]);
    const std::vector<std::uint8_t> console = read_console(argv[2]);
    write_table(argv[3], strokes, console);
    return 0;
}
