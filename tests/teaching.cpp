// SPDX-License-Identifier: MIT
// The counts behind the teachers' page (docs/teaching.md) that no output of the program carries:
// how many molecule-frames are at rest and how many bends are a pair meeting again. It runs
// the model's own rooms as the animation runs them (rnd, then for every frame the pair tests,
// menjajbrz and promenaxyz in the order of move_molecules, then the depth sort of crtanje) and
// gives every molecule a name of its own, which the program does not: the table's records move
// with every escape and every sort, so after each call the tool works out where each molecule
// went and checks it on the table, bit for bit.
//
//   teaching MOLECULES SPEED X Y DEPTH FRAMES SEED
//
// MOLECULES, SPEED, X, Y and DEPTH are the values typed into the settings dialog (DEPTH gives
// the depth factor DEPTH div 2500), SEED the --seed of the run: the first animation run after
// the start. It prints one line of counts over the FRAMES frames of that run, and the panel's
// values of its last frame, by which scripts/teaching.py holds it to the program's own --stats:
//
//   frames F molecule_frames M at_rest R collisions C bends B again A vsr V ek E t T
//
// at_rest: molecule-frames (the drawn molecules at the end of each frame) whose velocity is 0 in
// all three components; collisions: every response to a contact; bends: those in which one of
// the two was moving (two at rest that touch collide every frame and stay at rest); again: bends
// of two molecules that had collided with each other in the same frame or the one before.
// Exit status 1 when the table does not hold what the tool worked out, 2 for a bad command line.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <numeric>
#include <vector>

#include "model/model.h"
#include "pc/clib.h"
#include "render/render.h"
#include "state/state.h"

