// SPDX-License-Identifier: MIT
// The page's own words around the picture, in each language it speaks (the program's words
// inside the picture are the program's). A line about a value is a function of it.
/* exported pageWords */
const pageWords = {
  en: {
    title: "Brownian motion of gas molecules",
    start: "Left and Right choose, Enter opens: \u201cSimulation\u201d sets the molecules " +
      "moving, d shows their figures, Esc goes back.",
    full: "Full screen", other: "Srpski", otherLang: "sr", keys: "Keys on screen",
    hint: "Click the picture to give it the keys", ended: "The program has ended.",
    stopped: "The program stopped: ", again: "Start it again",
    picture: "The program: it takes the keys while it has the focus, Tab leaves it. What " +
      "changes on its screen is read out; F9 tells the gas in a few words.",
    paused: "Paused: the next key continues",
    contrast: "High contrast",
    reading: "Read the panel", readings: ["every 5 s", "every 10 s", "every 30 s", "never"],
    copied: "The link is copied.",
    fileLink: (save) => "This link repeats the run only where the page is on a web server; " +
      `to send the run as a file, use \u201c${save}\u201d.`,
    data: "The run's data:", stats: "Statistics (CSV)", trace: "Trace (CSV)",
    plot: "Plot (SVG)", film: "Film (GIF)", record: "Record",
    filmHeld: (s, mb) => `Film: ${s} s, ${mb} MB (at most 50 MB)`,
    filmOff: "Film: not recording", filmFull: "The film has reached 50 MB: it stops there.",
    filmNoPace: "Film: no pace (fps=0), no film",
    full50: (name) => `${name} has reached 50 MB: it ends there.`,
    bad: {
      seed: (v) => `The address's seed \u201c${v}\u201d is not a whole number from 0 to 65535: ` +
        "the run takes a seed of its own.",
      fps: (v) => `The address's pace fps=\u201c${v}\u201d is not a whole number of frames a ` +
        "second from 0 to 1000: the program runs at 70.",
      lang: (v) => `The page has no language \u201c${v}\u201d: it shows English.`,
      draw: (v) => `The address's draw=\u201c${v}\u201d is neither webgl nor canvas: the page ` +
        "chooses how it draws.",
      look: (v) => `The address's look=\u201c${v}\u201d is neither contrast nor default: the ` +
        "program's own colours.",
    },
  },
  sr: {
    title: "Braunovo kretanje molekula gasa",
    start: "Levo i desno biraju, Enter otvara: \u201eSimulacija\u201c pokre\u0107e " +
      "molekule, d pokazuje njihove veli\u010dine, Esc vra\u0107a nazad.",
    full: "Ceo ekran", other: "English", otherLang: "en", keys: "Tasteri na ekranu",
    hint: "Kliknite na sliku da joj date tastere", ended: "Program je zavr\u0161en.",
    stopped: "Program je stao: ", again: "Pokreni ponovo",
    picture: "Program: prima tastere dok ima fokus, Tab ga napu\u0161ta. \u0160ta se menja na " +
      "njegovom ekranu \u010dita se naglas; F9 ukratko opisuje gas.",
    paused: "Pauza: slede\u0107i taster nastavlja",
    contrast: "Visok kontrast",
    reading: "\u010citaj panel", readings: ["na 5 s", "na 10 s", "na 30 s", "nikad"],
    copied: "Veza je kopirana.",
    fileLink: (save) => "Ova veza ponavlja tok samo gde je stranica na veb serveru; da " +
      `po\u0161aljete tok kao datoteku, koristite \u201e${save}\u201c.`,
    data: "Podaci ovog toka:", stats: "Statistika (CSV)", trace: "Putanja (CSV)",
    plot: "Grafik (SVG)", film: "Film (GIF)", record: "Snimaj",
    filmHeld: (s, mb) => `Film: ${s} s, ${mb} MB (najvi\u0161e 50 MB)`,
    filmOff: "Film: ne snima se", filmFull: "Film je dostigao 50 MB: tu staje.",
    filmNoPace: "Film: bez tempa (fps=0) nema filma",
    full50: (name) => `${name} je dostigao 50 MB: tu se zavr\u0161ava.`,
    bad: {
      seed: (v) => `Seme \u201e${v}\u201c u adresi nije ceo broj od 0 do 65535: tok uzima ` +
        "svoje seme.",
      fps: (v) => `Tempo fps=\u201e${v}\u201c u adresi nije ceo broj slika u sekundi od 0 do ` +
        "1000: program radi sa 70.",
      lang: (v) => `Stranica nema jezik \u201e${v}\u201c: prikazuje srpski.`,
      draw: (v) => `draw=\u201e${v}\u201c u adresi nije ni webgl ni canvas: stranica bira ` +
        "kako crta.",
      look: (v) => `look=\u201e${v}\u201c u adresi nije ni contrast ni default: boje su ` +
        "programove.",
    },
  },
};
