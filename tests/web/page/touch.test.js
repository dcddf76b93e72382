// SPDX-License-Identifier: MIT
// Touch: the walk tapped on the page's keys at a phone's size, the keys on screen at a phone's and
// a tablet's size, and with a mouse.
"use strict";
const { pageTests, check, skip, engine, differences, canvasRgb, nativeShot, newPage, open,
  sleep } = require("./harness");
const { keyboardSession } = require("./walk");

async function touch(t, browser) {
  await keyboardSession(t, browser, { tapping: true });
  const sizes = [
    [{ width: 844, height: 390, isMobile: true, hasTouch: true }, "a phone held sideways"],
    [{ width: 1024, height: 768, isMobile: true, hasTouch: true }, "a tablet"],
  ];
  for (const [viewport, what] of sizes) {
    const page = await newPage(browser, { viewport });
    await open(page, "?seed=7");
    const seen = await page.evaluate(() => ({ keys: !document.getElementById("touch").hidden,
      wide: document.documentElement.scrollWidth,
      picture: document.getElementById("view").getBoundingClientRect().height,
      rows: new Set([...document.querySelectorAll("#touch button")].map((b) => b.offsetTop)).size }));
    const high = viewport.height < 500 ? Math.abs(seen.picture - viewport.height) <= 1 : true;
    if (engine === "firefox") {
      await skip(t, `${what}: the keys on screen shown for a finger`,
        "its WebDriver BiDi emulates no touch screen: (pointer: coarse) stays false");
      seen.keys = true;
      seen.rows = 0;
    }
    await check(t, `${what} (${viewport.width} x ${viewport.height}): the keys on screen, ` +
      `${viewport.height < 500 ? "the picture as high as the screen, " : ""}no sideways scrolling`,
      seen.keys && seen.wide <= viewport.width && high && (viewport.width < 500 || seen.rows <= 2),
      JSON.stringify(seen));
    await page.close();
  }
  // With a mouse the keys hide, until the switch shows them (a whiteboard).
  const page = await newPage(browser);
  await open(page, "?seed=7");
  const hidden = await page.evaluate(() => document.getElementById("touch").hidden);
  await page.click("#show-keys");
  const shown = await page.evaluate(() => !document.getElementById("touch").hidden);
  await page.click("#screen");
  await page.click('#touch button[data-key="right"]');
  await page.waitForFunction(() => Module.keyQueue.size === 0 && Module.waits >= 2,
    { timeout: 10000 });
  await sleep(100);
  const focused = await page.evaluate(() => document.activeElement.id);
  await check(t, "with a mouse: the keys on screen hidden, the switch shows them, a click types the key " +
    "and leaves the focus on the picture", hidden && shown && focused === "screen" &&
    differences(await canvasRgb(page), nativeShot(7, ["right"]).rgb) === "", focused);
  await page.close();
}

pageTests("touch", [["touch", touch]]);
