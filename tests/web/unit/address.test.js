// SPDX-License-Identifier: MIT
// The page's run (web/address.js): its parameters, its language, the program's arguments, and
// the link and saved page that repeat a run.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const address = require("../../../web/address.js");

test("the run's parameters: the address's; a saved page's run whatever else the address has", () => {
  const table = [
    // [address, the run a saved page carries, the run's parameters]
    ["?seed=7", null, "seed=7"],
    ["", null, ""],
    ["?fbclid=IwAR3x", null, "fbclid=IwAR3x"],
    // a saved page: its run, and the address's parts it does not name
    ["", "seed=9&keys=right", "seed=9&keys=right"],
    ["?seed=7", "seed=9&keys=right", "seed=9&keys=right"],
    ["?fbclid=IwAR3x&utm_source=classroom", "seed=9&keys=right",
      "seed=9&keys=right&fbclid=IwAR3x&utm_source=classroom"],
    ["?draw=canvas&lang=en", "seed=9&lang=sr&keys=right", "seed=9&lang=sr&keys=right&draw=canvas"],
    // an address with keys of its own is a run of its own
    ["?keys=left&seed=3", "seed=9&keys=right", "keys=left&seed=3"],
    ["?keys=", "seed=9&keys=right", "keys="],
  ];
  for (const [search, carried, run] of table)
    assert.equal(address.runParameters(search, carried).toString(), run, `${search}, ${carried}`);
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
