// SPDX-License-Identifier: MIT
// The picture in the page: at 4:3, as large as the stage allows, on whole pixels, full screen (with
// the keys on screen, tapped); sharp at any size, measured from a screenshot; at the exact sizes,
// the page enlarged with hard pixels.
"use strict";
const { pageTests, check, skip, figure, nativeShot, newPage, open, canvasRgb, viewPixels, sleep,
  readPng, engine } = require("./harness");
const { keyboardSession } = require("./walk");

async function layout(t, browser) {
  const page = await newPage(browser);
  await open(page, "?seed=7");
  const box = () => page.evaluate(() => {
    const c = document.getElementById("view").getBoundingClientRect();
    const o = document.getElementById("screen").getBoundingClientRect();
    const s = document.getElementById("stage").getBoundingClientRect();
    return { c: [c.x, c.y, c.width, c.height], s: [s.x, s.y, s.width, s.height],
      o: [o.x, o.y, o.width, o.height], full: document.fullscreenElement !== null,
      element: document.fullscreenElement && document.fullscreenElement.id,
      window: [window.innerWidth, window.innerHeight] };
  });
  // As large as the stage allows at 4:3, in its middle, on whole pixels, the page's own canvas
  // over it.
  const fits = (b) => {
    const [cx, cy, cw, ch] = b.c, [sx, sy, sw, sh] = b.s;
    return Math.abs(cw * 3 / 4 - ch) <= 1 && (Math.abs(cw - sw) <= 1 || Math.abs(ch - sh) <= 1) &&
      cw <= sw + 0.5 && ch <= sh + 0.5 && Math.abs(cx - sx - (sw - cw) / 2) <= 1 &&
      Math.abs(cy - sy - (sh - ch) / 2) <= 1 && b.c.every(Number.isInteger) &&
      b.s.slice(0, 2).every(Number.isInteger) &&
      b.o.every((v, i) => v === b.c[i]);
  };
  const shown = await box();
  await check(t, "the picture at 4:3, as large as the page allows, centred, on whole pixels", fits(shown),
    JSON.stringify(shown));
  const altEnter = async () => {
    await page.keyboard.down("Alt");
    await page.keyboard.press("Enter");
    await page.keyboard.up("Alt");
    await sleep(300);
  };
  await altEnter();
  const full = await box();
  await check(t, "Alt+Enter: full screen, the picture as large as the screen allows",
    full.full && full.element === "player" && fits(full) && full.s[2] === full.window[0] &&
    full.s[3] === full.window[1], JSON.stringify(full));
  await altEnter();
  await check(t, "Alt+Enter again: back in the page", !(await box()).full);
  await page.click("#full");
  await sleep(300);
  await check(t, "the full-screen button", (await box()).full);
  await page.close();
}

// The runs of one row of pixels (RGB bytes, `stride` bytes apart): [colour, length], in order.
function runs(bytes, start, count, stride) {
  const out = [];
  for (let n = 0; n < count; ++n) {
    const i = start + n * stride;
    const c = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    if (out.length && out[out.length - 1][0] === c) ++out[out.length - 1][1];
    else out.push([c, 1]);
  }
  return out;
}

// A screen row against the page row it shows: each run of the page's pixels in order, each a run
// of screen pixels of its colour covering `whole` of them for every page pixel (plus the blends
// between pixels of the same colour), with at most one blended pixel between two runs. Null if
// the row does not show that page row (a blended row, another row).
function covers(screenRuns, pageRuns, whole) {
  let at = 0, blendMost = 0;
  const widths = [];
  for (let r = 0; r < pageRuns.length; ++r) {
    const [colour, n] = pageRuns[r];
    let blended = 0;
    while (at < screenRuns.length && screenRuns[at][0] !== colour) {
      blended += screenRuns[at][1];
      ++at;
    }
    if (at === screenRuns.length || (r > 0 && blended > 1) || (r === 0 && blended > 0)) return null;
    blendMost = Math.max(blendMost, blended);
    const length = screenRuns[at][1];
    if (length < n * whole || length > n * whole + n - 1) return null;
    if (n === 1) widths.push(length);
    ++at;
  }
  return at === screenRuns.length ? { blendMost, widths } : null;
}

