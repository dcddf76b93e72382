// SPDX-License-Identifier: MIT
// The high-contrast look (?look=contrast, the page's switch): every screen the native program's
// --look contrast shot, and every text's ink against what is under it at least 4.5:1, measured on
// the picture's pixels (the program's own look: below, as the same measure finds).
"use strict";
const { pageTests, check, differences, canvasRgb, nativeShot, newPage, open, typeAtRead,
  typeInAnimation, watchKeys, afterReload } = require("./harness");

// WCAG 2.1's contrast ratio of two colours, 0xRRGGBB.
function contrast(a, b) {
  const lum = (c) => [16, 8, 0].map((s) => {
    const v = ((c >> s) & 255) / 255;
    return v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
  }).reduce((sum, v, i) => sum + v * [0.2126, 0.7152, 0.0722][i], 0);
  const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}

// Where the screens draw texts: the menu strip, the about box, the settings dialog, the panel;
// in the animation the strip and the panel (the balls fly where the boxes stand).
const strip = [0, 330, 639, 349], panelArea = [10, 230, 220, 324];
const boxes = [strip, [175, 100, 490, 225], [100, 50, 300, 280], panelArea];

// The box of the entry field and "Los unos": black, its texts (digits, the cursor beside them)
// against the black.
const field = [231, 251, 289, 269]; // inside its outline
const inField = (x, y) => x >= field[0] && x <= field[2] && y >= field[1] && y <= field[3];

// The lowest contrast between two pixels side by side of other colours in the areas of the
// screen that hold texts: each text's ink against what it stands on (and the boxes' outlines,
// drawn in the texts' colours); in the field's box, each text against its black.
function lowestContrast(rgb, textAreas = boxes) {
  const at = (x, y) => (rgb[3 * (y * 640 + x)] << 16) | (rgb[3 * (y * 640 + x) + 1] << 8) |
    rgb[3 * (y * 640 + x) + 2];
  let lowest = 100;
  for (const [l, tp, r, b] of textAreas) {
    for (let y = tp; y <= b; ++y) {
      for (let x = l; x < r; ++x) {
        const p = at(x, y), q = at(x + 1, y);
        const field = inField(x, y) && inField(x + 1, y);
        const ground = field ? (p === 0) !== (q === 0) : p !== 0 && q !== 0;
        if (p !== q && ground) lowest = Math.min(lowest, contrast(p, q));
      }
    }
  }
  return lowest;
}

const steps = [
  [null, null, "the menu"], ["ArrowRight", "right", "the menu, Podesavanje"],
  ["Enter", "enter", "the settings dialog"], ["Enter", "enter", "the entry field"],
  ["1", "1", "the entry field: 1"], ["5", "5", "the entry field: 15"], ["0", "0", "150"],
  ["Enter", "enter", "Los unos"], ["Escape", "esc", "the dialog after Los unos"],
  ["Escape", "esc", "the menu after the dialog"], ["ArrowLeft", "left", "the menu, DESK"],
  ["Enter", "enter", "the about box"], ["Enter", "enter", "the menu after the about box"],
  ["ArrowRight", "right", "Podesavanje"], ["ArrowRight", "right", "Simulacija"],
];

async function highContrast(t, browser) {
  const page = await newPage(browser);
  await open(page, "?seed=7&look=contrast");
  await watchKeys(page);
  await check(t, "?look=contrast: the switch is on", await page.evaluate(() =>
    document.getElementById("contrast").checked));
  const words = [];
  let lowest = 100;
  for (const [key, word, what] of steps) {
    if (key) {
      await typeAtRead(page, key);
      words.push(word);
    }
    const rgb = await canvasRgb(page);
    const diff = differences(rgb, nativeShot(7, words, ["--look", "contrast"]).rgb);
    const c = lowestContrast(rgb);
    lowest = Math.min(lowest, c);
    await check(t, `high contrast: ${what}: the native --look contrast shot, its texts at least 4.5:1 ` +
      `(${c.toFixed(2)}:1)`, diff === "" && c >= 4.5, diff);
  }
  // The animation with its panel, held by Pause.
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => (Module.frames || 0) >= 3, { timeout: 10000 });
  await typeInAnimation(page, "Pause");
  await page.waitForFunction(() => document.title === "brownian - paused", { timeout: 10000 });
  const panel = lowestContrast(await canvasRgb(page), [strip, panelArea]);
  await check(t, `high contrast: the animation's panel at least 4.5:1 (${panel.toFixed(2)}:1)`, panel >= 4.5);
  // The program's own look, measured the same way: its blue texts on grey are below.
  await open(page, "?seed=7&keys=" + encodeURIComponent("right enter"));
  await page.waitForFunction(() => document.body.dataset.keys === "done" && Module.waits >= 1);
  const own = lowestContrast(await canvasRgb(page));
  await check(t, `the program's own look, measured the same way: ${own.toFixed(2)}:1 in the dialog`,
    own < 4.5 && !(await page.evaluate(() => document.getElementById("contrast").checked)));
  // The switch: the page again in the high-contrast look.
  await page.evaluate(() => { window.before = true; });
  await page.click("#contrast");
  await afterReload(page, () => !window.before && window.Module && Module.waits >= 1);
  const switched = await page.evaluate(() => ({ look: new URL(location.href).searchParams.get("look"),
    on: document.getElementById("contrast").checked }));
  await check(t, "the switch starts the run again in the high-contrast look", switched.look ===
    "contrast" && switched.on && differences(await canvasRgb(page), nativeShot(7, ["right", "enter"],
    ["--look", "contrast"]).rgb) === "", JSON.stringify(switched));
  await page.close();
}

pageTests("the high-contrast look", [["the high-contrast look", highContrast]]);
