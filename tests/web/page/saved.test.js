// SPDX-License-Identifier: MIT
// A run saved: "Save this run", its link, "Save as page", opened with and without parts of its
// own.
"use strict";
const cp = require("child_process");
const fs = require("fs");
const path = require("path");
const { pageTests, check, differences, canvasRgb, newPage, open, watchKeys, typeAtRead,
  typeInAnimation, sleep, downloadedText, readPng, nativePath, workDir, pageUrl,
  pageErrors, nativeShot } = require("./harness");

// Keys typed on the DevTools keyboard with no seed in the address, the run held by Pause in the
// animation, then saved: the native program's replay of the saved script ends on the canvas's
// picture, and so do the link the page shows and the saved page opened from file:// with no
// address.
async function savedRun(t, browser) {
  const page = await newPage(browser);
  await open(page);
  await watchKeys(page);
  for (const key of ["ArrowRight", "Enter", "Enter", "2", "0", "Enter", "Escape", "ArrowRight"])
    await typeAtRead(page, key);
  await sleep(300); // the menu's time is in the script too
  await page.keyboard.press("Enter");
  await sleep(300);
  await typeInAnimation(page, "d");
  await sleep(300);
  await typeInAnimation(page, "Pause");
  await page.waitForFunction(() => document.title === "brownian - paused", { timeout: 10000 });
  const held = await canvasRgb(page);

  await page.click("#save-run");
  const script = await downloadedText("brownian-run.keys");
  await check(t, "Save this run downloads brownian-run.keys, its seed first",
    script !== null && /^seed [0-9]+$/m.test(script) && /\bpause\b/.test(script),
    script === null ? "no download" : "");
  if (!script) { await page.close(); return; }
  const keys = path.join(workDir, "saved-run.keys");
  const shot = path.join(workDir, "saved-run.png");
  fs.writeFileSync(keys, script + `shot ${shot}\n`);
  cp.execFileSync(nativePath, ["--headless", "--keys", keys], { stdio: ["ignore", "ignore", "inherit"] });
  const diff = differences(held, readPng(fs.readFileSync(shot)).rgb);
  await check(t, "Save this run: the native replay ends on the page's picture", diff === "", diff);

  const link = await page.evaluate(() => {
    const l = document.getElementById("run-link");
    return l.hidden ? "" : l.value;
  });
  await check(t, "Save this run shows a link with the seed and the keys", link.startsWith(pageUrl + "?seed=") &&
    link.includes("&keys="), link);
  const said = await page.evaluate(() => ({ line: document.getElementById("notes").textContent,
    button: document.getElementById("save-page").textContent }));
  await check(t, "from a file the page says its link opens only where the page is on a web server, " +
    "and points to Save as page", /samo gde je stranica na veb serveru/.test(said.line) &&
    said.line.includes("\u201e" + said.button + "\u201c"), JSON.stringify(said));
  const linked = await newPage(browser);
  await linked.goto(link);
  await linked.waitForFunction(() => document.body.dataset.keys === "done" &&
    document.title === "brownian - paused", { timeout: 20000 });
  await check(t, "the link repeats the run to the same picture", "" === differences(held, await canvasRgb(linked)));
  await linked.close();

  await page.click("#save-page");
  const html = await downloadedText("brownian-run.html");
  await check(t, "Save as page downloads brownian-run.html with the run inside",
    html !== null && html.includes('<meta name="brownian-run"'));
  await page.close();
  if (!html) return;
  const saved = path.resolve(workDir, "saved-run.html");
  fs.writeFileSync(saved, html);
  // Its own page, whose one request is itself.
  const copy = await browser.newPage();
  const asked = [];
  copy.on("request", (r) => asked.push(r.url()));
  copy.on("pageerror", (e) => pageErrors.push(e.message));
  await copy.goto("file://" + saved);
  await copy.waitForFunction(() => document.body.dataset.keys === "done" &&
    document.title === "brownian - paused", { timeout: 20000 });
  await check(t, "the saved page, opened from file:// with no address, replays the run to the same picture",
    "" === differences(held, await canvasRgb(copy)));
  // Then the keyboard is the user's: a key ends the pause and the next one is taken.
  await copy.focus("#screen");
  await copy.keyboard.press(" ");
  await copy.waitForFunction(() => document.title === "brownian", { timeout: 10000 });
  const others = asked.filter((u) => !u.startsWith("file://" + saved) && !u.startsWith("data:"));
  await check(t, "the saved page asks for nothing but itself", others.length === 0, others.join(" "));
  await copy.close();

  // Opened with parts a chat or a course platform adds, it replays its run all the same; an
  // address with keys of its own runs those instead.
  for (const [query, what] of [["?fbclid=IwAR3x&utm_source=classroom", "with parts of others"],
    ["?seed=3", "with a seed of its own"]]) {
    const again = await browser.newPage();
    await again.goto("file://" + saved + query);
    await again.waitForFunction(() => document.body.dataset.keys === "done" &&
      document.title === "brownian - paused", { timeout: 20000 });
    await check(t, `the saved page opened ${what} replays its run to the same picture`,
      "" === differences(held, await canvasRgb(again)));
    await again.close();
  }
  const own = await newPage(browser);
  await own.goto("file://" + saved + "?keys=right");
  await own.waitForFunction(() => document.body.dataset.keys === "done" && Module.waits >= 1,
    { timeout: 20000 });
  await check(t, "the saved page opened with keys of its own runs those: Podesavanje highlighted",
    "" === differences(await canvasRgb(own), nativeShot(1, ["right"]).rgb));
  await own.close();
}

pageTests("a saved run", [["a saved run", savedRun]]);
