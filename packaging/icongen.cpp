// SPDX-License-Identifier: MIT
// icongen: draws the program's icon at build time, with the program's own drawing code.
//
//   icongen OUTDIR
//
// Writes OUTDIR/hicolor/NxN/apps/brownian.png for N = 16, 32, 48, 64, 128 and 256 and
// OUTDIR/hicolor/scalable/apps/brownian.svg. The icon is one molecule as the animation draws
// it: crtanje with a single molecule on the near plane of a box just big enough for a ball of
// the size wanted, in the palette grafika sets, so the body, its outline and the two highlights
// are the program's own. The picture is then shown as the window shows the 640 x 350 screen, at
// 4:3 (each row about 1.37 times as tall as a column is wide), on a transparent background.
// The SVG is traced from the nearest ball of the real box (radius 50): each of its three
// ellipses is the bounding box of its pixels.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/graphics.h"
#include "render/render.h"
#include "shell/shell.h"
#include "state/state.h"

namespace {

constexpr int sizes[] = {16, 32, 48, 64, 128, 256};
// The window shows the 350 rows of the screen over 480 rows of square pixels.
constexpr double row_height = 480.0 / 350.0;
constexpr int centre_x = 320;
constexpr int centre_y = 175;

struct rgba {
    unsigned char r, g, b, a;
};

// One molecule of radius r pixels drawn by crtanje on the screen's centre; answers the page it
// is on. The box is 640 x 350 with its near plane at z = 50 r, so the projection puts the
// molecule at (centre_x, centre_y) with its radius z / 50.
const std::uint8_t* draw_ball(int r) {
    reset_state();
    reset_page();
    grafika();
    xmax = 640;
    ymax = 350;
    zmax = static_cast<std::int16_t>(50 * r);
    brmol = 1;
    brm = 1;
    pr = -1;
    molekul[0] = molrec{centre_x, centre_y, static_cast<double>(zmax), 0.0, 0.0, 0.0};
    crtanje();
    return pc::page_pixels(drawn_page());
}

struct box {
    int left = pc::screen_w, top = pc::screen_h, right = -1, bottom = -1;
    void add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    bool empty() const { return right < left; }
};

// The pixels of the page whose colour `wanted` accepts, as their bounding box.
template <class F> box pixels_of(const std::uint8_t* page, F wanted) {
    box b;
    for (int y = 0; y < pc::screen_h; ++y)
        for (int x = 0; x < pc::screen_w; ++x)
            if (wanted(page[y * pc::screen_w + x])) b.add(x, y);
    return b;
}

box ball_of(const std::uint8_t* page) {
    return pixels_of(page, [](int c) { return c != 0; });
}

// Rows a ball of `rows` screen rows takes when shown at 4:3.
int shown_rows(int rows) { return static_cast<int>(std::lround(rows * row_height)); }

bool write_png(const std::string& path, const std::vector<rgba>& pixels, int n) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(n);
    image.height = static_cast<png_uint_32>(n);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "icongen: %s: %s\n", path.c_str(), image.message);
        return false;
    }
    return true;
}

// The largest ball that, shown at 4:3, leaves a margin of n / 32 pixels in an n x n icon.
int radius_for(int n) {
    const int room = n - 2 * (n / 32);
    int r = 1;
    while (2 * (r + 1) + 1 <= room && shown_rows(2 * ((r + 1) * 15 / 20) + 1) <= room)
        ++r;
    return r;
}

bool write_icon(const std::string& path, int n) {
    const std::uint8_t* page = draw_ball(radius_for(n));
    const box b = ball_of(page);
    const int w = b.right - b.left + 1;
    const int rows = b.bottom - b.top + 1;
    const int h = shown_rows(rows);
    const int x0 = (n - w) / 2;
    const int y0 = (n - h) / 2;
    std::vector<rgba> icon(static_cast<std::size_t>(n) * n, rgba{0, 0, 0, 0});
    for (int y = 0; y < h; ++y) {
        // The screen row shown at the middle of this row of the icon.
        const int sy = b.top + (2 * y + 1) * rows / (2 * h);
        for (int x = 0; x < w; ++x) {
            const int c = page[sy * pc::screen_w + b.left + x];
            if (c == 0) continue;
            const pc::rgb v = pc::palette_rgb(c);
            icon[static_cast<std::size_t>(y0 + y) * n + x0 + x] = {
                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
                static_cast<unsigned char>(v), 255};
        }
    }
    return write_png(path, icon, n);
}

std::string hex(int colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(pc::palette_rgb(colour)));
    return text;
}

// One ellipse filling the box's pixels, in the SVG's units: a column wide, a shown row high.
std::string ellipse(const box& b, int fill, int outline, double stroke) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "  <ellipse cx=\"%.2f\" cy=\"%.2f\" rx=\"%.2f\" ry=\"%.2f\" fill=\"%s\" "
                  "stroke=\"%s\" stroke-width=\"%.2f\"/>\n",
                  (b.left + b.right + 1) / 2.0, (b.top + b.bottom + 1) / 2.0 * row_height,
                  (b.right - b.left + 1 - stroke) / 2.0,
                  ((b.bottom - b.top + 1) * row_height - stroke) / 2.0, hex(fill).c_str(),
                  hex(outline).c_str(), stroke);
    return text;
}

bool write_svg(const std::string& path) {
    const std::uint8_t* page = draw_ball(50);
    const box body = ball_of(page);
    // The large highlight is colour 2 with colour 3 inside; the small one is colour 3 inside its
    // outline of colour 2, one pixel all round.
    const box large = pixels_of(page, [](int c) { return c == 2 || c == 3; });
    box small = pixels_of(page, [](int c) { return c == 3; });
    if (body.empty() || large.empty() || small.empty()) {
        std::fprintf(stderr, "icongen: the ball of radius 50 lacks a highlight\n");
        return false;
    }
    small = {small.left - 1, small.top - 1, small.right + 1, small.bottom + 1};
    const double w = body.right - body.left + 1;
    const double h = (body.bottom - body.top + 1) * row_height;
    const double side = std::max(w, h) * 1.07;
    const double left = (body.left + body.right + 1) / 2.0 - side / 2.0;
    const double top = (body.top + body.bottom + 1) / 2.0 * row_height - side / 2.0;
    char head[300];
    std::snprintf(head, sizeof head,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                  "viewBox=\"%.2f %.2f %.2f %.2f\">\n",
                  left, top, side, side);
    std::ofstream out(path, std::ios::binary);
    out << head << "  <title>brownian</title>\n"
        << ellipse(body, 9, 1, 1.0) << ellipse(large, 2, 2, 1.0) << ellipse(small, 3, 2, 1.0)
        << "</svg>\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "icongen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: icongen OUTDIR\n", stderr);
        return 2;
    }
    const std::filesystem::path out = std::filesystem::path(argv[1]) / "hicolor";
    std::error_code error;
    for (int n : sizes) {
        const std::string size = std::to_string(n) + "x" + std::to_string(n);
        std::filesystem::create_directories(out / size / "apps", error);
        if (!write_icon((out / size / "apps" / "brownian.png").string(), n)) return 1;
    }
    std::filesystem::create_directories(out / "scalable" / "apps", error);
    if (!write_svg((out / "scalable" / "apps" / "brownian.svg").string())) return 1;
    return 0;
}