// At a whole-number size the picture is the page enlarged with hard pixels alone, as the window
// shows it: each column repeated, each row the page row under its centre.
async function wholeSizes(t, browser) {
  const shot = nativeShot(7, ["right", "enter"]).rgb;
  for (const draw of ["canvas", "webgl"]) {
    const page = await newPage(browser);
    await open(page, `?seed=7&draw=${draw}&keys=` + encodeURIComponent("right enter"));
    await page.waitForFunction(() => document.body.dataset.keys === "done" && Module.waits >= 1,
      { timeout: 20000 });
    const by = await page.evaluate(() => Module.viewDrawnBy);
    if (by !== draw) {
      await skip(t, `the exact sizes drawn by ${draw}`, `no WebGL2 in this browser (${by})`);
      await page.close();
      continue;
    }
    for (const whole of [1, 2]) {
      const w = 640 * whole, h = 480 * whole;
      await page.evaluate((w, h) => Module.placeView(w, h), w, h);
      const got = (await viewPixels(page)).rgba;
      let differ = 0;
      for (let y = 0; y < h; ++y) {
        const row = Math.floor(((2 * y + 1) * 350) / (2 * h));
        for (let x = 0; x < w; ++x) {
          const i = 4 * (y * w + x), j = 3 * (row * 640 + Math.floor(x / whole));
          if (got[i] !== shot[j] || got[i + 1] !== shot[j + 1] || got[i + 2] !== shot[j + 2])
            ++differ;
        }
      }
      await check(t, `at ${w} x ${h} exactly, drawn by ${draw}: the page enlarged with hard pixels ` +
        `alone, nothing smoothed`, got.length === w * h * 4 && differ === 0,
        `${differ} pixels differ`);
    }
    await page.close();
  }
}

// The sharpness of the picture on a screenshot of `page` (the dialog on the screen): its box, and
// whether every text row of the page shows each page pixel as the same whole number of screen
// pixels with at most one blended between two, with the figures that say so.
async function measureSharpness(page) {
  await page.evaluate(() => document.getElementById("screen").blur());
  await sleep(200);
  // The picture's box on the screen (a page without the canvas `view` shows `screen` itself).
  const box = await page.evaluate(() => {
    const r = (document.getElementById("view") || document.getElementById("screen"))
      .getBoundingClientRect();
    return [r.x, r.y, r.width, r.height].map(Math.round);
  });
  const shot = readPng(Buffer.from(await page.screenshot({ type: "png" })));
  const pageRgb = await canvasRgb(page);
  const [bx, by, bw, bh] = box;
  const whole = Math.max(1, Math.min(Math.floor(bw / 640), Math.floor(bh / 480)));
  // The text rows of the dialog: page rows with one-pixel strokes (many short runs).
  let textRows = 0, shownRows = 0, blendMost = 0;
  const widths = new Set();
  for (let p = 0; p < 350; ++p) {
    const pageRuns = runs(pageRgb, p * 640 * 3, 640, 3);
    if (pageRuns.filter((r) => r[1] === 1).length < 20) continue;
    ++textRows;
    // The screen rows under it: those that show this row.
    const from = Math.floor(by + (p * bh) / 350) - 2, to = Math.ceil(by + ((p + 1) * bh) / 350) + 2;
    let shown = false;
    for (let y = Math.max(from, by); y < Math.min(to, by + bh); ++y) {
      const c = covers(runs(shot.rgb, (y * shot.width + bx) * 3, bw, 3), pageRuns, whole);
      if (!c) continue;
      shown = true;
      blendMost = Math.max(blendMost, c.blendMost);
      for (const w of c.widths) widths.add(w);
    }
    if (shown) ++shownRows;
  }
  const figures = `${bw} x ${bh} on the screen, ${(bw / 640).toFixed(4)} times 640 x 480, ` +
    `whole ${whole}: ${shownRows} of ${textRows} text rows shown with every page pixel ` +
    `${[...widths].join(" or ")} whole screen pixels, at most ${blendMost} blended between`;
  const sharp = textRows > 0 && shownRows === textRows && widths.size === 1 && widths.has(whole) &&
    blendMost <= 1;
  return { sharp, figures };
}

