// SPDX-License-Identifier: MIT
// The run's data out of the page: "Statistics (CSV)", "Trace (CSV)", "Plot (SVG)" and "Film (GIF)"
// of a run typed on the page, byte for byte the native program's files of a headless replay of
// the run saved with them; the film's length and size while it grows, the Record switch, and the
// bound at which a file stops.
"use strict";
const cp = require("child_process");
const fs = require("fs");
const path = require("path");
const { pageTests, check, newPage, open, typeAtRead, typeInAnimation, watchKeys, sleep,
  downloadedFile, nativePath, workDir } = require("./harness");

const names = { stats: "brownian-statistics.csv", trace: "brownian-trace.csv",
  plot: "brownian-plot.svg", film: "brownian-film.gif" };

// A run of the dialog (40 molecules), the animation with a molecule marked and the panel hidden,
// then `end` (held by Pause, or back in the menu); its keys and data asked for together.
async function sameFiles(t, browser, end) {
  const page = await newPage(browser);
  await open(page, "?seed=7");
  await watchKeys(page);
  const traceAtStart = await page.evaluate(() => document.getElementById("get-trace").hidden);
  for (const key of ["ArrowRight", "Enter", "Enter", "4", "0", "Enter", "Escape", "ArrowRight"])
    await typeAtRead(page, key);
  await sleep(200);
  await page.keyboard.press("Enter");
  await sleep(500);
  await typeInAnimation(page, "t");
  await sleep(400);
  await typeInAnimation(page, "d");
  await sleep(400);
  if (end === "paused") await typeInAnimation(page, "Pause");
  else await typeInAnimation(page, "Escape");
  await sleep(1200);
  const held = await page.evaluate(() => ({ trace: !document.getElementById("get-trace").hidden,
    film: document.getElementById("film-held").textContent }));
  await check(t, `${end}: the trace's button once a molecule was marked, the film's length and size ` +
    "shown", traceAtStart && held.trace && /^Film: [0-9.]+ s, [0-9.]+ MB/.test(held.film),
  JSON.stringify(held));
  // All at once, as a teacher's clicks between two frames: made at the program's next look.
  await page.evaluate(() => {
    for (const id of ["save-run", "get-stats", "get-trace", "get-plot", "get-film"])
      document.getElementById(id).click();
  });
  const keys = await downloadedFile("brownian-run.keys", 15000, true);
  const got = {};
  for (const [kind, name] of Object.entries(names)) got[kind] = await downloadedFile(name, 15000, true);
  await page.close();
  if (!keys || Object.values(got).some((f) => f === null)) {
    await check(t, `${end}: the run's keys and its four files downloaded`, false,
      `keys ${!!keys}, ${Object.entries(got).filter((e) => !e[1]).map((e) => e[0]).join(", ")} missing`);
    return;
  }
  const dir = path.join(workDir, `native-${end}`);
  fs.mkdirSync(dir, { recursive: true });
  const script = path.join(dir, "run.keys");
  fs.writeFileSync(script, keys);
  const native = { stats: "s.csv", trace: "t.csv", plot: "p.svg", film: "f.gif" };
  cp.execFileSync(nativePath, ["--headless", "--keys", script, "--stats", path.join(dir, native.stats),
    "--trace", path.join(dir, native.trace), "--plot", path.join(dir, native.plot), "--record",
    path.join(dir, native.film)], { stdio: ["ignore", "ignore", "inherit"] });
  for (const kind of Object.keys(names)) {
    const theirs = fs.readFileSync(path.join(dir, native[kind]));
    await check(t, `${end}: ${names[kind]} is the native replay's ${kind} file, byte for byte ` +
      `(${got[kind].length} bytes)`, got[kind].equals(theirs),
    `${got[kind].length} against ${theirs.length} bytes`);
  }
}

// The Record switch ends the film and starts another; at its bound (lowered for the test) the film
// ends, whole, and the page says so; a statistics file at its bound ends with its last whole line.
async function bounds(t, browser) {
  const page = await newPage(browser);
  await open(page, "?seed=7&keys=" + encodeURIComponent("right enter enter \"100\" enter esc right"));
  await page.waitForFunction(() => document.body.dataset.keys === "done" && Module.waits >= 1,
    { timeout: 20000 });
  await page.evaluate(() => Module._brownian_data_bound(3000000));
  await page.click("#record"); // off: the film ends
  await sleep(300);
  const off = await page.evaluate(() => document.getElementById("film-held").textContent);
  await page.click("#record"); // on: a new film from here
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => /50 MB: /.test(document.getElementById("notes").textContent),
    { timeout: 60000 }).catch(() => {});
  const seen = await page.evaluate(() => ({ notes: document.getElementById("notes").textContent,
    record: document.getElementById("record").checked }));
  await page.click("#get-film");
  const film = await downloadedFile(names.film, 15000, true);
  await check(t, "Record off ends the film; on again a new one grows until its bound, where it ends " +
    "whole and the page says so", /not recording|ne snima/.test(off) && !seen.record &&
    /Film je dostigao 50 MB/.test(seen.notes) && film !== null && film.length <= 3000000 &&
    film.length > 1500000 && film.subarray(0, 6).toString() === "GIF89a" && film[film.length - 1] === 0x3b,
  JSON.stringify({ off, ...seen, film: film && film.length }));
  await page.close();

  const small = await newPage(browser);
  await open(small, "?seed=7&keys=" + encodeURIComponent("right right enter"));
  await small.evaluate(() => Module._brownian_data_bound(4000));
  await small.waitForFunction(() => /statistics\.csv/.test(document.getElementById("notes").textContent),
    { timeout: 20000 }).catch(() => {});
  await small.click("#get-stats");
  const stats = await downloadedFile(names.stats, 15000, true);
  const text = stats ? stats.toString() : "";
  await check(t, "a statistics file at its bound ends with its last whole line, and the page says so",
    stats !== null && stats.length <= 4000 && stats.length > 3000 && text.endsWith("\n") &&
    text.split("\n").slice(1, -1).every((l) => l.split(",").length === 7),
  `${stats && stats.length} bytes`);
  await small.close();
}

pageTests("the run's data", [
  ["the run's data held by Pause", (t, browser) => sameFiles(t, browser, "paused")],
  ["the run's data back in the menu", (t, browser) => sameFiles(t, browser, "menu")],
  ["the film's bound", bounds],
]);
