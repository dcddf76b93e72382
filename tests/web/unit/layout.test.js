// SPDX-License-Identifier: MIT
// The page's layout (web/layout.js): the stage's height, and the stage and the picture's
// canvases on whole device pixels however the page falls on the screen.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const layout = require("../../../web/layout.js");

const ratios = [1, 1.25, 1.5, 2, 2.625, 3];
const offsets = [0, 10.3, 46.4, 99.999, 0.2, -12.7, -0.4];
const near = (a, b) => Math.abs(a - b) < 1e-6;

test("each canvas corner on the device pixel the program chose, however the stage falls", () => {
  for (const ratio of ratios) {
    for (const left of offsets) {
      for (const top of offsets) {
        const [x, y, w, h] = [13, 7, 887, 665];
        const box = layout.canvasBox(x, y, w, h, left, top, ratio);
        const what = `ratio ${ratio}, stage at (${left}, ${top})`;
        assert.ok(near((left + box.left) * ratio, Math.floor(left * ratio) + x), what);
        assert.ok(near((top + box.top) * ratio, Math.floor(top * ratio) + y), what);
        assert.ok(near(box.width * ratio, w) && near(box.height * ratio, h), what);
      }
    }
  }
});

test("the stage begins on a whole device pixel, padded by less than one", () => {
  for (const ratio of ratios) {
    for (const top of offsets) {
      const pad = layout.padToWhole(top, ratio);
      const at = (top + pad) * ratio;
      assert.ok(near(at, Math.round(at)), `ratio ${ratio}, top ${top}: ${at}`);
      assert.ok(pad >= 0 && pad * ratio < 1, `ratio ${ratio}, top ${top}: pad ${pad}`);
    }
  }
});

test("the stage's height: down to the rows under it, never taller than the picture", () => {
  const table = [
    // a laptop: the room down to the foot of the window above the rows under the stage
    [{ windowW: 1000, windowH: 800, stageTop: 50, stageW: 1000, below: 40 }, 710],
    // a wide monitor: the picture's height at the stage's width is less
    [{ windowW: 1000, windowH: 1400, stageTop: 50, stageW: 960, below: 40 }, 720],
    // a phone held upright: no taller than the picture at its width
    [{ windowW: 390, windowH: 844, stageTop: 46, stageW: 390, below: 120 }, 293],
    // a phone held sideways: the window's height
    [{ windowW: 844, windowH: 390, stageTop: 46, stageW: 844, below: 120 }, 390],
    // little room left: 240 at least
    [{ windowW: 1000, windowH: 600, stageTop: 300, stageW: 1000, below: 100 }, 240],
  ];
  for (const [size, height] of table)
    assert.equal(layout.stageHeight(size), height, JSON.stringify(size));
});
