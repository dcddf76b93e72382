// SPDX-License-Identifier: MIT
// Every screen against the native program's, the keys typed on the keyboard; F12's picture;
// "Kraj", the page's line and the program started again.
"use strict";
const { pageTests, check, differences, canvasRgb, nativeShot, newPage, open, typeAtRead, sleep,
  afterReload } = require("./harness");
const { keyboardSession } = require("./walk");

// "Kraj": the page says so in one line and starts the program again on request, Enter on the
// button that has the focus. (A fresh page: after a download, Firefox's window no longer lets
// Enter press a button.)
async function kraj(t, browser) {
  const seed = 7;
  const page = await newPage(browser);
  await open(page, `?seed=${seed}`);
  for (let n = 0; n < 3; ++n) await typeAtRead(page, "ArrowRight");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => Module.ended, { timeout: 10000 });
  const ended = await page.evaluate(() => {
    const m = document.getElementById("message");
    return { text: m.textContent, shown: getComputedStyle(m).display !== "none",
      canvas: getComputedStyle(document.getElementById("screen")).display };
  });
  await check(t, "Kraj: the page says the program has ended and offers to start it again",
    ended.shown && ended.text === "Program je zavr\u0161en. Pokreni ponovo" &&
    ended.canvas === "none", JSON.stringify(ended));
  await page.evaluate(() => { window.before = true; });
  await sleep(700);
  await check(t, "Kraj: the page stays ended, the button that starts it again has the focus",
    await page.evaluate(() => window.before === true &&
      document.activeElement === document.querySelector("#message button")));
  await page.keyboard.press("Enter");
  await afterReload(page, () => !window.before && window.Module && Module.waits >= 1);
  await check(t, "Kraj then Enter: started again, a fresh program at its start screen",
    "" === differences(await canvasRgb(page), nativeShot(seed, []).rgb));
  await page.close();
}

pageTests("the screens", [
  ["Kraj", kraj],
  ["the keyboard", keyboardSession],
]);
