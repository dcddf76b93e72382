// SPDX-License-Identifier: MIT
// pngprobe: the colours of a PNG's pixels, for the end-to-end tests.
//
//   pngprobe FILE [--area L,T,W,H] PROBE...
//     X,Y          prints X,Y=RRGGBB
//     X,Y=RRGGBB   the pixel must have this colour
//     X,Y~RRGGBB   the pixel or one of its eight neighbours must have it (thin lines after
//                  scaling)
//     --area       X and Y are pixels of the 640 x 350 screen, shown stretched over the
//                  rectangle of W x H at (L, T) of the file (a window on a bigger screen);
//                  each probe looks at the middle of its pixel's block
//   Rectangles of the file's own pixels, L,T,R,B inclusive (not stretched by --area):
//     --blobs L,T,R,B=N       its pixels that are not black make N areas (8-connected):
//                             molecules, when nothing else is drawn there
//     --has L,T,R,B=RRGGBB    some pixel of it has this colour
//     --same L,T,R,B=FILE     FILE has the same pixels there
//   --rows-of FILE   every row of the picture is a row of FILE, in order, from FILE's first to
//                    its last (FILE a page, the picture the page at 4:3)
//
// Exit status: 0 every probe holds, 1 a probe failed (each failure is printed), 2 bad usage or
// a file that cannot be read.
#include <cstdio>
#include <string>
#include <vector>

#include "fixture/png_reader.h"

namespace {

using pictures::rgb_picture;

bool load(const char* path, rgb_picture& p) {
    std::string error;
    if (pictures::load_png(path, p, error)) return true;
    std::fprintf(stderr, "pngprobe: %s: %s\n", path, error.c_str());
    return false;
}

int usage() {
    std::fputs("usage: pngprobe FILE [--area L,T,W,H] X,Y[=RRGGBB|~RRGGBB]... "
               "[--blobs|--has|--same L,T,R,B=VALUE]... [--rows-of FILE]\n",
               stderr);
    return 2;
}

struct rect {
    int l = 0, t = 0, r = -1, b = -1;
    bool inside(int x, int y) const { return x >= l && x <= r && y >= t && y <= b; }
};

// The areas of pixels that are not black in `a`, each the pixels 8-connected to one another.
int blobs(const rgb_picture& p, rect a) {
    std::vector<char> seen(static_cast<std::size_t>(p.width) * p.height, 0);
    auto ink = [&](int x, int y) { return a.inside(x, y) && p.at(x, y) > 0; };
    int found = 0;
    std::vector<std::pair<int, int>> todo;
    for (int y = a.t; y <= a.b; ++y)
        for (int x = a.l; x <= a.r; ++x) {
            if (!ink(x, y) || seen[static_cast<std::size_t>(y) * p.width + x]) continue;
            ++found;
            seen[static_cast<std::size_t>(y) * p.width + x] = 1;
            todo.push_back({x, y});
            while (!todo.empty()) {
                const auto [cx, cy] = todo.back();
                todo.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = cx + dx;
                        const int ny = cy + dy;
                        if (!ink(nx, ny) || seen[static_cast<std::size_t>(ny) * p.width + nx])
                            continue;
                        seen[static_cast<std::size_t>(ny) * p.width + nx] = 1;
                        todo.push_back({nx, ny});
                    }
            }
        }
    return found;
}

// One rectangle probe; answers 0 when it holds, 1 when not (printed), 2 on bad usage.
int probe_rect(const char* file, const std::string& how, const char* arg, const rgb_picture& p) {
    rect a;
    int used = 0;
    if (std::sscanf(arg, "%d,%d,%d,%d=%n", &a.l, &a.t, &a.r, &a.b, &used) != 4 || used == 0 ||
        a.l < 0 || a.t < 0 || a.r >= p.width || a.b >= p.height || a.l > a.r || a.t > a.b)
        return usage();
    const char* value = arg + used;
    if (how == "--blobs") {
        int want = 0;
        int end = 0;
        if (std::sscanf(value, "%d%n", &want, &end) != 1 || value[end] != 0) return usage();
        const int have = blobs(p, a);
        if (have == want) return 0;
        std::printf("%s: --blobs %s: %d areas\n", file, arg, have);
        return 1;
    }
    if (how == "--has") {
        unsigned want = 0;
        int end = 0;
        if (std::sscanf(value, "%6x%n", &want, &end) != 1 || value[end] != 0) return usage();
        for (int y = a.t; y <= a.b; ++y)
            for (int x = a.l; x <= a.r; ++x)
                if (p.at(x, y) == static_cast<int>(want)) return 0;
        std::printf("%s: --has %s: no such pixel\n", file, arg);
        return 1;
    }
    rgb_picture other;
    if (!load(value, other)) return 2;
    for (int y = a.t; y <= a.b; ++y)
        for (int x = a.l; x <= a.r; ++x)
            if (p.at(x, y) != other.at(x, y)) {
                std::printf("%s: --same %s: pixel %d,%d is %06X, there %06X\n", file, arg, x, y,
                            static_cast<unsigned>(p.at(x, y)),
                            static_cast<unsigned>(other.at(x, y)));
                return 1;
            }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    rgb_picture p;
    if (!load(argv[1], p)) return 2;
    int left = 0;
    int top = 0;
    int area_w = 0;
    int area_h = 0;
    bool area = false;
    int failed = 0;
    for (int n = 2; n < argc; ++n) {
        const std::string arg = argv[n];
        if (arg == "--area") {
            if (n + 1 == argc ||
                std::sscanf(argv[++n], "%d,%d,%d,%d", &left, &top, &area_w, &area_h) != 4)
                return usage();
            area = true;
            continue;
        }
        if (arg == "--rows-of") {
            if (n + 1 == argc) return usage();
            rgb_picture page;
            if (!load(argv[++n], page)) return 2;
            if (pictures::rows_shown(p, page).empty()) {
                std::printf("%s: --rows-of %s: its rows are not the rows of that page in order\n",
                            argv[1], argv[n]);
                ++failed;
            }
            continue;
        }
        if (arg == "--blobs" || arg == "--has" || arg == "--same") {
            if (n + 1 == argc) return usage();
            const int r = probe_rect(argv[1], arg, argv[++n], p);
            if (r == 2) return 2;
            failed += r;
            continue;
        }
        int x = 0;
        int y = 0;
        char how = 0;
        unsigned want = 0;
        int used = 0;
        const int got =
            std::sscanf(arg.c_str(), "%d,%d%n%c%6x%n", &x, &y, &used, &how, &want, &used);
        if (got < 2 || used != static_cast<int>(arg.size()) || (got == 3) ||
            (got == 4 && how != '=' && how != '~'))
            return usage();
        int fx = x;
        int fy = y;
        if (area) {
            fx = left + (2 * x + 1) * area_w / (2 * 640);
            fy = top + (2 * y + 1) * area_h / (2 * 350);
        }
        const int have = p.at(fx, fy);
        if (got == 2) {
            std::printf("%d,%d=%06X\n", x, y, static_cast<unsigned>(have));
            continue;
        }
        bool ok = have == static_cast<int>(want);
        if (!ok && how == '~')
            for (int dy = -1; dy <= 1 && !ok; ++dy)
                for (int dx = -1; dx <= 1 && !ok; ++dx)
                    ok = p.at(fx + dx, fy + dy) == static_cast<int>(want);
        if (!ok) {
            std::printf("%s: %s: pixel %d,%d is %06X\n", argv[1], arg.c_str(), fx, fy,
                        static_cast<unsigned>(have));
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
