// SPDX-License-Identifier: MIT
// WCAG 2.1 and 2.2 A and AA by axe-core on every screen: the menu, the about box, the dialog,
// the entry field, "Los unos", the animation and its pause; with the keys on screen shown, in the
// high-contrast look, and in full screen.
"use strict";
const fs = require("fs");
const { pageTests, check, newPage, open, sleep } = require("./harness");

const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

const screens = [
  ["", "the menu"], ["enter", "the about box"], ["right enter", "the settings dialog"],
  ["right enter enter 1", "the entry field"], ["right enter enter 1 enter", "Los unos"],
  ["right right enter wait 5", "the animation"], ["right right enter wait 5 pause", "the pause"],
];

async function violations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const r = await axe.run(document, { runOnly: { type: "tag",
      values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"] } });
    return r.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(" ")).join(", ")})`);
  });
}

async function accessible(t, browser) {
  for (const [keys, what] of screens) {
    for (const how of ["", "keys on screen", "high contrast"]) {
      const page = await newPage(browser);
      await open(page, `?seed=7${how === "high contrast" ? "&look=contrast" : ""}&keys=` +
        encodeURIComponent(keys));
      await page.waitForFunction(() => document.body.dataset.keys === "done", { timeout: 20000 });
      if (how === "keys on screen") await page.click("#show-keys");
      await sleep(100);
      const found = await violations(page);
      await check(t, `axe-core, WCAG 2.1 and 2.2 A and AA: no violation on ${what}` +
        (how ? `, ${how}` : ""), found.length === 0, found.join("; "));
      await page.close();
    }
  }
  // In full screen, the keys on screen with it.
  const page = await newPage(browser);
  await open(page, "?seed=7&keys=" + encodeURIComponent("right enter"));
  await page.waitForFunction(() => document.body.dataset.keys === "done", { timeout: 20000 });
  await page.click("#show-keys");
  await page.click("#full");
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
  await sleep(300);
  const found = await violations(page);
  await check(t, "axe-core, WCAG 2.1 and 2.2 A and AA: no violation in full screen with the keys on screen",
    found.length === 0, found.join("; "));
  await page.close();
}

pageTests("accessibility", [["accessibility", accessible]]);
