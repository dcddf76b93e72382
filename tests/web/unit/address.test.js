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

test("the program's arguments: every parameter in order, then the browser's languages", () => {
  const args = (q, languages) => address.programArguments(new URLSearchParams(q), languages);
  assert.deepEqual(args("seed=7&keys=right%20enter", ["de-AT", "de", "en"]),
    ["seed", "7", "keys", "right enter", "browser-languages", "de-AT,de,en"]);
  assert.deepEqual(args("lang=en&seed=7", []),
    ["lang", "en", "seed", "7", "browser-languages", ""]);
  assert.deepEqual(args("", undefined), ["browser-languages", ""]);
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