namespace {

// The name of the molecule in each record of the table, and for each name the partners of its
// collisions in this frame and the one before, with their frames.
struct meeting {
    int partner;
    long frame;
};
std::vector<int> names(table_size, -1);
std::vector<std::vector<meeting>> met;
int new_name() {
    met.emplace_back();
    return static_cast<int>(met.size()) - 1;
}

long frame = 0;
long collisions = 0;
long bends = 0;
long again = 0;

// p's meetings of this frame and the one before, the older ones forgotten.
std::vector<meeting>& recent(int p) {
    std::vector<meeting>& m = met[static_cast<std::size_t>(p)];
    std::erase_if(m, [](const meeting& e) { return e.frame < frame - 1; });
    return m;
}

// The same bits: -0 and 0 differ, and so may two NaNs.
bool same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
bool same_place(const molrec& a, const molrec& b) {
    return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}
bool same(const molrec& a, const molrec& b) {
    return same_place(a, b) && same(a.vx, b.vx) && same(a.vy, b.vy) && same(a.vz, b.vz);
}
bool at_rest(const molrec& m) { return m.vx == 0.0 && m.vy == 0.0 && m.vz == 0.0; }

[[noreturn]] void lost_track(const char* where, long at) {
    std::fprintf(stderr, "teaching: frame %ld: the table does not hold what %s left\n", at, where);
    std::exit(1);
}

// What a call may have done to the table: `from[k]` the record before the call that record k
// holds after it (-1 for a new molecule); `stepped` the records that took a motion step with the
// velocity they hold now, `turned` those that got a new velocity and stayed where they were.
struct outcome {
    std::vector<int> from;
    std::vector<int> stepped;
    std::vector<int> turned;
};

// The records 0..n-1 with `gone` removed, in order, topped up with new molecules to `count`.
outcome without(int n, std::vector<int> gone, int count) {
    outcome o;
    for (int k = 0; k < n; ++k)
        if (std::find(gone.begin(), gone.end(), k) == gone.end()) o.from.push_back(k);
    while (static_cast<int>(o.from.size()) < count)
        o.from.push_back(-1);
    return o;
}

bool in(const std::vector<int>& list, int k) {
    return std::find(list.begin(), list.end(), k) != list.end();
}

// The table as the tool last found it, record by record.
std::vector<molrec> before(table_size);

// Whether record k, which held `was`, stands where a motion step with the velocity it holds now
// took it (the sums of promenaxyz).
bool stepped_from(int k, const molrec& was) {
    const molrec& now = molekul[k];
    const molrec there{was.x + now.vx * brzmol,
                       was.y + now.vy * brzmol,
                       was.z + (now.vz * poz) * brzmol,
                       0.0,
                       0.0,
                       0.0};
    return same_place(now, there);
}

// Whether the table holds outcome o of a call on `before`, bit for bit: a record the call did
// not change is the one it names, a stepped one stands where its step took it, a turned one
// where it stood.
bool holds(const outcome& o) {
    if (static_cast<int>(o.from.size()) != brm) return false;
    for (int k = 0; k < brm; ++k) {
        if (o.from[k] < 0) continue;
        const molrec& was = before[static_cast<std::size_t>(o.from[k])];
        if (in(o.stepped, k)) {
            if (!stepped_from(k, was)) return false;
        } else if (in(o.turned, k)) {
            if (!same_place(molekul[k], was)) return false;
        } else if (!same(molekul[k], was)) {
            return false;
        }
    }
    return true;
}

// The records of the table outside `changed` as they were before the call: the check of a call
// in which no molecule left.
bool others_kept(int n, std::initializer_list<int> changed) {
    if (brm != n) return false;
    for (int k = 0; k < n; ++k)
        if (std::find(changed.begin(), changed.end(), k) == changed.end() &&
            !same(molekul[k], before[static_cast<std::size_t>(k)]))
            return false;
    return true;
}

void follow(const outcome& o) {
    std::vector<int> after(table_size, -1);
    for (int k = 0; k < brm; ++k)
        after[k] = o.from[k] < 0 ? new_name() : names[o.from[k]];
    names = after;
    std::copy(molekul, molekul + brm, before.begin());
}

// promenaxyz(i), at the end of row i: the molecule moves, or leaves and the later ones move down.
void step(int i) {
    const int n = brm;
    marked_molecule = i; // promenaxyz takes the mark off a molecule that leaves
    promenaxyz(i);
    if (marked_molecule == i) {
        if (!stepped_from(i, before[static_cast<std::size_t>(i)]) || !others_kept(n, {i}))
            lost_track("promenaxyz", frame);
        before[static_cast<std::size_t>(i)] = molekul[i];
        return;
    }
    const outcome o = without(n, {i}, brm);
    if (!holds(o)) lost_track("promenaxyz", frame);
    follow(o);
}

// menjajbrz(a, b): new velocities, then a step of a and a step of the record at b, which after
// a has left is the molecule that came after b.
void respond(int a, int b) {
    const int n = brm;
    const int pa = names[a];
    const int pb = names[b];
    ++collisions;
    // Two molecules at rest that touch collide again every frame and stay at rest: no bend.
    const bool bend = !at_rest(before[static_cast<std::size_t>(a)]) ||
                      !at_rest(before[static_cast<std::size_t>(b)]);
    std::vector<meeting>& of_a = recent(pa);
    const bool met_b =
        std::any_of(of_a.begin(), of_a.end(), [pb](const meeting& e) { return e.partner == pb; });
    if (bend) ++bends;
    if (bend && met_b) ++again;
    of_a.push_back({pb, frame});
    recent(pb).push_back({pa, frame});
    // The mark on the molecule after b (or on b, the last) tells whether and which of them left:
    // promenaxyz moves it down with the records above one that leaves, and takes it off the one
    // that leaves.
    const int probe = b + 1 < n ? b + 1 : b;
    marked_molecule = probe;
    menjajbrz(a, b);
    const int mark = marked_molecule;
    if (mark == probe) {
        // Neither left.
        if (!stepped_from(a, before[static_cast<std::size_t>(a)]) ||
            !stepped_from(b, before[static_cast<std::size_t>(b)]) || !others_kept(n, {a, b}))
            lost_track("menjajbrz", frame);
        before[static_cast<std::size_t>(a)] = molekul[a];
        before[static_cast<std::size_t>(b)] = molekul[b];
        return;
    }

    // a left, then the record at b (the molecule after b) moved or left too; or b left. After a
    // has left, b stands where it stood, with its new velocity.
    outcome a_left = without(n, {a}, brm);
    a_left.turned = {b - 1};
    a_left.stepped = {b};
    outcome both_left = without(n, {a, b + 1}, brm);
    both_left.turned = {b - 1};
    outcome b_left = without(n, {b}, brm);
    b_left.stepped = {a};
    const bool after_b = probe == b + 1;
    std::vector<const outcome*> fits;
    if (mark == (after_b ? b : b - 1) && holds(a_left)) fits.push_back(&a_left);
    if (after_b && mark < 0 && holds(both_left)) fits.push_back(&both_left);
    if (mark == (after_b ? b : -1) && holds(b_left)) fits.push_back(&b_left);
    // Outcomes that leave the same molecules in the same records are one.
    if (fits.empty()) lost_track("menjajbrz", frame);
    for (const outcome* f : fits)
        if (f->from != fits[0]->from) lost_track("menjajbrz (two ways)", frame);
    follow(*fits[0]);
}

// The depth sort of crtanje: stable, so the order it leaves follows from the depths alone.
void sort_by_depth() {
    std::vector<int> order(static_cast<std::size_t>(brm));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [](int p, int q) {
        return before[static_cast<std::size_t>(p)].z < before[static_cast<std::size_t>(q)].z;
    });
    povelicini();
    outcome o;
    o.from = order;
    if (!holds(o)) lost_track("povelicini", frame);
    follow(o);
}

