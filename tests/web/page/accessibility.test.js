// SPDX-License-Identifier: MIT
// WCAG 2.1 A and AA on three screens, by axe-core.
"use strict";
const fs = require("fs");
const { pageTests, check, newPage, open } = require("./harness");

const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

async function accessible(t, browser) {
  for (const [keys, what] of [["", "the menu"], ["right enter", "the settings dialog"],
    ["right right enter", "the animation"]]) {
    const page = await newPage(browser);
    await open(page, "?seed=7&keys=" + encodeURIComponent(keys));
    await page.waitForFunction(() => document.body.dataset.keys === "done", { timeout: 20000 });
    await page.evaluate(axeSource);
    const found = await page.evaluate(async () => {
      const r = await axe.run(document, { runOnly: { type: "tag",
        values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] } });
      return r.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(" ")).join(", ")})`);
    });
    await check(t, `axe-core, WCAG 2.1 A and AA: no violation on ${what}`, found.length === 0,
      found.join("; "));
    await page.close();
  }
}

pageTests("accessibility", [["accessibility", accessible]]);
