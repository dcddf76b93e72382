// SPDX-License-Identifier: MIT
// The pace and the CPU: 70 frames a second, a hidden page held, the CPU while the menu waits and
// while 30 molecules move.
"use strict";
const { pageTests, check, skip, figure, engine, newPage, open, typeAtRead, sleep, cpuShare,
  presentsIn2s } = require("./harness");

async function hiddenPage(t, browser) {
  const page = await newPage(browser);
  await open(page, "?seed=7&keys=" + encodeURIComponent("right right enter"));
  await page.waitForFunction(() => document.body.dataset.keys === "done", { timeout: 20000 });
  await sleep(300);
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(300);
  const hidden = await page.evaluate(() => ({ frames: Module.frames, hidden: document.hidden }));
  await sleep(1500);
  const still = await page.evaluate(() => ({ frames: Module.frames, held: Module.held === true }));
  await page.bringToFront();
  await other.close();
  await sleep(1000);
  const shown = await page.evaluate(() => ({ frames: Module.frames, held: Module.held === true }));
  const after = shown.frames - still.frames;
  await check(t, "a hidden page: its frame count stops, the program held; shown again, it goes on at its " +
    "pace, no frames made up", hidden.hidden && still.frames === hidden.frames && still.held &&
    !shown.held && after > 35 && after <= 85, JSON.stringify({ hidden, still, shown }));
  await page.close();
}

async function paceAndIdle(t, browser) {
  const page = await newPage(browser);
  await open(page, "?seed=7");
  figure(`the time from opening the page to the first menu: ${
    (await page.evaluate(() => Module.firstWaitMs)).toFixed(0)} ms`);
  await sleep(500);
  // The page's main thread (where the program runs) by the page's own metrics, and its renderer
  // process, all its threads, by /proc.
  if (engine === "firefox") {
    await skip(t, "the menu waits with no CPU", "page.metrics and the renderer processes are Chromium's " +
      "(the DevTools protocol)");
  } else {
  const before = (await page.metrics()).TaskDuration;
  const waiting = await cpuShare(browser, 3000);
  const main = ((await page.metrics()).TaskDuration - before) / 3;
  const shares = `main thread ${(100 * main).toFixed(2)} %, renderer ` +
    `${(100 * waiting.renderer).toFixed(1)} %, all of Chromium ${(100 * waiting.all).toFixed(1)} %`;
  await check(t, "the menu waits with no CPU: the page's main thread under 1 % of a core, its renderer " +
    "under 5 %", main < 0.01 && waiting.renderer < 0.05, shares);
  figure(`CPU while the menu waits: ${shares} of a core`);
  }
  await typeAtRead(page, "ArrowRight");
  await typeAtRead(page, "ArrowRight");
  await page.keyboard.press("Enter");
  await sleep(500);
  const frames = await presentsIn2s(page);
  await check(t, "70 frames a second: 140 within a tenth in 2 s of the animation",
    Math.abs(frames - 140) <= 14, frames.toFixed(1));
  const running = engine === "firefox" ? null : await cpuShare(browser, 2000);
  figure(`the animation at 70 frames a second (30 molecules): ${frames.toFixed(1)} frames in 2 s` +
    (running ? `, renderer ${(100 * running.renderer).toFixed(1)} % of a core` : ""));
  await page.close();

  const slow = await newPage(browser);
  await open(slow, "?seed=7&fps=35&keys=" + encodeURIComponent("right right enter"));
  await sleep(500);
  const half = await presentsIn2s(slow);
  await check(t, "?fps=35: 70 within a tenth in 2 s", Math.abs(half - 70) <= 7, half.toFixed(1));
  await slow.close();
}

pageTests("the pace and the CPU", [
  ["a hidden page", hiddenPage],
  ["the pace and the CPU", paceAndIdle],
]);
