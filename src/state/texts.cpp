// SPDX-License-Identifier: MIT
#include "state/texts.h"

language screen_language = language::sr;

namespace {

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

const spoken_texts serbian_spoken = {
    "izabrano: %s",
    "dugme: %s",
    "unos: %s",
    "unos za %s",
    "obrisano %s",
    "Pauza: sledeci taster nastavlja",
    "Nastavlja se",
    "Panel sakriven",
    "Oznacen molekul: %s",
    "Nijedan molekul nije oznacen",
    {"%d molekul", "%d molekula", "%d molekula"},
    "Oznacen je jedan: %s",
    "Nijedan nije oznacen",
    {"levo", "u sredini", "desno"},
    {"daleko", "blizu"},
    "krece se %s",
    {"desno", "levo", "dole", "gore", "ka vama", "od vas"},
    " i ",
    "stoji",
};

const spoken_texts english_spoken = {
    "highlighted: %s",
    "button: %s",
    "entry field: %s",
    "entry field for %s",
    "removed %s",
    "Paused: the next key continues",
    "Going on",
    "Panel hidden",
    "Molecule marked: %s",
    "No molecule marked",
    {"%d molecule", "%d molecules", "%d molecules"},
    "One is marked: %s",
    "None is marked",
    {"left", "in the middle", "right"},
    {"far", "near"},
    "moving %s",
    {"right", "left", "down", "up", "towards you", "away from you"},
    " and ",
    "standing still",
};

} // namespace

const screen_texts& texts_of(language l) { return l == language::en ? english : serbian; }
const spoken_texts& spoken_of(language l) {
    return l == language::en ? english_spoken : serbian_spoken;
}
