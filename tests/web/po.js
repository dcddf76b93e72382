// SPDX-License-Identifier: MIT
// Reads the catalogues of po/ (gettext's PO files as the project writes them: msgctxt, msgid and
// msgstr, each a quoted string over one line or more) for the page's tests: the words each
// language's page should show.
"use strict";
const fs = require("fs");
const path = require("path");

const poDir = path.join(__dirname, "..", "..", "po");

// A quoted PO string's text.
function unquote(s) {
  return JSON.parse(s.replace(/\\t/g, "\t"));
}

// The entries of a PO file's text, each { context, id, str } (the header's id is "").
function readPo(text) {
  const entries = [];
  let entry = {}, field = null;
  const end = () => {
    if (entry.id !== undefined) entries.push({ context: entry.context || "", id: entry.id,
      str: entry.str || "" });
    entry = {};
    field = null;
  };
  for (const line of text.split("\n")) {
    const m = /^(msgctxt|msgid|msgstr) (".*")$/.exec(line);
    if (m) {
      // An entry's msgctxt or msgid after its msgstr begins the next.
      if (m[1] !== "msgstr" && entry.str !== undefined) end();
      field = { msgctxt: "context", msgid: "id", msgstr: "str" }[m[1]];
      entry[field] = unquote(m[2]);
    } else if (/^".*"$/.test(line) && field) {
      entry[field] += unquote(line);
    } else if (line.trim() === "" || line.startsWith("#")) {
      field = null;
    }
  }
  end();
  return entries;
}

// The languages of po/, each { code, file }: the file's name without ".po".
function catalogues() {
  return fs.readdirSync(poDir).filter((f) => f.endsWith(".po")).sort()
    .map((f) => ({ code: f.slice(0, -3), file: path.join(poDir, f) }));
}

// The words of a language by place: its catalogue's translations, the English where it has none
// ("en", the program's own, has no catalogue: its words are the template's English).
function wordsOf(code) {
  const file = code === "en" ? path.join(poDir, "brownian.pot") : path.join(poDir, `${code}.po`);
  const words = {};
  for (const e of readPo(fs.readFileSync(file, "utf8"))) {
    if (e.context) words[e.context] = code === "en" || e.str === "" ? e.id : e.str;
  }
  return words;
}

module.exports = { readPo, catalogues, wordsOf, poDir };
