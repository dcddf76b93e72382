// SPDX-License-Identifier: MIT
// The focus: the keys are the picture's while it has it, in the page and in a frame.
"use strict";
const fs = require("fs");
const path = require("path");
const { pageTests, check, differences, canvasRgb, nativeShot, newPage, open, watchKeys,
  typeAtRead, sleep, workDir, pageUrl } = require("./harness");

async function focus(t, browser) {
  const page = await newPage(browser);
  await open(page, "?seed=7");
  await watchKeys(page);
  const atLoad = await page.evaluate(() => {
    const ring = getComputedStyle(document.getElementById("view"));
    return { focused: document.activeElement.id, ring: ring.outlineStyle,
      width: parseFloat(ring.outlineWidth) };
  });
  await check(t, "focus at load: the picture has it, with a ring", atLoad.focused === "screen" &&
    atLoad.ring === "solid" && atLoad.width >= 2, JSON.stringify(atLoad));
  const before = await canvasRgb(page);
  await page.keyboard.press("Tab");
  const away = await page.evaluate(() => document.activeElement.id);
  // Keys that would move the program's highlight or scroll, none that presses the button.
  for (const k of ["PageDown", "ArrowRight", "ArrowLeft", "End"]) await page.keyboard.press(k);
  await sleep(400);
  const after = await page.evaluate(() => ({ scrolled: window.scrollY, taken: taken.length,
    waiting: Module.keyQueue.size, ring: getComputedStyle(document.getElementById("view")).outlineStyle }));
  await check(t, "Tab: the focus moves to the full-screen button, the page scrolls, the program takes " +
    "no key", away === "full" && after.scrolled > 0 && after.taken === 0 && after.waiting === 0 &&
    after.ring === "none" && differences(before, await canvasRgb(page)) === "",
    JSON.stringify({ away, ...after }));
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.click("#screen");
  await typeAtRead(page, "ArrowRight");
  await check(t, "a click on the picture gives it the keys again",
    differences(await canvasRgb(page), nativeShot(7, ["right"]).rgb) === "");
  await page.close();

  // In a frame without the focus, a hint over the picture; a click on it gives it the keys.
  const frameFile = path.resolve(workDir, "framed.html");
  fs.writeFileSync(frameFile, `<!doctype html><html lang="en"><title>a course page</title>
<button id="other">elsewhere</button>
<iframe src="${pageUrl}?seed=7" width="800" height="600" title="brownian"></iframe>`);
  const outer = await newPage(browser);
  await outer.goto("file://" + frameFile);
  let frame = null;
  for (let n = 0; n < 100 && !frame; ++n, await sleep(50))
    frame = outer.frames().find((f) => f !== outer.mainFrame() && f.url().startsWith(pageUrl));
  await frame.waitForFunction(() => window.Module && Module.waits >= 1, { timeout: 20000 });
  await outer.click("#other");
  const hint = () => frame.evaluate(() => {
    const h = document.getElementById("hint");
    return { hidden: h.hidden, text: h.textContent };
  });
  const unfocused = await hint();
  await check(t, "in a frame without the focus: a hint over the picture says to click it",
    !unfocused.hidden && /^Kliknite na sliku/.test(unfocused.text), JSON.stringify(unfocused));
  const picture = await frame.$("#screen");
  await picture.click();
  await sleep(200);
  const clicked = await hint();
  const waits = await frame.evaluate(() => Module.waits);
  await outer.keyboard.press("ArrowRight");
  await frame.waitForFunction((w) => Module.waits > w, { timeout: 10000 }, waits);
  const rgb = await canvasRgb(frame);
  await check(t, "in a frame: a click on the picture hides the hint and gives it the keys",
    clicked.hidden && differences(rgb, nativeShot(7, ["right"]).rgb) === "",
    JSON.stringify(clicked));
  await outer.close();
}

pageTests("the focus", [["the focus", focus]]);
