// SPDX-License-Identifier: MIT
// The picture drawn by WebGL2 and by the processor, the same bytes.
"use strict";
const fs = require("fs");
const path = require("path");
const { pageTests, check, skip, differences, canvasRgb, viewPixels, viewDifferences, newPage,
  open, heldBy, hundred } = require("./harness");

// At sizes that are no whole number of 640 x 480 (blended columns and rows; narrower than the
// page, every column a blend), the animation's picture held by Pause, drawn by WebGL2 in one page
// and by the processor (?draw=canvas) in another: byte for byte the same. Then WebGL lost: the
// processor draws the picture from then on, at once, the same bytes.
async function drawnByWebgl(t, browser) {
  const query = "?seed=7&keys=" + encodeURIComponent([...hundred, "wait 30", "pause"].join(" "));
  const sizes = [
    { width: 1366, height: 768 },
    { width: 1920, height: 1080 },
    // A phone's (isMobile and hasTouch would load the page again).
    { width: 390, height: 844, deviceScaleFactor: 3 },
    { width: 420, height: 600 },
  ];
  // Each page in front while it runs: a hidden page holds the program.
  const gpu = await newPage(browser);
  await heldBy(gpu, query + "&draw=webgl");
  const cpu = await newPage(browser);
  await heldBy(cpu, query + "&draw=canvas");
  const by = await gpu.evaluate(() => Module.viewDrawnBy);
  await check(t, "?draw=canvas: the processor draws the view",
    await cpu.evaluate(() => Module.viewDrawnBy) === "canvas");
  // With no ?draw, WebGL2 draws it where the browser has it on a graphics card.
  const plain = await newPage(browser);
  await open(plain, "?seed=7");
  const chosen = await plain.evaluate(() => {
    const gl = document.createElement("canvas").getContext("webgl2");
    const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    return { by: Module.viewDrawnBy, gl: !gl ? "none" : info ?
      gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : "unnamed" };
  });
  const card = chosen.gl !== "none" && !/SwiftShader|llvmpipe/i.test(chosen.gl);
  await check(t, "no ?draw: WebGL2 on a graphics card draws the view, else the processor",
    chosen.by === (card ? "webgl" : "canvas"), JSON.stringify(chosen));
  await plain.close();
  if (by !== "webgl") {
    await skip(t, "the view drawn by WebGL2 as by the processor", `no WebGL2 in this browser (${by})`);
  } else {
    for (const viewport of sizes) {
      for (const p of [gpu, cpu]) {
        await p.bringToFront();
        await p.setViewport(viewport);
        await p.evaluate(() => Module.layout());
      }
      const a = await viewPixels(gpu), b = await viewPixels(cpu);
      const what = `${viewport.width} x ${viewport.height}` +
        (viewport.deviceScaleFactor ? ` at ${viewport.deviceScaleFactor} device pixels` : "");
      const diff = differences(await canvasRgb(gpu), await canvasRgb(cpu)) ||
        viewDifferences(a, b);
      await check(t, `${what}: the view (${a.w} x ${a.h}) drawn by WebGL2 byte for byte as by the ` +
        `processor`, a.by === "webgl" && b.by === "canvas" && a.w % 640 !== 0 && diff === "",
        `${a.by}, ${diff}`);
    }
    await gpu.bringToFront();
    await gpu.evaluate(() => Module.viewGl.gl.getExtension("WEBGL_lose_context").loseContext());
    await gpu.waitForFunction(() => Module.viewDrawnBy === "canvas", { timeout: 5000 });
    const a = await viewPixels(gpu), b = await viewPixels(cpu);
    const diff = viewDifferences(a, b);
    await check(t, "WebGL lost: the processor draws the held picture at once, the same bytes",
      diff === "", diff);
  }
  await gpu.close();
  await cpu.close();
}

// The view drawn by the processor as the page's rows change, frame after frame (only the rows
// that changed made again and put), against the same picture drawn whole once the view's size
// has changed and come back: the same bytes.
async function rowsAsWhole(t, browser) {
  const page = await newPage(browser);
  await heldBy(page, "?seed=7&draw=canvas&keys=" +
    encodeURIComponent([...hundred, "wait 30", "d", "wait 20", "pause"].join(" ")));
  const rows = await viewPixels(page);
  await page.evaluate(() => {
    Module.placeView(641, 481);
    Module.layout();
  });
  const whole = await viewPixels(page);
  const diff = viewDifferences(rows, whole);
  await check(t, `the view (${rows.w} x ${rows.h}) drawn by the processor row by row as they ` +
    "changed, byte for byte as drawn whole", rows.by === "canvas" && rows.w % 640 !== 0 &&
    diff === "", rows.by === "canvas" ? diff : `drawn by ${rows.by}`);
  await page.close();
}

// The spreading blend's table of cases (tests/blend_cases.json), which every drawing of the
// picture passes, through WebGL2's shader: each case's two colours side by side on the page, a
// view one pixel wide a case, drawn and read back, between two columns and between two rows.
async function blendCases(t, browser) {
  const table = JSON.parse(fs.readFileSync(path.join(__dirname, "../../blend_cases.json"), "utf8"))
    .cases;
  const page = await newPage(browser);
  await open(page, "?seed=7&draw=webgl");
  const by = await page.evaluate(() => Module.viewDrawnBy);
  if (by !== "webgl") {
    await skip(t, "the spreading blend's cases through WebGL2", `no WebGL2 in this browser (${by})`);
    await page.close();
    return;
  }
  const seen = await page.evaluate((cases) => {
    const out = [];
    for (const across of [true, false]) {
      // Eight cases a drawing, each with two colours of the 16.
      for (let from = 0; from < cases.length; from += 8) {
        const group = cases.slice(from, from + 8), n = group.length;
        const canvas = document.createElement("canvas");
        canvas.width = across ? n : 1;
        canvas.height = across ? 1 : n;
        const g = pageWebgl.start(canvas, true, () => {});
        const indices = new Uint8Array(640 * 350), colours = new Uint8Array(64);
        const taps = new Uint16Array(4 * n), alone = new Uint16Array(4);
        group.forEach((c, i) => {
          colours.set([...c.a, 255, ...c.b, 255], 8 * i);
          indices[across ? 2 * i : 2 * i * 640] = 2 * i;
          indices[across ? 2 * i + 1 : (2 * i + 1) * 640] = 2 * i + 1;
          taps.set([2 * i, 2 * i + 1, c.next], 4 * i);
        });
        const tabled = across ? g.tables(taps, n, alone, 1) : g.tables(alone, 1, taps, n);
        g.draw(indices, colours);
        const px = g.pixels(canvas.width, canvas.height);
        group.forEach((c, i) => out.push({ case: c.case, across, tabled,
          blended: [px[4 * i], px[4 * i + 1], px[4 * i + 2]], wanted: c.blended }));
        const lose = g.gl.getExtension("WEBGL_lose_context");
        if (lose) lose.loseContext();
      }
    }
    return out;
  }, table);
  for (const c of seen) {
    await check(t, `WebGL2's blend between two ${c.across ? "columns" : "rows"}: ${c.case}`,
      c.tabled && c.blended.join() === c.wanted.join(),
      `${c.blended.join(", ")}, wanted ${c.wanted.join(", ")}`);
  }
  await page.close();
}

pageTests("drawn by WebGL2", [
  ["drawn row by row", rowsAsWhole],
  ["drawn by WebGL2", drawnByWebgl],
  ["the spreading blend's cases", blendCases],
]);
