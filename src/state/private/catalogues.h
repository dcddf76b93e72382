// SPDX-License-Identifier: MIT
// The catalogues of po/ as the build compiles them (tools/pogen): each language's translations,
// sorted by place. Private to src/state; texts.cpp serves them.
#pragma once

#include <iterator>

#include "state/texts.h"

struct catalogue {
    const char* code; // the language's code, the catalogue's file name: "de", "sr-Cyrl"
    const translation* entries;
    int count;
};

extern const catalogue catalogues[];
extern const int catalogue_count;
