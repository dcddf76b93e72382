// SPDX-License-Identifier: MIT
// The page's words, which the program hands over in the language it chose for the page (one rule,
// state/texts.h, over the address's lang= and the browser's languages: src/host/main_web.cpp),
// from its table of every catalogue of po/. The page's elements name their words: data-word (the
// element's text), data-word-label (its aria-label), data-word-title (its title). A text shows
// [...] as a key (kbd) and `...` as a name (code), and fills {about}, {settings}, {simulation},
// {exit}, {back} with the screens' own words and {languages} with the languages' codes.
/* exported pageWords */
const pageWords = (function () {
  let code = "en";
  let words = {};
  let list = [];

  // "key\tvalue" lines as an object.
  function table(text) {
    const out = {};
    for (const line of (text || "").split("\n")) {
      const tab = line.indexOf("\t");
      if (tab > 0) out[line.slice(0, tab)] = line.slice(tab + 1);
    }
    return out;
  }

  // The languages the page has, in the program's order, each with its name in its own words.
  function languages() {
    return list;
  }

  // The word of `place` in the page's language; "" before the program has handed them over.
  function word(place) {
    return Object.prototype.hasOwnProperty.call(words, place) ? words[place] : "";
  }

  // A screen's word as a sentence names it: without the leading spaces that place it in its
  // menu cell, or a row's colon.
  function named(place) {
    return word(place).trim().replace(/\s*:$/, "");
  }

  // `text` with each {name} of `values` (and of the screens' words) put in.
  function fill(text, values) {
    const all = Object.assign({
      about: named("menu.about"), settings: named("menu.settings"),
      simulation: named("menu.simulation"), exit: named("menu.exit"),
      back: named("dialog.back"),
      languages: list.map(function (l) { return l.code; }).join(", "),
    }, values || {});
    return text.replace(/\{([a-z_]+)\}/g, function (whole, key) {
      return Object.prototype.hasOwnProperty.call(all, key) ? all[key] : whole;
    });
  }

  // A text's pieces: plain text, keys ([...]) and names (`...`), in order.
  function pieces(text) {
    const out = [];
    const marks = /\[([^\]]*)\]|`([^`]*)`/g;
    let at = 0;
    for (let m = marks.exec(text); m; m = marks.exec(text)) {
      if (m.index > at) out.push({ kind: "text", text: text.slice(at, m.index) });
      out.push(m[1] !== undefined ? { kind: "kbd", text: m[1] } : { kind: "code", text: m[2] });
      at = marks.lastIndex;
    }
    if (at < text.length) out.push({ kind: "text", text: text.slice(at) });
    return out;
  }

  // `element`'s content becomes `text`, its marks as kbd and code elements: text nodes only,
  // never markup.
  function render(element, text) {
    element.replaceChildren();
    for (const p of pieces(text)) {
      if (p.kind === "text") {
        element.append(p.text);
      } else {
        const mark = document.createElement(p.kind);
        mark.textContent = p.text;
        element.append(mark);
      }
    }
  }

  // The program's words for the page: the language's code, its words ("place\ttext" lines) and
  // the languages the build has ("code\tname" lines); every element that names a word shows it.
  function use(language, wordLines, languageLines, root) {
    code = language;
    words = table(wordLines);
    const names = table(languageLines);
    list = Object.keys(names).map(function (c) { return { code: c, name: names[c] }; });
    const top = root || document;
    for (const e of top.querySelectorAll("[data-word]")) render(e, fill(word(e.dataset.word)));
    for (const e of top.querySelectorAll("[data-word-label]"))
      e.setAttribute("aria-label", fill(word(e.dataset.wordLabel)));
    for (const e of top.querySelectorAll("[data-word-title]"))
      e.title = fill(word(e.dataset.wordTitle));
  }

  return { languages, word, fill, pieces, render, use, table, code: () => code };
})();
if (typeof module === "object") module.exports = pageWords;
