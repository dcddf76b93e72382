// SPDX-License-Identifier: MIT
// The text of the screen: what the page's live region says after each key of the walk through
// every screen (tests/describe_walk.json, which the native program's --describe is held to as
// well), in Serbian and English; each short, an arrow in the dialog no more than its row.
"use strict";
const fs = require("fs");
const path = require("path");
const { pageTests, check, newPage, open, press, sleep } = require("./harness");

const table = JSON.parse(fs.readFileSync(path.join(__dirname, "../../describe_walk.json"), "utf8"));
const shape = (line) => line.replace(/[0-9][0-9.e]*/g, "#");
const matches = (got, want) => (want.endsWith("*") ? shape(got).startsWith(shape(want.slice(0, -1))) :
  shape(got) === shape(want));
const words = (text) => text.split(/\s+/).filter((w) => w !== "").length;

async function walk(t, browser, lang) {
  const page = await newPage(browser);
  await open(page, `?seed=7&lang=${lang}`);
  const region = await page.evaluate(() => {
    const r = document.getElementById("described"), c = document.getElementById("screen");
    return { live: r.getAttribute("aria-live"), role: c.getAttribute("role"),
      label: c.getAttribute("aria-label") || "" };
  });
  await check(t, `${lang}: a polite live region; the picture an application whose label says it ` +
    "takes the keys and Tab leaves it", region.live === "polite" && region.role === "application" &&
    /Tab/.test(region.label) && /F9/.test(region.label), JSON.stringify(region));
  const count = () => page.evaluate(() => pageLive.said.length);
  let seen = 0;
  for (const step of table.steps) {
    const want = step[lang];
    if (step.key) await press(page, step.key);
    if (want.length > 0) {
      await page.waitForFunction((n) => pageLive.said.length > n, { timeout: 10000 }, seen)
        .catch(() => {});
    } else {
      await sleep(300);
    }
    // Past the first utterance of the screen, a periodic reading of the panel may follow.
    const got = await page.evaluate((n) => pageLive.said.slice(n), seen);
    const first = got.length ? got[0].replace(/[\s\u00a0]+$/, "").split("\n") : [];
    const ok = want.length === 0 ? got.length === 0 :
      first.length === want.length && first.every((l, i) => matches(l, want[i]));
    await check(t, `${lang}: ${step.what}`, ok, `said ${JSON.stringify(got)}, wanted ` +
      JSON.stringify(want));
    if (step.row && first.length === 1) {
      const row = first[0].slice(0, first[0].indexOf(":"));
      await check(t, `${lang}: ${step.what}: no more words than the row's and its value`,
        words(first[0]) <= words(row) + 1, first[0]);
    }
    seen = await count();
    // The program takes the next key once it has looked again.
    await sleep(step.animation ? 150 : 30);
  }
  await page.close();
}

pageTests("the text of every screen", [
  ["the text of every screen in Serbian", (t, browser) => walk(t, browser, "sr")],
  ["the text of every screen in English", (t, browser) => walk(t, browser, "en")],
]);
