// SPDX-License-Identifier: MIT
// The page's words (web/words.js): the program's lines read, a text's keys and names found, the
// places a text names filled in.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const words = require("../../../web/words.js");

test("the program's lines: a tab parts the place from its text, which may hold tabs", () => {
  assert.deepEqual(words.table("page.title\tBraunovo kretanje\nmenu.exit\t  Kraj\n\nbroken\n" +
    "page.x\ta\tb\n"), { "page.title": "Braunovo kretanje", "menu.exit": "  Kraj", "page.x": "a\tb" });
  assert.deepEqual(words.table(""), {});
});

test("a text's pieces: [keys] and `names` apart from the plain text, markup left as text", () => {
  const cases = [
    ["Press [Enter].", [["text", "Press "], ["kbd", "Enter"], ["text", "."]]],
    ["[Alt]+[Enter]", [["kbd", "Alt"], ["text", "+"], ["kbd", "Enter"]]],
    ["the file `brownian.po` here", [["text", "the file "], ["code", "brownian.po"],
      ["text", " here"]]],
    ["<b>x</b> & y", [["text", "<b>x</b> & y"]]],
    ["a [ with no end", [["text", "a [ with no end"]]],
    ["", []],
  ];
  for (const [text, expected] of cases)
    assert.deepEqual(words.pieces(text).map((p) => [p.kind, p.text]), expected, text);
});

test("a text's {places}: the screens' words as a sentence names them, the values, the rest as written", () => {
  words.use("sr", "menu.simulation\t       Simulacija\ndialog.back\tPovratak u meni:\n",
    "sr\tSrpski\nde\tDeutsch\n", { querySelectorAll: () => [] });
  assert.equal(words.fill("„{simulation}“, {back}, {languages}, {file}, {nothing}",
    { file: "de.po" }), "„Simulacija“, Povratak u meni, sr, de, de.po, {nothing}");
  assert.deepEqual(words.languages(), [{ code: "sr", name: "Srpski" }, { code: "de", name: "Deutsch" }]);
  assert.equal(words.word("page.none"), "");
});