int number(const char* text, int low, int high) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || v < low || v > high) {
        std::fprintf(stderr, "teaching: '%s' is not a number from %d to %d\n", text, low, high);
        std::exit(2);
    }
    return static_cast<int>(v);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fputs("usage: teaching MOLECULES SPEED X Y DEPTH FRAMES SEED\n", stderr);
        return 2;
    }
    reset_state();
    derive_masa();
    brmol = static_cast<std::int16_t>(number(argv[1], 2, 100));
    brzmol = number(argv[2], 1, 100);
    xmax = static_cast<std::int16_t>(number(argv[3], 641, 32500));
    ymax = static_cast<std::int16_t>(number(argv[4], 351, 32500));
    poz = static_cast<std::int16_t>(number(argv[5], 200, 32500) / zmax);
    const int frames = number(argv[6], 1, 100'000'000);
    pc::srand(static_cast<unsigned>(number(argv[7], 0, 65535)));

    rnd();
    for (int k = 0; k < brm; ++k)
        names[k] = new_name();
    std::copy(molekul, molekul + brm, before.begin());
    long molecule_frames = 0;
    long resting = 0;
    for (frame = 1; frame <= frames; ++frame) {
        // move_molecules, call by call.
        copy_coordinates(0, brm);
        for (int i = 0; i < brmol - 1; ++i) {
            for (int j = first_contact(i, i + 1); j < brmol; j = first_contact(i, j + 1))
                respond(i, j);
            step(i);
        }
        step(brmol - 1);
        sort_by_depth();
        for (int k = 0; k < brmol; ++k)
            resting += at_rest(molekul[k]) ? 1 : 0;
        molecule_frames += brmol;
    }
    const panel_stats s = panel_values();
    std::printf("frames %d molecule_frames %ld at_rest %ld collisions %ld bends %ld again %ld "
                "vsr %.17g ek %.17g t %.17g\n",
                frames, molecule_frames, resting, collisions, bends, again, s.Vsr, shown_ek(s.Ek),
                s.T);
    return 0;
}
