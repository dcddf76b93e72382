// SPDX-License-Identifier: MIT
// Touch: the walk tapped on the page's keys at a phone's size, the keys on screen at a phone's and
// a tablet's size, and with a mouse.
"use strict";
const { pageTests, check, skip, engine, differences, canvasRgb, nativeShot, newPage, open,
  sleep } = require("./harness");
const { keyboardSession } = require("./walk");

async function touch(t, browser) {
  await keyboardSession(t, browser, { tapping: true });
  // A phone held sideways, a phone upright, a tablet either way: the whole picture and every key
  // on screen in the window without scrolling (beside the picture where it is wider than high and
  // too low for both one above the other), and no sideways scrolling.
  const sizes = [
    [844, 390, "a phone held sideways"], [390, 844, "a phone upright"],
    [1180, 820, "a tablet held sideways"], [820, 1180, "a tablet upright"],
  ];
  for (const [width, height, what] of sizes) {
    const page = await newPage(browser, { viewport: { width, height, isMobile: true, hasTouch: true } });
    await open(page, "?seed=7");
    if (engine === "firefox") {
      // The switch, under the picture, is scrolled to; then back to the top of the page.
      await page.click("#show-keys");
      await page.evaluate(() => window.scrollTo(0, 0));
      await sleep(100);
    }
    const seen = await page.evaluate(() => {
      const inside = (r) => r.left >= 0 && r.top >= 0 && r.right <= window.innerWidth + 0.5 &&
        r.bottom <= window.innerHeight + 0.5;
      const keys = [...document.querySelectorAll("#touch button")];
      return { shown: !document.getElementById("touch").hidden,
        picture: inside(document.getElementById("view").getBoundingClientRect()),
        keys: keys.filter((b) => inside(b.getBoundingClientRect())).length, of: keys.length,
        beside: document.getElementById("player").classList.contains("beside"),
        wide: document.documentElement.scrollWidth, scrolled: window.scrollY };
    });
    if (engine === "firefox") {
      await skip(t, `${what}: the keys on screen shown for a finger`,
        "its WebDriver BiDi emulates no touch screen: (pointer: coarse) stays false (the switch " +
        "shows them here)");
    }
    await check(t, `${what} (${width} x ${height}): the keys on screen, the whole picture and every ` +
      `key in the window without scrolling${width > height && height < 500 ? ", the keys beside the " +
      "picture" : ""}`, seen.shown && seen.picture && seen.keys === seen.of && seen.wide <= width &&
      seen.scrolled === 0 && (height >= 500 || width < height || seen.beside), JSON.stringify(seen));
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
