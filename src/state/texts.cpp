// SPDX-License-Identifier: MIT
#include "state/texts.h"

// Keeps one constant table of screen texts per language and hands out a reference to the one asked
// for. The inline texts() passes screen_language on each call, so a new value shows from the next
// text drawn.
language screen_language = language::sr;

namespace {

// Initialised by position: the entries must follow the field order of screen_texts, and a label
// left out of an array becomes a null pointer without an error.
const screen_texts serbian = {
    {"            DESK", "         Podesavanje", "         Simulacija", "            Kraj"},
    "Simulacija Braunovog kretanja",
    {"Molekuli gasa u kutiji, u tri dimenzije", "Verzija 1.0"},
    "OK",
    "PODESAVANJE:",
    {"Broj molekula na ekranu:", "Brzina kretanja molekula:", "X-maksimum:", "Y-maksimum:",
     "Z-maksimum:", "Relativna molekulska masa:", "Povratak u meni:"},
    " OK",
    "Los unos",
    {"Vsr=", " Ek=", "  T="},
};

// The leading spaces centre each word as nearly as whole spaces can (a space is 6 pixels).
const screen_texts english = {
    {"           About", "          Settings", "          Simulation", "            Exit"},
    "Simulation of Brownian motion",
    {"Gas molecules in a box, in three dimensions", "Version 1.0"},
    "OK",
    "SETTINGS:",
    {"Number of molecules on screen:", "Speed of the molecules:", "X-maximum:", "Y-maximum:",
     "Z-maximum:", "Relative molecular mass:", "Back to the menu:"},
    " OK",
    "Bad input",
    {"Vav=", " Ek=", "  T="},
};

} // namespace

// Any value but en gets the Serbian table.
const screen_texts& texts_of(language l) { return l == language::en ? english : serbian; }
