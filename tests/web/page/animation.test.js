// SPDX-License-Identifier: MIT
// The animation at 100 molecules: seed 7 as fast as it goes, the frames the page shows exactly as
// the native program does, and the time of a frame; the CPU it takes at 70 frames a second, and
// with the CPU throttled four times (a slow school laptop), the view drawn by WebGL2 and by the
// processor.
"use strict";
const cp = require("child_process");
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const { pageTests, check, figure, newPage, open, sleep, cpuShare, presentsIn2s, pageFrames,
  hundred, readPng, nativePath, workDir } = require("./harness");

// The frames of seed 7 (100 molecules, the panel on) that the page shows exactly as the native
// program does: every one of the first 2000, then every 100th up to 20 000 (page_test.js's
// --frames sets how far; 100 000 measured so). The C library's atan, sin and cos might part from
// the native ones in the last bit after the first collisions; on these frames they never do.
const denseFrames = 2000;
const sparseEvery = 100;
const checkedFrames = Number(process.env.BROWNIAN_WEB_FRAMES || 20000);

// The SHA-1 of a picture's RGB bytes as the page hashes its canvas's RGBA bytes.
function sha1(rgb) {
  const rgba = Buffer.alloc((rgb.length / 3) * 4, 255);
  for (let i = 0, o = 0; i < rgb.length; i += 3, o += 4) {
    rgba[o] = rgb[i];
    rgba[o + 1] = rgb[i + 1];
    rgba[o + 2] = rgb[i + 2];
  }
  return crypto.createHash("sha1").update(rgba).digest("hex");
}

async function frameByFrame(t, browser) {
  const count = checkedFrames;
  const checked = [];
  for (let f = 1; f <= count; ++f) if (f <= denseFrames || f % sparseEvery === 0) checked.push(f);

  // The native run's shots of the same frames, taken while the page runs: after a shot at frame
  // p the next at q waits q - p frames; the first, at frame 1, none after the Enter that starts
  // the animation.
  const words = [...hundred];
  let last = 0;
  for (const f of checked) {
    const wait = last === 0 ? f - 1 : f - last;
    if (wait > 0) words.push(`wait ${wait}`);
    words.push(`shot ${path.join(workDir, `seed7-${f}.png`)}`);
    last = f;
  }
  const keys = path.join(workDir, "seed7.keys");
  fs.writeFileSync(keys, words.join("\n") + "\n");
  const native = new Promise((resolve, reject) => {
    cp.execFile(nativePath, ["--headless", "--seed", "7", "--keys", keys],
      (error) => (error ? reject(error) : resolve()));
  });

  const seen = await pageFrames(browser, count, denseFrames, sparseEvery);
  // The page's one animation run: its counter is the frame of the run. What frame f shows is the
  // last picture put on the canvas up to it: a picture that does not change is not put again (the
  // first frame is drawn on the page not shown, and the menu's picture stays).
  const pageHash = new Map();
  let at = -1;
  for (const f of checked) {
    while (at + 1 < seen.frames.length && seen.frames[at + 1][0] <= f) ++at;
    pageHash.set(f, at >= 0 ? seen.frames[at][1] : null);
  }
  await native;
  let parts = 0;
  for (const f of checked) {
    const shot = path.join(workDir, `seed7-${f}.png`);
    const same = sha1(readPng(fs.readFileSync(shot)).rgb) === pageHash.get(f);
    if (!same) {
      parts = f;
      break;
    }
  }
  for (const f of checked) fs.rmSync(path.join(workDir, `seed7-${f}.png`), { force: true });
  const which = `every frame up to ${denseFrames}, then every ${sparseEvery}th up to ${count}`;
  figure(`seed 7 at 100 molecules, ${which}: ` + (parts ? `the page parts from the native ` +
    `program at frame ${parts}` : `all pixel for pixel the native program's`));
  await check(t, `seed 7 at 100 molecules: ${which}, pixel for pixel the native run's`, parts === 0,
    parts ? `frame ${parts} parts` : "");
}

async function frameTime(t, browser) {
  const count = 2000;
  for (const draw of ["&draw=webgl", "&draw=canvas"]) {
    const seen = await pageFrames(browser, count, 0, 0, draw);
    const by = seen.by === "webgl" ? "WebGL2" : "the processor";
    // The animation's frames (the menu's count 0), from the 100th on, the page's caches warm.
    const times = seen.frames.filter((t) => t[0] >= 100);
    const a = times[0], b = times[times.length - 1];
    const ms = (b[2] - a[2]) / (b[0] - a[0]);
    figure(`one animation frame at 100 molecules in the page (physics, drawing, conversion, ` +
      `canvas), the view drawn by ${by}, as fast as it goes: ${ms.toFixed(3)} ms, of which ` +
      `putImageData ${(seen.putMs / seen.puts).toFixed(3)} ms`);
  }
}

async function throttled(t, browser) {
  for (const draw of ["&draw=webgl", "&draw=canvas"]) {
    const page = await newPage(browser);
    await open(page, "?seed=7" + draw + "&keys=" + encodeURIComponent(hundred.join(" ")));
    await page.waitForFunction(() => document.body.dataset.keys === "done", { timeout: 20000 });
    await sleep(500);
    const by = await page.evaluate(() => Module.viewDrawnBy);
    const before = (await page.metrics()).TaskDuration;
    const running = await cpuShare(browser, 3000);
    const main = ((await page.metrics()).TaskDuration - before) / 3;
    figure(`the animation at 100 molecules, 70 frames a second, the view drawn by ${by}: the ` +
      `page's main thread ${(100 * main).toFixed(1)} %, renderer ` +
      `${(100 * running.renderer).toFixed(1)} %, GPU process ${(100 * running.gpu).toFixed(1)} %, ` +
      `all of Chromium ` +
      `${(100 * running.all).toFixed(1)} % of a core (1000 x 800)`);
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await sleep(500);
    const frames = await presentsIn2s(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    figure(`the animation at 100 molecules, the CPU throttled four times, the view drawn by ` +
      `${by}: ${frames.toFixed(1)} frames presented in 2 s (1000 x 800)`);
    await page.close();
  }
}

pageTests("the animation at 100 molecules", [
  ["seed 7 frame by frame", frameByFrame],
  ["the time of a frame", frameTime],
  ["a throttled CPU", throttled, { firefox: "Emulation.setCPUThrottlingRate is the DevTools " +
    "protocol's" }],
]);
