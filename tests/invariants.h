// What must hold whenever the program looks at the keyboard, whatever was typed before: the
// parameters inside the ranges the settings dialog accepts, the table within its 100 records,
// every live record and the panel's three results finite numbers, the marked molecule a live
// one. The fuzzer and the long runs check it at every look.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "state/state.h"

namespace invariants {

inline bool finite(const molrec& m) {
    return std::isfinite(m.x) && std::isfinite(m.y) && std::isfinite(m.z) && std::isfinite(m.vx) &&
           std::isfinite(m.vy) && std::isfinite(m.vz);
}

inline std::string within(const char* name, long value, long low, long high) {
    if (value >= low && value <= high) return {};
    return std::string(name) + " = " + std::to_string(value) + ", outside " + std::to_string(low) +
           ".." + std::to_string(high);
}

// The first rule broken now, in words; empty while all hold.
inline std::string broken() {
    std::string why;
    if (why.empty()) why = within("brmol", brmol, 2, 100);
    if (why.empty()) why = within("brm", brm, 0, 100);
    if (why.empty()) why = within("xmax", xmax, 641, 32500);
    if (why.empty()) why = within("ymax", ymax, 351, 32500);
    if (why.empty()) why = within("zmax", zmax, 2500, 2500);
    // The depth the dialog accepts, 200 to 32500, divided by zmax: 0 for a depth below zmax.
    if (why.empty()) why = within("poz", poz, 0, 32500 / 2500);
    if (why.empty()) why = within("Mr", Mr, 1, 10000);
    if (why.empty() && pr != 1 && pr != -1) why = "pr = " + std::to_string(pr);
    if (why.empty() && !(brzmol >= 1.0 && brzmol <= 100.0 && brzmol == std::floor(brzmol)))
        why = "brzmol = " + std::to_string(brzmol) + ", not a whole number 1..100";
    // The mass of one molecule: Mr over Avogadro's number, 6.023 x 10^23.
    const double mass = Mr / 6.023e23;
    if (why.empty() && !(std::fabs(masa - mass) <= 1e-12 * mass)) {
        char line[96];
        std::snprintf(line, sizeof line, "masa = %g does not follow Mr = %d", masa,
                      static_cast<int>(Mr));
        why = line;
    }
    for (int i = 0; why.empty() && i < brm; ++i) {
        if (finite(molekul[i])) continue;
        const molrec& m = molekul[i];
        char line[256];
        std::snprintf(line, sizeof line, "live record %d of %d is not finite: %g %g %g %g %g %g", i,
                      static_cast<int>(brm), m.x, m.y, m.z, m.vx, m.vy, m.vz);
        why = line;
    }
    // The marked molecule, when there is one, is a live record.
    if (why.empty()) why = within("marked_molecule", marked_molecule, -1, brm - 1);
    if (why.empty() && !(std::isfinite(Vsr) && std::isfinite(Ek) && std::isfinite(T)))
        why = "a panel result is not finite: Vsr " + std::to_string(Vsr) + " Ek " +
              std::to_string(Ek) + " T " + std::to_string(T);
    return why;
}

} // namespace invariants
