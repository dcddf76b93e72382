// SPDX-License-Identifier: MIT
// The pacing of the page's downloads (web/downloads.js): one at a time, a second apart at least,
// in the order asked, each file's URL let go ten seconds after its download began.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { pacer } = require("../../../web/downloads.js");

// A clock and timers that run only when told to.
function clock() {
  let now = 0;
  const timers = [];
  return {
    now: () => now,
    later(fn, ms) {
      timers.push({ at: now + ms, fn });
      return timers.length;
    },
    // Runs every timer due up to `to`, in time order, then sets the clock there.
    until(to) {
      for (;;) {
        timers.sort((a, b) => a.at - b.at);
        if (timers.length === 0 || timers[0].at > to) break;
        const t = timers.shift();
        now = t.at;
        t.fn();
      }
      now = to;
    },
  };
}

test("downloads asked for at once go a second apart, in order; a later one at once", () => {
  const c = clock();
  const clicks = [], revokes = [];
  const send = pacer({ now: c.now, later: c.later,
    click: (url, name) => clicks.push([c.now(), url, name]),
    revoke: (url) => revokes.push([c.now(), url]) });
  send("blob:1", "a.png");
  send("blob:2", "b.png");
  send("blob:3", "run.keys");
  c.until(2500);
  send("blob:4", "c.png"); // within a second of the third: waits its turn
  c.until(9000);
  send("blob:5", "d.png"); // long after: at once
  c.until(30000);
  assert.deepEqual(clicks, [[0, "blob:1", "a.png"], [1000, "blob:2", "b.png"],
    [2000, "blob:3", "run.keys"], [3000, "blob:4", "c.png"], [9000, "blob:5", "d.png"]]);
  assert.deepEqual(revokes, [[10000, "blob:1"], [11000, "blob:2"], [12000, "blob:3"],
    [13000, "blob:4"], [19000, "blob:5"]]);
});
