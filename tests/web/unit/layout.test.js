// SPDX-License-Identifier: MIT
// The page's layout (web/layout.js): the keys on screen beside the picture or under it, the
// stage's height, and the stage and the picture's canvases on whole device pixels however the
// page falls on the screen.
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
    // a phone held sideways: down to the window's foot, the rows under it below the fold
    [{ windowW: 844, windowH: 390, stageTop: 46, stageW: 844, below: 120 }, 344],
    // ... with the keys beside it: the picture at the stage's width is less
    [{ windowW: 844, windowH: 390, stageTop: 30, stageW: 400, below: 0 }, 300],
    // little room left: 240 at least
    [{ windowW: 1000, windowH: 600, stageTop: 300, stageW: 1000, below: 100 }, 240],
  ];
  for (const [size, height] of table)
    assert.equal(layout.stageHeight(size), height, JSON.stringify(size));
});

test("the keys on screen beside the picture on a wide window too low for both one above the other", () => {
  const keys = { under: 104, beside: 244 };
  const table = [
    // [window, its stage's top, full screen, beside]
    [[844, 390], 30, false, true], // a phone held sideways
    [[390, 844], 46, false, false], // upright
    [[1180, 820], 46, false, true], // a tablet held sideways: a larger picture beside
    [[820, 1180], 46, false, false],
    // a laptop or a whiteboard: beside, the picture is larger
    [[1366, 768], 46, false, true], [[1920, 1080], 46, false, true],
    // a window nearly square: under
    [[1000, 900], 46, false, false],
    // full screen: beside on a screen wider than high, under on a taller one
    [[1920, 1080], 0, true, true], [[844, 390], 0, true, true], [[1180, 820], 0, true, true],
    [[390, 844], 0, true, false], [[820, 1180], 0, true, false],
  ];
  for (const [[windowW, windowH], stageTop, full, beside] of table) {
    assert.equal(layout.keysBeside({ windowW, windowH, stageTop, full, ...keys }), beside,
      `${windowW} x ${windowH}${full ? ", full screen" : ""}`);
  }
});
