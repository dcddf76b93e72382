// SPDX-License-Identifier: MIT
// The address: ?seed, ?lang, ?keys and its shots' downloads, a bad parameter; downloads one a
// second.
"use strict";
const { pageTests, check, differences, canvasRgb, nativeShot, newPage, open, heldBy, sleep,
  downloaded } = require("./harness");

async function address(t, browser) {
  const script = ["right", "right", "enter", "wait 9"];
  const pictures = {};
  for (const seed of [7, 8]) {
    const page = await newPage(browser);
    await heldBy(page, `?seed=${seed}&keys=` + encodeURIComponent([...script, "pause"].join(" ")));
    pictures[seed] = await canvasRgb(page);
    const diff = differences(pictures[seed], nativeShot(seed, script).rgb);
    await check(t, `?seed=${seed}&keys=...: frame 10 of the animation as the native program's`,
      diff === "", diff);
    await page.close();
  }
  await check(t, "?seed: seeds 7 and 8 run apart", differences(pictures[7], pictures[8]) !== "");

  // ?lang=en: the screens' texts in English, as --lang en shows them.
  for (const [steps, what] of [[[], "the start screen"], [["enter"], "the about box"],
    [["right", "enter"], "the settings dialog"]]) {
    const page = await newPage(browser);
    await open(page, "?seed=7&lang=en&keys=" + encodeURIComponent(steps.join(" ")));
    await page.waitForFunction(() => document.body.dataset.keys === "done" && Module.waits >= 1,
      { timeout: 20000 });
    const diff = differences(await canvasRgb(page), nativeShot(7, steps, ["--lang", "en"]).rgb);
    await check(t, `?lang=en: ${what} as --lang en shows it`, diff === "", diff);
    await page.close();
  }

  const page = await newPage(browser);
  await open(page, "?seed=7&keys=" + encodeURIComponent(
    [...script, "shot frame10.png", "picture frame10-4-3.png"].join(" ")));
  await page.waitForFunction(() => document.body.dataset.keys === "done", { timeout: 20000 });
  const shot = await downloaded("frame10.png");
  await check(t, "?keys=... shot frame10.png: a download, the native program's shot",
    shot && shot.width === 640 && shot.height === 350 &&
    shot.rgb.equals(nativeShot(7, script).rgb), shot ? "" : "no download");
  const picture = await downloaded("frame10-4-3.png");
  await check(t, "?keys=... picture frame10-4-3.png: a download at 4:3, the native program's picture",
    picture && picture.width === 640 && picture.height === 480 &&
    picture.rgb.equals(nativeShot(7, script, [], "picture").rgb), picture ? "" : "no download");
  await page.close();

  const bad = [
    ["?seed=abc", "The seed must be a whole number from 0 to 65535."],
    ["?seed=70000", "The seed must be a whole number from 0 to 65535."],
    ["?seed=7&fps=2000",
      "The pace, fps, must be a whole number of frames a second from 0 to 1000."],
    ["?speed=3",
      "The address has a part the page does not know, 'speed': it takes seed, fps, lang, draw " +
      "and keys."],
    ["?draw=gl", "The drawing, draw, must be webgl (by WebGL2, wherever the browser has it) or " +
      "canvas (by the processor)."],
    ["?keys=" + encodeURIComponent("right\nright frob"),
      "The keys, line 2: 'frob' is not a key script word."],
    ["?keys=" + encodeURIComponent('"abc'), "The keys, line 1: '\"abc' has no closing quote."],
    ["?keys=" + encodeURIComponent(Array(21).fill("shot a.png").join(" ")),
      "The keys may save at most 20 pictures, one a second; these save 21."],
    ["?keys=" + encodeURIComponent(Array(200).fill("shot a.png").join(" ")),
      "The keys may save at most 20 pictures, one a second; these save 200."],
  ];
  // In an English reader's browser: the page's refusals in its other languages are the language
  // test's.
  for (const [query, why] of bad) {
    const page = await newPage(browser, { languages: ["en-US"] });
    await open(page, query);
    await sleep(300);
    const seen = await page.evaluate(() => ({
      line: document.getElementById("message").textContent,
      canvas: getComputedStyle(document.getElementById("screen")).display,
      started: Module.waits !== undefined || Module.frames !== undefined ||
        document.body.dataset.keys !== undefined,
    }));
    await check(t, `${decodeURIComponent(query).slice(0, 60)}: one line, and the program does not start`,
      seen.line === why && seen.canvas === "none" && !seen.started, JSON.stringify(seen));
    await page.close();
  }
}

async function downloadPace(t, browser) {
  const page = await newPage(browser);
  await page.evaluateOnNewDocument(() => {
    window.downloadMs = [];
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (this.download) downloadMs.push(performance.now());
      return click.call(this);
    };
  });
  await open(page, "?seed=7&keys=" + encodeURIComponent("shot pace1.png shot pace2.png " +
    "right shot pace3.png"));
  await page.waitForFunction(() => downloadMs.length >= 3, { timeout: 10000 }).catch(() => {});
  const times = await page.evaluate(() => downloadMs);
  const gaps = times.slice(1).map((ms, i) => ms - times[i]);
  const files = [];
  for (const name of ["pace1.png", "pace2.png", "pace3.png"]) files.push(await downloaded(name));
  await check(t, "?keys= with three shots at once: three downloads, a second apart at least",
    times.length === 3 && gaps.every((g) => g >= 990) && files.every((f) => f !== null),
    `gaps ${gaps.map((g) => g.toFixed(0)).join(", ")} ms`);
  await page.close();

  // The page downloads through a function of its own: after a download, the browser's own
  // functions for it are still the browser's.
  const plain = await newPage(browser);
  await open(plain, "?seed=7&keys=" + encodeURIComponent("shot plain.png"));
  const shot = await downloaded("plain.png");
  const patched = await plain.evaluate(() => {
    const native = (f) => typeof f === "function" &&
      Function.prototype.toString.call(f).includes("[native code]");
    return [["HTMLAnchorElement.prototype.click",
      !Object.prototype.hasOwnProperty.call(HTMLAnchorElement.prototype, "click") &&
      native(HTMLElement.prototype.click)],
    ["URL.createObjectURL", native(URL.createObjectURL)],
    ["URL.revokeObjectURL", native(URL.revokeObjectURL)]].filter((f) => !f[1]).map((f) => f[0]);
  });
  const seen = !shot ? "no download" : patched.length ? `changed: ${patched.join(", ")}` : "";
  await check(t, "a download changes none of the browser's own functions",
    shot !== null && patched.length === 0, seen);
  await plain.close();
}

pageTests("the address", [
  ["the address", address],
  ["downloads", downloadPace],
]);
