// SPDX-License-Identifier: MIT
// The page's own words around the picture, in each language it speaks (the program's words
// inside the picture are the program's).
/* exported pageWords */
const pageWords = {
  en: {
    title: "Brownian motion of gas molecules",
    start: "Left and Right choose, Enter opens: \u201cSimulation\u201d sets the molecules " +
      "moving, d shows their figures, Esc goes back.",
    full: "Full screen", other: "Srpski", otherLang: "sr", keys: "Keys on screen",
    hint: "Click the picture to give it the keys", ended: "The program has ended.",
    stopped: "The program stopped: ", again: "Start it again",
  },
  sr: {
    title: "Braunovo kretanje molekula gasa",
    start: "Levo i desno biraju, Enter otvara: \u201eSimulacija\u201c pokre\u0107e " +
      "molekule, d pokazuje njihove veli\u010dine, Esc vra\u0107a nazad.",
    full: "Ceo ekran", other: "English", otherLang: "en", keys: "Tasteri na ekranu",
    hint: "Kliknite na sliku da joj date tastere", ended: "Program je zavr\u0161en.",
    stopped: "Program je stao: ", again: "Pokreni ponovo",
  },
};
