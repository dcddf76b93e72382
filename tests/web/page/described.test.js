// SPDX-License-Identifier: MIT
// The text of the screen: the page's live region against the native program's --describe.
"use strict";
const { pageTests, check, nativeDescribed, newPage, open, watchKeys, typeAtRead,
  typeInAnimation, sleep } = require("./harness");
const { menuSteps } = require("./walk");

// Every screen of the keyboard's walk, then the animation with and without the panel and the
// menu after it: the page's live region says what the native program's --describe says.
async function describedScreens(t, browser) {
  const seed = 7;
  const page = await newPage(browser);
  await open(page, `?seed=${seed}&lang=sr`); // the native runs' language, whatever the browser's
  await watchKeys(page);
  const region = await page.evaluate(() => {
    const r = document.getElementById("described"), c = document.getElementById("screen");
    return { live: r && r.getAttribute("aria-live"), role: c.getAttribute("role"),
      label: c.getAttribute("aria-label") || "" };
  });
  await check(t, "described: a polite live region, the canvas an image with a label",
    region.live === "polite" && region.role === "img" && region.label.length > 0,
    JSON.stringify(region));
  const said = () => page.evaluate(() => document.getElementById("described").textContent.trim());
  const words = [];
  const compare = async (what) => {
    const want = nativeDescribed(seed, words), got = await said();
    await check(t, `described: ${what}`, got === want && got !== "", `page "${got}", native "${want}"`);
  };
  for (const [key, word, what] of menuSteps) {
    if (key) {
      await typeAtRead(page, key);
      words.push(word);
    }
    await compare(what);
  }
  // The animation's first frame, said at once (the next values come only five seconds later):
  // the native run ends after that frame.
  await typeInAnimation(page, "Enter");
  words.push("enter", "wait 1");
  await page.waitForFunction(() => (Module.frames || 0) >= 2, { timeout: 10000 });
  await compare("the animation with the panel");
  await typeInAnimation(page, "d");
  words.push("d", "wait 1"); // the frame without the panel
  await page.waitForFunction(() => !/Vsr/.test(document.getElementById("described").textContent),
    { timeout: 10000 }).catch(() => {});
  await compare("the animation without the panel");
  await typeInAnimation(page, "Escape");
  words.push("esc");
  await page.waitForFunction(() => Module.waits > 0 && Module.keyQueue.size === 0);
  await sleep(200);
  await compare("the menu after the animation");
  // In English, after a key script in the address.
  const english = ["right", "enter", "down"];
  await open(page, "?seed=7&lang=en&keys=" + encodeURIComponent(english.join(" ")));
  await page.waitForFunction(() => Module.waits >= 1, { timeout: 10000 });
  const want = nativeDescribed(seed, english, ["--lang", "en"]), got = await said();
  await check(t, "described: the English dialog, row 2, after the address's keys",
    got === want && /highlighted: Speed/.test(got), `page "${got}", native "${want}"`);
  await page.close();
}

pageTests("the text of every screen", [["the text of every screen", describedScreens]]);
