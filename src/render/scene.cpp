// SPDX-License-Identifier: MIT
#include "render/render.h"

#include "pc/graphics.h"
#include "state/state.h"
#include "state/volume.h"

namespace {

// The page the last frame was drawn on; carries over from one animation run to the next.
int page = 0;

// The marked molecule's body and its path: yellow, the colour of what is highlighted elsewhere
// in the program, which no ball and nothing of the panel uses.
constexpr int marked_color = 14;

// The path of the marked molecule: the centres the frames drew it at, the last path_length of
// them, oldest first from path_first. It stays drawn after the molecule has left the view, until
// the next t.
constexpr int path_length = 1000;
struct point {
    int x, y;
};
point path[path_length] = {};
int path_first = 0;
int path_count = 0;

// Molecule m in perspective: its centre (sx, sy) in the view area's coordinates and its radius.
struct projection {
    double sx, sy, r;
};
projection project(const molrec& m) {
    // The window at depth z is stretched onto the whole picture: one unit is one pixel on the
    // near plane, the whole face of the box fills the picture on the far one.
    const double sx = ((m.x - xlo(m.z)) * 640.0) / (xmax - ((m.z * 2.0) * kx()) / zmax);
    const double sy = ((m.y - ylo(m.z)) * 350.0) / (ymax - ((m.z * 2.0) * ky()) / zmax);
    return {sx, sy, m.z / 50.0};
}

// Molecule m as a shaded ball: the body, then the large and the small highlight, which share
// one centre up and to the right of the body's. The vertical radii are three quarters of the
// horizontal ones because the 640 x 350 screen's pixels are taller than wide. The centres and
// radii are what fillellipse is given.
struct ball {
    int x, y, rx, ry;       // the body
    int hx, hy;             // the highlights' centre
    int lrx, lry, srx, sry; // the large and the small highlight's radii
};

ball ball_of(const molrec& m) {
    const projection p = project(m);
    const double sx = p.sx;
    const double sy = p.sy;
    const double r = p.r;
    return {static_cast<int>(sx),
            static_cast<int>(sy),
            static_cast<int>(r),
            static_cast<int>((r * 15.0) / 20.0),
            static_cast<int>(sx + r / 3.0),
            static_cast<int>(sy - r / 3.0),
            static_cast<int>(r / 3.0),
            static_cast<int>(((r / 3.0) * 15.0) / 20.0),
            static_cast<int>(r / 5.0),
            static_cast<int>(((r / 5.0) * 15.0) / 20.0)};
}

// Draws a ball: the body in `body` (outline and fill), else the body's own light blue with a
// blue outline, then the large highlight in green and the small one in cyan outlined in green.
void draw_ball(const ball& b, int body = -1) {
    pc::setfillstyle(pc::SOLID_FILL, body < 0 ? 9 : body);
    pc::setcolor(body < 0 ? 1 : body);
    pc::fillellipse(b.x, b.y, b.rx, b.ry);

    pc::setcolor(2);
    pc::setfillstyle(pc::SOLID_FILL, 2);
    pc::fillellipse(b.hx, b.hy, b.lrx, b.lry);

    pc::setfillstyle(pc::SOLID_FILL, 3);
    pc::setcolor(2);
    pc::fillellipse(b.hx, b.hy, b.srx, b.sry);
}

// The centre the frame draws the marked molecule at, added to its path.
void extend_path() {
    const projection p = project(molekul[marked_molecule]);
    const point c = {static_cast<int>(p.sx), static_cast<int>(p.sy)};
    if (path_count < path_length) {
        path[(path_first + path_count) % path_length] = c;
        ++path_count;
    } else {
        path[path_first] = c;
        path_first = (path_first + 1) % path_length;
    }
}

void draw_path() {
    pc::setcolor(marked_color);
    for (int n = 1; n < path_count; ++n) {
        const point& a = path[(path_first + n - 1) % path_length];
        const point& b = path[(path_first + n) % path_length];
        pc::line(a.x, a.y, b.x, b.y);
    }
    // A path of one frame is its point.
    if (path_count == 1) pc::putpixel(path[path_first].x, path[path_first].y, marked_color);
}

} // namespace

void toggle_mark() {
    const bool was_marked = marked_molecule >= 0;
    reset_mark();
    if (was_marked) return;
    // The drawn molecule whose centre the last frame put nearest the middle of the picture.
    const int drawn = brm < brmol ? brm : brmol;
    double best = 0.0;
    for (int i = 0; i < drawn; ++i) {
        const projection p = project(molekul[i]);
        const double d = (p.sx - 320.0) * (p.sx - 320.0) + (p.sy - 175.0) * (p.sy - 175.0);
        if (marked_molecule < 0 || d < best) {
            marked_molecule = i;
            best = d;
        }
    }
}

void reset_mark() {
    marked_molecule = -1;
    path_first = 0;
    path_count = 0;
}

void waitsync() {}

int poredi(const molrec* a, const molrec* b) { return a->z > b->z ? 1 : -1; }

void povelicini() {
    // Insertion sort: a record moves down only past strictly deeper ones, so records of equal
    // depth keep their order, and a nearly sorted table (the usual case from one frame to the
    // next) costs one comparison per record.
    // The marked molecule's index goes with its record.
    for (int i = 1; i < brm; ++i) {
        const molrec m = molekul[i];
        const bool marked = marked_molecule == i;
        int j = i;
        while (j > 0 && poredi(&molekul[j - 1], &m) > 0) {
            molekul[j] = molekul[j - 1];
            if (marked_molecule == j - 1) marked_molecule = j;
            --j;
        }
        molekul[j] = m;
        if (marked) marked_molecule = j;
    }
}

void crtanje() {
    waitsync();
    // Show the page drawn last time and draw on the other one.
    if (page == 0) {
        pc::setactivepage(1);
        pc::setvisualpage(0);
        page = 1;
    } else {
        pc::setactivepage(0);
        pc::setvisualpage(1);
        page = 0;
    }
    pc::setfillstyle(pc::SOLID_FILL, 0);
    pc::setcolor(0);
    pc::setviewport(1, 1, 638, 328, 1);
    // Larger than the view area; the clipping trims it to the inside of the frame.
    pc::bar(0, 0, 638, 329);
    povelicini();
    if (marked_molecule >= 0) extend_path();
    // Every ball's place and size first, then the drawing, far to near: nearer balls cover
    // farther ones. Worked out apart, one molecule's arithmetic need not wait for the drawing of
    // the one before.
    static ball balls[table_size];
    for (int i = 0; i < brmol; ++i)
        balls[i] = ball_of(molekul[i]);
    for (int i = 0; i < brmol; ++i)
        draw_ball(balls[i], i == marked_molecule ? marked_color : -1);
    draw_path();
    if (pr == 1) dijagram();
}

int drawn_page() { return page; }

void reset_page() { page = 0; }