async function sharpness(t, browser) {
  for (const [width, height] of [[1366, 768], [1920, 1080]]) {
    const page = await newPage(browser, { viewport: { width, height }, languages: ["en-US"] });
    await open(page, "?seed=7&keys=" + encodeURIComponent("right enter"));
    await page.waitForFunction(() => document.body.dataset.keys === "done" && Module.waits >= 1,
      { timeout: 20000 });
    const { sharp, figures } = await measureSharpness(page);
    figure(`sharpness at ${width} x ${height}: ${figures}`);
    await check(t, `sharp at ${width} x ${height}: every page pixel of each text row the same number of ` +
      "whole screen pixels plus at most one blended", sharp, figures);
    await page.close();
  }
}

// Full screen on a touch screen holds the picture and the keys on screen: beside the picture on a
// screen wider than high, under it on a taller one, every key inside the full-screen element
// and the screen, the picture as large as the rest allows and as sharp.
async function touchFullScreen(t, browser) {
  for (const [width, height] of [[390, 844], [844, 390], [820, 1180], [1180, 820], [1920, 1080]]) {
    const page = await newPage(browser, { viewport: { width, height, isMobile: true, hasTouch: true },
      languages: ["en-US"] });
    await open(page, "?seed=7&keys=" + encodeURIComponent("right enter"));
    await page.waitForFunction(() => document.body.dataset.keys === "done" && Module.waits >= 1,
      { timeout: 20000 });
    if (engine === "firefox") await page.click("#show-keys"); // no touch screen to show them for
    await page.click("#full");
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
    await sleep(400);
    const seen = await page.evaluate(() => {
      const f = document.fullscreenElement, fr = f.getBoundingClientRect();
      const within = (r, o) => r.left >= o.left - 0.5 && r.top >= o.top - 0.5 &&
        r.right <= o.right + 0.5 && r.bottom <= o.bottom + 0.5;
      const screenBox = { left: 0, top: 0, right: window.innerWidth, bottom: window.innerHeight };
      const keys = [...document.querySelectorAll("#touch button")].map((b) => b.getBoundingClientRect());
      const c = document.getElementById("view").getBoundingClientRect();
      const s = document.getElementById("stage").getBoundingClientRect();
      const k = document.getElementById("touch").getBoundingClientRect();
      return { full: f.id, keys: keys.filter((r) => within(r, fr) && within(r, screenBox)).length,
        of: keys.length, shown: !document.getElementById("touch").hidden,
        beside: k.left >= s.right - 0.5, under: k.top >= s.bottom - 0.5,
        c: [c.x, c.y, c.width, c.height], s: [s.x, s.y, s.width, s.height],
        screen: [window.innerWidth, window.innerHeight] };
    });
    // The screen full screen fills: the emulated one, or (headless Firefox) its own 1024 x 768.
    const [fw, fh] = seen.screen;
    const [cx, cy, cw, ch] = seen.c, [sx, sy, sw, sh] = seen.s;
    const placed = Math.abs(cw * 3 / 4 - ch) <= 1 && (Math.abs(cw - sw) <= 1 || Math.abs(ch - sh) <= 1) &&
      Math.abs(cx - sx - (sw - cw) / 2) <= 1 && Math.abs(cy - sy - (sh - ch) / 2) <= 1 &&
      seen.c.every(Number.isInteger);
    await check(t, `full screen at ${width} x ${height} with touch (${fw} x ${fh}): the player, every ` +
      `key inside it and the screen, ${fw > fh ? "beside" : "under"} the picture, placed at 4:3 in ` +
      "the rest", seen.full === "player" && seen.shown && seen.keys === seen.of &&
      (fw > fh ? seen.beside : seen.under) && placed, JSON.stringify(seen));
    if (cw >= 640) {
      const { sharp, figures } = await measureSharpness(page);
      figure(`sharpness in full screen at ${fw} x ${fh} with the keys: ${figures}`);
      await check(t, `full screen at ${fw} x ${fh} with touch: sharp as the page`, sharp, figures);
    } else {
      await skip(t, `full screen at ${fw} x ${fh} with touch: sharp as the page`, `the picture, ` +
        `${cw} x ${ch}, is smaller than the page's 640 x 480: no whole pixels to measure`);
    }
    await page.close();
  }
  // Taps alone in full screen, screen by screen against the native program's.
  for (const size of [[390, 844], [844, 390]])
    await keyboardSession(t, browser, { tapping: true, size, fullscreen: true });
}

pageTests("the layout", [
  ["the layout", layout],
  ["sharpness", sharpness],
  ["full screen with the keys on screen", touchFullScreen],
  ["whole sizes", wholeSizes],
]);
