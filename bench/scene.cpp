// SPDX-License-Identifier: MIT
#include "scene.h"

#include <cstdint>

#include "host/keyscript.h"
#include "model/model.h"
#include "pc/clib.h"
#include "pc/graphics.h"
#include "program/animation.h"
#include "program/program.h"
#include "shell/shell.h"
#include "state/state.h"

void seeded_scene(int count) {
    reset_program();
    derive_masa();
    grafika();
    pc::setactivepage(1);
    okvir();
    pc::setactivepage(0);
    okvir();
    pc::settextstyle(pc::SMALL_FONT, pc::HORIZ_DIR, 4);
    // Set after the reset, which would undo it, and before rnd, which makes the table for this
    // count.
    brmol = static_cast<std::int16_t>(count);
    // Seeded directly before rnd, so earlier benchmarks cannot change the table.
    pc::srand(bench_seed);
    rnd();
}

void run_frames(long frames) {
    // The first frames - 1 looks at the keyboard find no key, the next one finds Esc.
    std::vector<host::script_step> script(2);
    script[0].kind = host::script_step::wait;
    // For 1000 frames the script waits 999 times, then gives the key that ends simulacija.
    script[0].count = frames - 1;
    script[1].kind = host::script_step::key;
    script[1].word = 0x011B;
    host::use_script(script);
    simulacija();
}

void running_scene(int count) {
    seeded_scene(count);
    run_frames(1000);
}
