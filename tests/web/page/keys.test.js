// SPDX-License-Identifier: MIT
// The keys on the picture: the program's and the browser's; 80,000 keys at once.
"use strict";
const { pageTests, check, figure, newPage, open, sleep } = require("./harness");

async function programKeys(t, browser) {
  // On the picture, the keys the browser would act on belong to the program; F11 and Tab stay
  // the browser's.
  const keys = await newPage(browser);
  await open(keys, "?seed=7");
  await keys.evaluate(() => {
    window.stayed = true; // gone if a key reloads the page
    window.prevented = {};
    window.addEventListener("keydown", (e) => { window.prevented[e.code] = e.defaultPrevented; });
  });
  const program = ["F1", "F5", "F10", "Backspace", "ArrowDown", "PageDown", "Space", "End"];
  for (const k of [...program, "F11"]) await keys.keyboard.press(k === "Space" ? " " : k);
  await sleep(300);
  const seen = await keys.evaluate(() => ({ prevented: window.prevented, stayed: window.stayed === true,
    scrolled: window.scrollY }));
  await check(t, "on the picture F1 to F10, F5, Backspace, the arrows, paging keys and Space are the " +
    "program's, F11 the browser's", program.every((k) => seen.prevented[k] === true) &&
    seen.prevented.F11 === false && seen.stayed && seen.scrolled === 0, JSON.stringify(seen));
  await keys.close();
}

async function manyKeys(t, browser) {
  const page = await newPage(browser);
  await open(page, "?seed=7");
  const ms = await page.evaluate(() => new Promise((resolve) => {
    const screen = document.getElementById("screen");
    for (let n = 0; n < 80000; ++n)
      screen.dispatchEvent(new KeyboardEvent("keydown", { code: "ArrowLeft", key: "ArrowLeft",
        bubbles: true, cancelable: true }));
    const start = performance.now();
    const size = () => Module.keyQueue ? Module.keyQueue.size : Module.domKeys.length;
    const poll = () => size() === 0 ? resolve(performance.now() - start) : setTimeout(poll, 2);
    poll();
  }));
  figure(`80,000 keydowns queued at once, drained in ${ms.toFixed(0)} ms`);
  await check(t, "80,000 keydowns drained in under 0.5 s", ms < 500, `${ms.toFixed(0)} ms`);
  await page.close();
}

pageTests("the keys", [
  ["the keys on the picture", programKeys],
  ["many keys", manyKeys],
]);
