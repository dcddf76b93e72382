// SPDX-License-Identifier: MIT
// The address: ?seed, ?lang, ?keys and its shots' downloads; a table of addresses as they are
// passed on (parts of others left alone, bad values named, keys that do not read); downloads one
// a second.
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

  // Addresses as chats, mail and course platforms pass them on: parts the page does not know
  // left alone, a known part's bad value named in one line (the page's language) and the start
  // as if it were absent; only keys that do not read stop it. The browser's language is
  // Serbian: the page's, and the program's where the address names none it has.
  const seed = "The address's seed", sr = {
    seed: "Seme \u201e", fps: "Tempo fps=\u201e", draw: "draw=\u201e", look: "look=\u201e",
  };
  const table = [
    // [query, the program's keys and options for its first screen, the lines under the picture]
    ["?fbclid=IwAR3x", { seed: null }, []],
    ["?utm_source=classroom&utm_medium=email", { seed: null }, []],
    ["?seed=7&fbclid=IwAR3x&keys=right", { seed: 7, keys: ["right"] }, []],
    ["?gclid=x&seed=8&lang=en&ref=lms", { seed: 8, options: ["--lang", "en"] }, []],
    // a language the page has not: English, with its line beside the language's list
    ["?lang=xx", { seed: null, options: ["--lang", "en"] }, []],
    ["?lang=xx&seed=7&keys=right", { seed: 7, keys: ["right"], options: ["--lang", "en"] }, []],
    ["?fps=abc&seed=7", { seed: 7 }, [sr.fps + "abc\u201c"]],
    ["?seed=-1", { seed: null }, [sr.seed + "-1\u201c"]],
    ["?seed=70000&fps=2000", { seed: null }, [sr.seed + "70000", sr.fps + "2000"]],
    ["?draw=gl&seed=7", { seed: 7 }, [sr.draw + "gl"]],
    ["?look=bright&seed=7", { seed: 7 }, [sr.look + "bright"]],
    ["?seed=" + "9".repeat(60), { seed: null }, [sr.seed + "9".repeat(40) + "...\u201c"]],
  ];
  for (const [query, run, lines] of table) {
    const page = await newPage(browser);
    await open(page, query);
    await sleep(200);
    const seen = await page.evaluate(() => ({
      lines: [...document.querySelectorAll("#notes p")].map((p) => p.textContent),
      status: document.getElementById("notes").getAttribute("role"),
      started: Module.waits >= 1 && !Module.refused,
    }));
    // Without a seed the menu, the first screen, is every seed's.
    const diff = seen.started ? differences(await canvasRgb(page),
      nativeShot(run.seed === null ? 1 : run.seed, run.keys || [], run.options || []).rgb) : "";
    const said = seen.lines.length === lines.length && lines.every((l, i) => seen.lines[i].startsWith(l));
    await check(t, `${decodeURIComponent(query).slice(0, 60)}: the program starts, ` +
      `${lines.length ? lines.length + " line(s) under the picture" : "nothing under it"}, its first ` +
      "screen the native program's", seen.started && said && diff === "" &&
      (lines.length === 0 || seen.status === "status"), JSON.stringify(seen) + " " + diff);
    await page.close();
  }
  // The line in the page's language: an English reader's.
  const english = await newPage(browser, { languages: ["en-GB"] });
  await open(english, "?seed=abc");
  const line = await english.evaluate(() => document.querySelector("#notes p").textContent);
  await check(t, "?seed=abc for an English reader: the line in English", line.startsWith(seed +
    " \u201cabc\u201d is not a whole number"), line);
  await english.close();

  const refused = [
    ["?keys=" + encodeURIComponent("right\nright frob"),
      "The keys, line 2: 'frob' is not a key script word."],
    ["?fbclid=x&keys=" + encodeURIComponent('"abc'), "The keys, line 1: '\"abc' has no closing quote."],
    ["?keys=" + encodeURIComponent(Array(21).fill("shot a.png").join(" ")),
      "The keys may save at most 20 pictures, one a second; these save 21."],
    ["?keys=" + encodeURIComponent(Array(200).fill("shot a.png").join(" ")),
      "The keys may save at most 20 pictures, one a second; these save 200."],
  ];
  // In an English reader's browser: the page's refusals in its other languages are the language
  // test's.
  for (const [query, why] of refused) {
    const page = await newPage(browser, { languages: ["en-US"] });
    await open(page, query);
    await sleep(300);
    const seen = await page.evaluate(() => ({
      line: document.getElementById("message").textContent,
      canvas: getComputedStyle(document.getElementById("screen")).display,
      started: Module.waits !== undefined || Module.frames !== undefined ||
        document.body.dataset.keys !== undefined,
    }));
    await check(t, `${decodeURIComponent(query).slice(0, 60)}: keys that do not read: one line, ` +
      "and the program does not start", seen.line === why && seen.canvas === "none" && !seen.started,
      JSON.stringify(seen));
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
