// SPDX-License-Identifier: MIT
// The picture drawn by WebGL2 and by the processor, the same bytes.
"use strict";
const fs = require("fs");
const path = require("path");
const { pageTests, check, skip, differences, canvasRgb, viewPixels, viewDifferences, newPage,
  open, heldBy, typeAtRead, hundred } = require("./harness");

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

// The view drawn again from the page as it is, whole: its size changed and back.
async function drawnWhole(page) {
  await page.evaluate(() => {
    Module.placeView(641, 481);
    Module.layout();
  });
  return viewPixels(page);
}

// A box of the picture shown, left, top, right, bottom, set to colour 14, as a frame that changed
// only that box.
const paint = (box) => (page) => page.evaluate((b) => _brownian_show_change(...b, 14), box);

// What a frame changed, drawn alone, against the same picture drawn whole, by each drawer the
// browser has: each change of the table made and the view read back (it must show the change),
// then drawn whole and read again: the same bytes. Sizes with blended columns and rows, where a
// changed pixel reaches one pixel further. The animation first (its balls and the panel's
// digits, frame after frame until Pause), then the menu and boxes of the picture shown.
async function changedAsWhole(t, browser) {
  const changes = [
    ["the menu strip's highlight, moved", (page) => typeAtRead(page, "ArrowRight")],
    ["one pixel", paint([300, 200, 300, 200])],
    ["four pixels across a tile's corner", paint([15, 15, 16, 16])],
    ["the last pixel of the page", paint([639, 349, 639, 349])],
    ["a whole row", paint([0, 100, 639, 100])],
    ["a column down the page", paint([320, 0, 320, 349])],
    ["a full-screen size change", async (page) => {
      await page.setViewport({ width: 1920, height: 1080 });
      await page.evaluate(() => Module.layout());
    }],
    ["then a box across tiles at the new size", paint([100, 40, 180, 47])],
  ];
  for (const draw of ["canvas", "webgl"]) {
    const animation = await newPage(browser);
    await heldBy(animation, `?seed=7&draw=${draw}&keys=` +
      encodeURIComponent([...hundred, "wait 30", "d", "wait 20", "pause"].join(" ")));
    const by = await animation.evaluate(() => Module.viewDrawnBy);
    if (by !== draw) {
      await skip(t, `the view drawn by ${draw} as the frames changed it`, `no WebGL2 in this ` +
        `browser (${by})`);
      await animation.close();
      continue;
    }
    const frames = await viewPixels(animation);
    const diff = viewDifferences(frames, await drawnWhole(animation));
    await check(t, `${draw}: the view (${frames.w} x ${frames.h}) drawn as 50 frames of the ` +
      "animation changed it (its balls, the panel's digits), byte for byte as drawn whole",
      frames.w % 640 !== 0 && diff === "", diff);
    await animation.close();

    const page = await newPage(browser);
    await open(page, `?seed=7&draw=${draw}`);
    for (const [what, change] of changes) {
      const before = await viewPixels(page);
      await change(page);
      const drawn = await viewPixels(page);
      // The change shows: another size, or other pixels.
      const shown = before.w !== drawn.w || viewDifferences(before, drawn) !== "";
      const diff = viewDifferences(drawn, await drawnWhole(page));
      await check(t, `${draw}: ${what}, the view (${drawn.w} x ${drawn.h}) drawn by what changed ` +
        "byte for byte as drawn whole", drawn.by === draw && drawn.w % 640 !== 0 && shown &&
        diff === "", drawn.by !== draw ? `drawn by ${drawn.by}` : shown ? diff : "the change not shown");
    }
    await page.close();
  }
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
  ["drawn by what changed", changedAsWhole],
  ["drawn by WebGL2", drawnByWebgl],
  ["the spreading blend's cases", blendCases],
]);
