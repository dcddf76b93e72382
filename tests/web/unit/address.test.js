// SPDX-License-Identifier: MIT
// The page's run (web/address.js): its parameters, its language, the program's arguments, and
// the link and saved page that repeat a run.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const address = require("../../../web/address.js");

test("the run's parameters: the address's, else those a saved page carries", () => {
  assert.equal(address.runParameters("?seed=7", "seed=9&keys=right").toString(), "seed=7");
  assert.equal(address.runParameters("", "seed=9&keys=right").toString(), "seed=9&keys=right");
  assert.equal(address.runParameters("", null).toString(), "");
});

test("the page's language: ?lang= where it names one, else the browser's first", () => {
  const table = [
    [null, "de-DE", "en"], [null, "en-US", "en"], [null, "sr-Latn-RS", "sr"],
    [null, "sr-Cyrl-RS", "sr"], [null, "sr", "sr"], [null, "SR", "sr"], [null, "srn", "en"],
    [null, "", "en"], ["en", "sr-Latn-RS", "en"], ["sr", "de-DE", "sr"], ["de", "sr", "sr"],
  ];
  for (const [asked, first, lang] of table)
    assert.equal(address.language(asked, first), lang, `${asked}, ${first}`);
});

test("the program's arguments: every parameter in order, the language where none is named", () => {
  const args = (q, lang) => address.programArguments(new URLSearchParams(q), lang);
  assert.deepEqual(args("seed=7&keys=right%20enter", "sr"),
    ["seed", "7", "keys", "right enter", "lang", "sr"]);
  assert.deepEqual(args("lang=en&seed=7", "en"), ["lang", "en", "seed", "7"]);
});

test("a run's link: its seed, pace, language and keys, the script's comments left out", () => {
  const script = "# brownian: the keys of a run; brownian --keys FILE repeats it\nseed 4711\n" +
    "right\nenter\nwait 12\nd\n";
  const q = address.runQuery(script, new URLSearchParams("fps=35&seed=1"), "en");
  assert.equal(q, "seed=4711&fps=35&lang=en&keys=right+enter+wait+12+d");
  const unseeded = address.runQuery("right enter", new URLSearchParams(""), "sr");
  assert.equal(unseeded, "lang=sr&keys=right+enter");
});

test("a saved page's run as an attribute reads back as it was", () => {
  const unescape = (s) => s.replace(/&lt;/g, "<").replace(/&quot;/g, "\"").replace(/&amp;/g, "&");
  for (const text of ["seed=7&keys=right", 'a"b<c', "a&quot;b", "&amp;lt;"]) {
    const value = address.attribute(text);
    assert.ok(!/["<]/.test(value), value);
    assert.equal(unescape(value), text);
  }
});
