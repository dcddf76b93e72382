#include "render/render.h"

#include "model/state.h"
#include "model/volume.h"
#include "pc/graphics.h"

// The page the last frame was drawn on; carries over from one animation run to the next.
static int page = 0;

// Draws molecule m as a shaded ball: the body, then the large and the small highlight, which
// share one centre up and to the right of the body's. The vertical radii are three quarters of
// the horizontal ones because the 640 x 350 screen's pixels are taller than wide.
static void kugla(const molrec& m) {
    // The window at depth z is stretched onto the whole picture: one unit is one pixel on the
    // near plane, the whole face of the box fills the picture on the far one.
    const double sx = ((m.x - xlo(m.z)) * 640.0) / (xmax - ((m.z * 2.0) * kx()) / zmax);
    const double sy = ((m.y - ylo(m.z)) * 350.0) / (ymax - ((m.z * 2.0) * ky()) / zmax);
    const double r = m.z / 50.0;
    const int hx = static_cast<int>(sx + r / 3.0);
    const int hy = static_cast<int>(sy - r / 3.0);

    pc::setfillstyle(pc::SOLID_FILL, 9);
    pc::setcolor(1);
    pc::fillellipse(static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(r),
                    static_cast<int>((r * 15.0) / 20.0));

    pc::setcolor(2);
    pc::setfillstyle(pc::SOLID_FILL, 2);
    pc::fillellipse(hx, hy, static_cast<int>(r / 3.0), static_cast<int>(((r / 3.0) * 15.0) / 20.0));

    pc::setfillstyle(pc::SOLID_FILL, 3);
    pc::setcolor(2);
    pc::fillellipse(hx, hy, static_cast<int>(r / 5.0), static_cast<int>(((r / 5.0) * 15.0) / 20.0));
}

void waitsync() {}

int poredi(const molrec* a, const molrec* b) { return a->z > b->z ? 1 : -1; }

void povelicini() {
    // Insertion sort: a record moves down only past strictly deeper ones, so records of equal
    // depth keep their order, and a nearly sorted table (the usual case from one frame to the
    // next) costs one comparison per record.
    for (int i = 1; i < brm; ++i) {
        const molrec m = molekul[i];
        int j = i;
        while (j > 0 && poredi(&molekul[j - 1], &m) > 0) {
            molekul[j] = molekul[j - 1];
            --j;
        }
        molekul[j] = m;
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
    // Far to near: nearer balls cover farther ones.
    for (int i = 0; i < brmol; ++i)
        kugla(molekul[i]);
    if (pr == 1) dijagram();
}

int drawn_page() { return page; }

void reset_page() { page = 0; }
