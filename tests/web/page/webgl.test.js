// SPDX-License-Identifier: MIT
// The picture drawn by WebGL2 and by the processor, the same bytes.
"use strict";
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

pageTests("drawn by WebGL2", [
  ["drawn by WebGL2", drawnByWebgl],
]);
