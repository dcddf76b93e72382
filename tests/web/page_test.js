// SPDX-License-Identifier: MIT
// The web page in Debian's Chromium, headless, driven over the DevTools protocol, and in Debian's
// Firefox ESR over WebDriver BiDi, the same tests, opened from file://: keys typed on the
// keyboard and tapped on the page's keys at a phone's size, the canvas read back and compared
// pixel for pixel with the native program's headless shots of the same seed and keys; the frames
// of seed 7 that stay the same as the native run's; the focus; the language; the sharpness of the
// picture at a laptop's and a monitor's size, from a screenshot; the picture drawn by WebGL2 byte
// for byte as by the processor; WCAG 2.1 A and AA by axe-core; the pace; a hidden page; the CPU
// while the menu waits; the address's parameters; the pictures it downloads; and the figures of
// the page (its size, its start, the time of a frame, the CPU of the animation). A case one
// engine cannot run says why.
// Usage: node page_test.js PAGE.html NATIVE_BROWNIAN WORK_DIR
"use strict";
const cp = require("child_process");
const fs = require("fs");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { readPng } = require("./png");

const [pagePath, nativePath, workDir] = process.argv.slice(2);
if (!pagePath || !nativePath || !workDir) {
  console.error("usage: node page_test.js PAGE.html NATIVE_BROWNIAN WORK_DIR");
  process.exit(2);
}
const pageUrl = "file://" + path.resolve(pagePath);
fs.rmSync(workDir, { recursive: true, force: true });
fs.mkdirSync(workDir, { recursive: true });
let downloads = "";

// The frames of seed 7 (100 molecules, the panel on) that the page shows exactly as the native
// program does: every one of the first 2000, then every 100th up to 20 000 (BROWNIAN_WEB_FRAMES
// sets how far; 100 000 measured so). The C library's atan, sin and cos might part from the
// native ones in the last bit after the first collisions; on these frames they never do.
const denseFrames = 2000;
const sparseEvery = 100;
const checkedFrames = Number(process.env.BROWNIAN_WEB_FRAMES || 20000);

// ---- checks and their tally

let passed = 0, failed = 0, skipped = 0;
let engine = "chromium"; // the browser the checks run in: named in each line but Chromium's
const named = (text) => engine === "chromium" ? text : `[${engine}] ${text}`;
function check(name, ok, detail = "") {
  if (ok) ++passed; else ++failed;
  console.log(`${ok ? "ok  " : "FAIL"} ${named(name)}${detail ? ": " + detail : ""}`);
}
// A case this engine cannot run, and why.
function skip(name, why) {
  ++skipped;
  console.log(`skip ${named(name)}: ${why}`);
}
const figures = [];
function figure(text) { figures.push(named(text)); console.log("figure: " + named(text)); }

// ---- the native program's shots

let nativeRuns = 0;
// The picture the native program shows after `words` (key script words, one a line), seed `seed`:
// the page as it is (shot) or at 4:3 (picture).
function nativeShot(seed, words, options = [], how = "shot") {
  const n = ++nativeRuns;
  const keys = path.join(workDir, `native-${n}.keys`);
  const shot = path.join(workDir, `native-${n}.png`);
  fs.writeFileSync(keys, [...words, `${how} ${shot}`, ""].join("\n"));
  cp.execFileSync(nativePath, ["--headless", "--seed", String(seed), ...options, "--keys", keys],
    { stdio: ["ignore", "ignore", "inherit"] });
  return readPng(fs.readFileSync(shot));
}

// Compares 640 x 350 RGB pictures: the number of pixels that differ and the first of them.
function differences(a, b) {
  let count = 0, first = null;
  for (let n = 0; n < 640 * 350; ++n) {
    const i = 3 * n;
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      if (!first) first = `(${n % 640}, ${Math.floor(n / 640)})`;
      ++count;
    }
  }
  return count === 0 ? "" : `${count} pixels differ, the first at ${first}`;
}

// ---- the browser

const requests = [];
let currentPart = "";
const pageErrors = [];

async function launch() {
  downloads = path.resolve(workDir, `downloads-${engine}`);
  fs.mkdirSync(downloads);
  if (engine === "firefox") {
    return puppeteer.launch({ browser: "firefox", executablePath: "/usr/bin/firefox-esr",
      headless: true, extraPrefsFirefox: { "browser.download.dir": downloads,
        "browser.download.folderList": 2, "browser.download.useDownloadDir": true,
        "browser.download.always_ask_before_handling_new_types": false,
        "browser.helperApps.neverAsk.saveToDisk": "image/png" } });
  }
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];
  // Chromium's sandbox refuses to run as root; only then it goes.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: false,
    args });
  const session = await browser.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  return browser;
}

// A page of the browser, watched: its requests, its errors, and every frame it puts on the
// screen's canvas (when, and a hash of it while hashing is on). The browser's languages are a
// Serbian reader's unless `languages` says otherwise, so the program's own texts show.
async function newPage(browser, { languages = ["sr-Latn-RS", "sr"],
  viewport = { width: 1000, height: 800 } } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument((l) => {
    Object.defineProperty(Navigator.prototype, "languages", { get: () => l });
    Object.defineProperty(Navigator.prototype, "language", { get: () => l[0] });
  }, languages);
  page.on("request", (r) => requests.push(r.url()));
  const part = currentPart;
  page.on("pageerror", async (e) => {
    // Firefox reports the program's end, a rejected ExitStatus that the page takes, as an
    // uncaught exception: that one is not an error.
    if (engine === "firefox" && e.message === "uncaught exception: Object" &&
      await page.evaluate(() => window.exitRejections > 0).catch(() => false)) return;
    pageErrors.push(`${named(e.message)} (${part}, ${page.url().slice(0, 80)})`);
  });
  await page.evaluateOnNewDocument(() => {
    window.exitRejections = 0;
    window.addEventListener("unhandledrejection", (e) => {
      if (e.reason && e.reason.name === "ExitStatus") ++window.exitRejections;
    });
  });
  await page.evaluateOnNewDocument(() => {
    window.watched = { hashFrame: null, frames: [], putMs: 0, puts: 0 };
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
      if (this.canvas.id !== "screen") return put.call(this, image, ...rest);
      const start = performance.now();
      put.call(this, image, ...rest);
      watched.putMs += performance.now() - start;
      ++watched.puts;
      const frame = Module.frames || 0;
      let h = 0;
      if (watched.hashFrame && watched.hashFrame(frame)) {
        const d = image.data;
        h = 2166136261;
        for (let i = 0; i < d.length; ++i) h = Math.imul(h ^ d[i], 16777619);
      }
      watched.frames.push([frame, h === 0 ? null : h >>> 0, performance.now()]);
    };
  });
  return page;
}

async function open(page, query = "") {
  await page.goto(pageUrl + query);
  await page.waitForFunction(() => window.Module && (Module.waits >= 1 || Module.refused ||
    Module.ended || document.body.dataset.keys === "done"), { timeout: 20000 });
}

// The canvas as 640 x 350 RGB bytes.
async function canvasRgb(page) {
  const b64 = await page.evaluate(() => {
    const c = document.getElementById("screen");
    const d = c.getContext("2d").getImageData(0, 0, 640, 350).data;
    let s = "";
    for (let i = 0; i < d.length; i += 32768)
      s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));
    return btoa(s);
  });
  const rgba = Buffer.from(b64, "base64");
  const rgb = Buffer.alloc(640 * 350 * 3);
  for (let n = 0; n < 640 * 350; ++n) rgba.copy(rgb, 3 * n, 4 * n, 4 * n + 3);
  return rgb;
}

// The keys the page has handed to the program, each with the animation frame it was taken at:
// the display takes them from Module.keyQueue.
async function watchKeys(page) {
  await page.evaluate(() => {
    window.taken = [];
    const keys = Module.keyQueue;
    const take = keys.take.bind(keys);
    keys.take = function () {
      const e = take();
      if (e) taken.push({ code: e.code, frame: Module.frames || 0 });
      return e;
    };
  });
}

// The keys on the page (data-key) for the keyboard's keys the tests type.
const tapWords = { ArrowLeft: "left", ArrowRight: "right", ArrowUp: "up", ArrowDown: "down",
  Enter: "enter", Escape: "esc", Backspace: "backspace", Pause: "pause", " ": "left" };
// Presses a key as a person does: typed on the keyboard, or tapped on the page's own key.
async function press(page, key) {
  if (!page.tapping) return page.keyboard.press(key);
  return page.tap(`#touch button[data-key="${tapWords[key] || key}"]`);
}

// Types a key at a read that waits, and waits until the program waits for the next one.
async function typeAtRead(page, key) {
  const waits = await page.evaluate(() => Module.waits);
  await press(page, key);
  await page.waitForFunction((w) => Module.waits > w && Module.keyQueue.size === 0,
    { timeout: 10000 }, waits);
}

// Types a key while the animation runs: answers the frame it was taken at.
async function typeInAnimation(page, key) {
  const before = await page.evaluate(() => taken.length);
  await press(page, key);
  await page.waitForFunction((n) => taken.length > n, { timeout: 10000 }, before);
  return page.evaluate((n) => taken[n].frame, before);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits until `test` holds in the page after it has loaded again (a wait in the page itself may
// not follow it into the new document over WebDriver BiDi).
async function afterReload(page, test, ms = 20000) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) {
    try {
      if (await page.evaluate(test)) return;
    } catch (e) {
      // the document between the old and the new
    }
  }
  throw new Error("the page did not load again: " + JSON.stringify(await page.evaluate(() => ({ b: window.before, m: !!window.Module, w: window.Module && Module.waits, u: location.href, e: window.Module && Module.ended }))));
}

// ---- the keyboard: every screen against the native program's

// Each step: the DevTools key, the key-script word for it, what the screen then shows.
const menuSteps = [
  [null, null, "the start screen"],
  ["ArrowRight", "right", "the menu, Podesavanje highlighted"],
  ["ArrowRight", "right", "the menu, Simulacija highlighted"],
  ["ArrowRight", "right", "the menu, Kraj highlighted"],
  ["ArrowLeft", "left", "the menu, Simulacija again"],
  ["ArrowLeft", "left", "the menu, Podesavanje again"],
  ["ArrowLeft", "left", "the menu, DESK again"],
  ["Enter", "enter", "the about box"],
  ["Enter", "enter", "the menu after the about box"],
  ["ArrowRight", "right", "Podesavanje before its dialog"],
  ["Enter", "enter", "the settings dialog, row 1"],
  ["ArrowDown", "down", "the settings dialog, row 2"],
  ["ArrowDown", "down", "the settings dialog, row 3"],
  ["ArrowDown", "down", "the settings dialog, row 4"],
  ["ArrowDown", "down", "the settings dialog, row 5"],
  ["ArrowDown", "down", "the settings dialog, row 6"],
  ["ArrowDown", "down", "the settings dialog, row 7 (Povratak u meni)"],
  ["ArrowUp", "up", "the settings dialog, row 6 again"],
  ["ArrowUp", "up", "the settings dialog, row 5 again"],
  ["ArrowUp", "up", "the settings dialog, row 4 again"],
  ["ArrowUp", "up", "the settings dialog, row 3 again"],
  ["ArrowUp", "up", "the settings dialog, row 2 again"],
  ["ArrowUp", "up", "the settings dialog, row 1 again"],
  ["Enter", "enter", "the entry field, empty"],
  ["1", "1", "the entry field: 1"],
  ["5", "5", "the entry field: 15"],
  ["0", "0", "the entry field: 150"],
  ["Enter", "enter", "Los unos (150 molecules refused)"],
  ["Escape", "esc", "the dialog after Los unos"],
  ["Enter", "enter", "the entry field again"],
  ["1", "1", "the entry field: 1 again"],
  ["0", "0", "the entry field: 10"],
  ["7", "7", "the entry field: 107"],
  ["Backspace", "backspace", "the entry field: 10 after Backspace"],
  ["0", "0", "the entry field: 100"],
  ["Enter", "enter", "the dialog with 100 molecules"],
  ["Escape", "esc", "the menu after the dialog"],
  ["ArrowRight", "right", "Simulacija before the animation"],
];

// The same with the page's keys tapped at a phone's size: the dialog, a value typed with the
// digit keys and accepted, "Los unos", then the animation.
const tapSteps = [
  [null, null, "the start screen"],
  ["ArrowRight", "right", "the menu, Podesavanje highlighted"],
  ["Enter", "enter", "the settings dialog"],
  ["Enter", "enter", "the entry field, empty"],
  ["1", "1", "the entry field: 1"],
  ["5", "5", "the entry field: 15"],
  ["0", "0", "the entry field: 150"],
  ["Enter", "enter", "Los unos (150 molecules refused)"],
  ["Escape", "esc", "the dialog after Los unos"],
  ["Enter", "enter", "the entry field again"],
  ["6", "6", "the entry field: 6"],
  ["0", "0", "the entry field: 60"],
  ["Backspace", "backspace", "the entry field: 6 after Backspace"],
  ["5", "5", "the entry field: 65"],
  ["Enter", "enter", "the dialog with 65 molecules"],
  ["Escape", "esc", "the menu after the dialog"],
  ["ArrowRight", "right", "Simulacija before the animation"],
];

// Every screen against the native program's, the keys typed (or, `tapping`, tapped on the
// page's keys at a phone's size), the animation held by Pause to be compared; then F12 and
// "Kraj" on the keyboard.
async function keyboardSession(browser, { tapping = false } = {}) {
  const seed = 7;
  const how = tapping ? "taps at 390 x 844" : "keyboard";
  const page = await newPage(browser, tapping ?
    { viewport: { width: 390, height: 844, isMobile: true, hasTouch: true } } : {});
  page.tapping = tapping;
  await open(page, `?seed=${seed}`);
  await watchKeys(page);
  const words = [];
  const compare = async (what) => {
    const diff = differences(await canvasRgb(page), nativeShot(seed, words).rgb);
    check(`${how}: ${what}`, diff === "", diff);
  };
  const noCoarse = "its WebDriver BiDi emulates no touch screen: (pointer: coarse) stays false";
  if (tapping && engine === "firefox") {
    skip("taps at 390 x 844: the keys on screen shown for a finger", noCoarse + " (the switch " +
      "shows them here)");
    await page.click("#show-keys");
    await page.click("#screen");
  } else if (tapping) {
    const seen = await page.evaluate(() => {
      const keys = [...document.querySelectorAll("#touch button[data-key]")];
      return { shown: !document.getElementById("touch").hidden,
        words: keys.map((b) => b.dataset.key).join(" "),
        smallest: Math.min(...keys.map((b) => Math.min(b.offsetWidth, b.offsetHeight))),
        wide: document.documentElement.scrollWidth };
    });
    check("taps at 390 x 844: the keys on screen shown for a finger, each a button of at least " +
      "44 px, the page no wider than the screen", seen.shown && seen.smallest >= 44 &&
      seen.wide <= 390 && seen.words === "left right up down enter esc backspace d t pause " +
      "0 1 2 3 4 5 6 7 8 9", JSON.stringify(seen));
  }
  for (const [key, word, what] of (tapping ? tapSteps : menuSteps)) {
    if (key) {
      await typeAtRead(page, key);
      words.push(word);
    }
    await compare(what);
  }

  // The animation: each key's frame read back, the native script waits as many frames. After a
  // key taken at frame n the next event at frame q waits q - n - 1 frames; after a picture taken
  // at frame p (the page held by Pause), q - p.
  const start = await page.evaluate(() => Module.frames || 0);
  await press(page, "Enter");
  words.push("enter");
  let last = 0, lastWasKey = true;
  const at = (frame) => {
    const wait = frame - start - last - (lastWasKey ? 1 : 0);
    if (wait > 0) words.push(`wait ${wait}`);
    last = frame - start;
  };
  const hold = async (what) => {
    const waits = await page.evaluate(() => Module.waits);
    const frame = await typeInAnimation(page, "Pause");
    await page.waitForFunction((w) => Module.waits > w, { timeout: 10000 }, waits);
    check(`${how}: the title while paused`, await page.title() === "brownian - paused",
      await page.title());
    at(frame);
    lastWasKey = false;
    await compare(`${what} (frame ${frame - start})`);
    await typeInAnimation(page, " "); // ends the pause, and is lost
  };
  const key = async (devtools, word) => {
    at(await typeInAnimation(page, devtools));
    words.push(word);
    lastWasKey = true;
  };
  await hold("the first animation frames, with the panel");
  await key("d", "d");
  await sleep(100);
  await hold("the animation without the panel");
  await key("d", "d");
  await sleep(100);
  await hold("the animation with the panel again");
  const waits = await page.evaluate(() => Module.waits);
  await key("Escape", "esc");
  await page.waitForFunction((w) => Module.waits > w, { timeout: 10000 }, waits);
  await compare("the menu after Esc");
  if (tapping) {
    await page.close();
    return;
  }

  // F12: the screen as the monitor showed it, 640 x 480, each row the page's row under its
  // centre, as a download.
  await typeAtRead(page, "F12");
  check("F12: the title names the picture", (await page.title()) ===
    "brownian - saved brownian-0001.png", await page.title());
  const shot = await downloaded("brownian-0001.png");
  const menu = nativeShot(seed, words);
  const expected = Buffer.alloc(640 * 480 * 3);
  for (let y = 0; y < 480; ++y) {
    const from = Math.floor(((2 * y + 1) * 350) / 960);
    menu.rgb.copy(expected, y * 640 * 3, from * 640 * 3, (from + 1) * 640 * 3);
  }
  check("F12 downloads brownian-0001.png, 640 x 480, the screen at 4:3",
    shot && shot.width === 640 && shot.height === 480 && shot.rgb.equals(expected),
    shot ? `${shot.width} x ${shot.height}` : "no download");

  await page.close();
}

// "Kraj": the page says so in one line and starts the program again on request, Enter on the
// button that has the focus. (A fresh page: after a download, Firefox's window no longer lets
// Enter press a button.)
async function kraj(browser) {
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
  check("Kraj: the page says the program has ended and offers to start it again",
    ended.shown && ended.text === "Program je zavr\u0161en. Pokreni ponovo" &&
    ended.canvas === "none", JSON.stringify(ended));
  await page.evaluate(() => { window.before = true; });
  await sleep(700);
  check("Kraj: the page stays ended, the button that starts it again has the focus",
    await page.evaluate(() => window.before === true &&
      document.activeElement === document.querySelector("#message button")));
  await page.keyboard.press("Enter");
  await afterReload(page, () => !window.before && window.Module && Module.waits >= 1);
  check("Kraj then Enter: started again, a fresh program at its start screen",
    "" === differences(await canvasRgb(page), nativeShot(seed, []).rgb));
  await page.close();
}

// ---- the text of the screen: the live region against the native --describe

// The last block the native program writes with --describe after `words`, seed `seed`.
function nativeDescribed(seed, words, options = []) {
  const n = ++nativeRuns;
  const keys = path.join(workDir, `native-${n}.keys`);
  const out = path.join(workDir, `native-${n}.txt`);
  fs.writeFileSync(keys, [...words, ""].join("\n"));
  cp.execFileSync(nativePath, ["--headless", "--seed", String(seed), ...options, "--keys", keys,
    "--describe", out], { stdio: ["ignore", "ignore", "inherit"] });
  const blocks = fs.readFileSync(out, "utf8").split("\n\n").filter((b) => b !== "");
  return blocks.length ? blocks[blocks.length - 1].trim() : "";
}

// Every screen of the keyboard's walk, then the animation with and without the panel and the
// menu after it: the page's live region says what the native program's --describe says.
async function describedScreens(browser) {
  const seed = 7;
  const page = await newPage(browser);
  await open(page, `?seed=${seed}&lang=sr`); // the native runs' language, whatever the browser's
  await watchKeys(page);
  const region = await page.evaluate(() => {
    const r = document.getElementById("described"), c = document.getElementById("screen");
    return { live: r && r.getAttribute("aria-live"), role: c.getAttribute("role"),
      label: c.getAttribute("aria-label") || "" };
  });
  check("described: a polite live region, the canvas an image with a label",
    region.live === "polite" && region.role === "img" && region.label.length > 0,
    JSON.stringify(region));
  const said = () => page.evaluate(() => document.getElementById("described").textContent.trim());
  const words = [];
  const compare = async (what) => {
    const want = nativeDescribed(seed, words), got = await said();
    check(`described: ${what}`, got === want && got !== "", `page "${got}", native "${want}"`);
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
  check("described: the English dialog, row 2, after the address's keys",
    got === want && /highlighted: Speed/.test(got), `page "${got}", native "${want}"`);
  await page.close();
}

async function downloaded(name) {
  const file = path.join(downloads, name);
  for (let n = 0; n < 100 && !fs.existsSync(file); ++n) await sleep(50);
  if (!fs.existsSync(file)) return null;
  await sleep(100);
  return readPng(fs.readFileSync(file));
}

// ---- a run saved: "Save this run", its link, "Save as page"

async function downloadedText(name) {
  const file = path.join(downloads, name);
  for (let n = 0; n < 100 && !fs.existsSync(file); ++n) await sleep(50);
  if (!fs.existsSync(file)) return null;
  await sleep(100);
  return fs.readFileSync(file, "utf8");
}

// Keys typed on the DevTools keyboard with no seed in the address, the run held by Pause in the
// animation, then saved: the native program's replay of the saved script ends on the canvas's
// picture, and so do the link the page shows and the saved page opened from file:// with no
// address.
async function savedRun(browser) {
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
  check("Save this run downloads brownian-run.keys, its seed first",
    script !== null && /^seed [0-9]+$/m.test(script) && /\bpause\b/.test(script),
    script === null ? "no download" : "");
  if (!script) { await page.close(); return; }
  const keys = path.join(workDir, "saved-run.keys");
  const shot = path.join(workDir, "saved-run.png");
  fs.writeFileSync(keys, script + `shot ${shot}\n`);
  cp.execFileSync(nativePath, ["--headless", "--keys", keys], { stdio: ["ignore", "ignore", "inherit"] });
  const diff = differences(held, readPng(fs.readFileSync(shot)).rgb);
  check("Save this run: the native replay ends on the page's picture", diff === "", diff);

  const link = await page.evaluate(() => {
    const l = document.getElementById("run-link");
    return l.hidden ? "" : l.value;
  });
  check("Save this run shows a link with the seed and the keys", link.startsWith(pageUrl + "?seed=") &&
    link.includes("&keys="), link);
  const linked = await newPage(browser);
  await linked.goto(link);
  await linked.waitForFunction(() => document.body.dataset.keys === "done" &&
    document.title === "brownian - paused", { timeout: 20000 });
  check("the link repeats the run to the same picture", "" === differences(held, await canvasRgb(linked)));
  await linked.close();

  await page.click("#save-page");
  const html = await downloadedText("brownian-run.html");
  check("Save as page downloads brownian-run.html with the run inside",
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
  check("the saved page, opened from file:// with no address, replays the run to the same picture",
    "" === differences(held, await canvasRgb(copy)));
  // Then the keyboard is the user's: a key ends the pause and the next one is taken.
  await copy.focus("#screen");
  await copy.keyboard.press(" ");
  await copy.waitForFunction(() => document.title === "brownian", { timeout: 10000 });
  const others = asked.filter((u) => u !== "file://" + saved && !u.startsWith("data:"));
  check("the saved page asks for nothing but itself", others.length === 0, others.join(" "));
  await copy.close();
}

// ---- the page: the picture at 4:3 and sharp, full screen

async function layout(browser) {
  const page = await newPage(browser);
  await open(page, "?seed=7");
  const box = () => page.evaluate(() => {
    const c = document.getElementById("view").getBoundingClientRect();
    const o = document.getElementById("screen").getBoundingClientRect();
    const s = document.getElementById("stage").getBoundingClientRect();
    return { c: [c.x, c.y, c.width, c.height], s: [s.x, s.y, s.width, s.height],
      o: [o.x, o.y, o.width, o.height], full: document.fullscreenElement !== null,
      window: [window.innerWidth, window.innerHeight] };
  });
  // As large as the stage allows at 4:3, in its middle, on whole pixels, the page's own canvas
  // over it.
  const fits = (b) => {
    const [cx, cy, cw, ch] = b.c, [sx, sy, sw, sh] = b.s;
    return Math.abs(cw * 3 / 4 - ch) <= 1 && (Math.abs(cw - sw) <= 1 || Math.abs(ch - sh) <= 1) &&
      cw <= sw + 0.5 && ch <= sh + 0.5 && Math.abs(cx - sx - (sw - cw) / 2) <= 1 &&
      Math.abs(cy - sy - (sh - ch) / 2) <= 1 && b.c.every(Number.isInteger) &&
      b.s.slice(0, 2).every(Number.isInteger) &&
      b.o.every((v, i) => v === b.c[i]);
  };
  const shown = await box();
  check("the picture at 4:3, as large as the page allows, centred, on whole pixels", fits(shown),
    JSON.stringify(shown));
  const altEnter = async () => {
    await page.keyboard.down("Alt");
    await page.keyboard.press("Enter");
    await page.keyboard.up("Alt");
    await sleep(300);
  };
  await altEnter();
  const full = await box();
  check("Alt+Enter: full screen, the picture as large as the screen allows",
    full.full && fits(full) && full.s[2] === full.window[0] && full.s[3] === full.window[1],
    JSON.stringify(full));
  await altEnter();
  check("Alt+Enter again: back in the page", !(await box()).full);
  await page.click("#full");
  await sleep(300);
  check("the full-screen button", (await box()).full);
  await page.close();

  // On the picture, the keys the browser would act on belong to the program; F11 and Tab stay
  // the browser's.
  const keys = await newPage(browser);
  await open(keys, "?seed=7");
  await keys.evaluate(() => {
    window.stayed = true; // gone if a key reloads the page
    window.prevented = {};
    window.addEventListener("keydown", (e) => { prevented[e.code] = e.defaultPrevented; });
  });
  const program = ["F1", "F5", "F10", "Backspace", "ArrowDown", "PageDown", "Space", "End"];
  for (const k of [...program, "F11"]) await keys.keyboard.press(k === "Space" ? " " : k);
  await sleep(300);
  const seen = await keys.evaluate(() => ({ prevented, stayed: window.stayed === true,
    scrolled: window.scrollY }));
  check("on the picture F1 to F10, F5, Backspace, the arrows, paging keys and Space are the " +
    "program's, F11 the browser's", program.every((k) => seen.prevented[k] === true) &&
    seen.prevented.F11 === false && seen.stayed && seen.scrolled === 0, JSON.stringify(seen));
  await keys.close();
}

// ---- the focus: the keys are the picture's while it has it

async function focus(browser) {
  const page = await newPage(browser);
  await open(page, "?seed=7");
  await watchKeys(page);
  const atLoad = await page.evaluate(() => {
    const ring = getComputedStyle(document.getElementById("view"));
    return { focused: document.activeElement.id, ring: ring.outlineStyle,
      width: parseFloat(ring.outlineWidth) };
  });
  check("focus at load: the picture has it, with a ring", atLoad.focused === "screen" &&
    atLoad.ring === "solid" && atLoad.width >= 2, JSON.stringify(atLoad));
  const before = await canvasRgb(page);
  await page.keyboard.press("Tab");
  const away = await page.evaluate(() => document.activeElement.id);
  // Keys that would move the program's highlight or scroll, none that presses the button.
  for (const k of ["PageDown", "ArrowRight", "ArrowLeft", "End"]) await page.keyboard.press(k);
  await sleep(400);
  const after = await page.evaluate(() => ({ scrolled: window.scrollY, taken: taken.length,
    waiting: Module.keyQueue.size, ring: getComputedStyle(document.getElementById("view")).outlineStyle }));
  check("Tab: the focus moves to the full-screen button, the page scrolls, the program takes " +
    "no key", away === "full" && after.scrolled > 0 && after.taken === 0 && after.waiting === 0 &&
    after.ring === "none" && differences(before, await canvasRgb(page)) === "",
    JSON.stringify({ away, ...after }));
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.click("#screen");
  await typeAtRead(page, "ArrowRight");
  check("a click on the picture gives it the keys again",
    differences(await canvasRgb(page), nativeShot(7, ["right"]).rgb) === "");
  await page.close();

  // In a frame without the focus, a hint over the picture; a click on it gives it the keys.
  const frameFile = path.resolve(workDir, "framed.html");
  fs.writeFileSync(frameFile, `<!doctype html><html lang="en"><title>a course page</title>
<button id="other">elsewhere</button>
<iframe src="${pageUrl}?seed=7" width="800" height="600" title="brownian"></iframe>`);
  const outer = await newPage(browser);
  await outer.goto("file://" + frameFile);
  let frame = null;
  for (let n = 0; n < 100 && !frame; ++n, await sleep(50))
    frame = outer.frames().find((f) => f !== outer.mainFrame() && f.url().startsWith(pageUrl));
  await frame.waitForFunction(() => window.Module && Module.waits >= 1, { timeout: 20000 });
  await outer.click("#other");
  const hint = () => frame.evaluate(() => {
    const h = document.getElementById("hint");
    return { hidden: h.hidden, text: h.textContent };
  });
  const unfocused = await hint();
  check("in a frame without the focus: a hint over the picture says to click it",
    !unfocused.hidden && /^Kliknite na sliku/.test(unfocused.text), JSON.stringify(unfocused));
  const picture = await frame.$("#screen");
  await picture.click();
  await sleep(200);
  const clicked = await hint();
  const waits = await frame.evaluate(() => Module.waits);
  await outer.keyboard.press("ArrowRight");
  await frame.waitForFunction((w) => Module.waits > w, { timeout: 10000 }, waits);
  const rgb = await canvasRgb(frame);
  check("in a frame: a click on the picture hides the hint and gives it the keys",
    clicked.hidden && differences(rgb, nativeShot(7, ["right"]).rgb) === "",
    JSON.stringify(clicked));
  await outer.close();
}

// ---- the pace, and the CPU while the menu waits

// The CPU ticks (user and system) of the browser's processes: its renderers, its GPU process, and
// all of them.
function cpuTicks(browserPid) {
  let renderer = 0, gpu = 0, all = 0;
  const parents = new Map(), ticks = new Map(), renderers = new Set(), gpus = new Set();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^[0-9]+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "latin1");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
      const cmdline = fs.readFileSync(`/proc/${entry}/cmdline`, "latin1");
      if (cmdline.includes("--type=renderer")) renderers.add(Number(entry));
      if (cmdline.includes("--type=gpu-process")) gpus.add(Number(entry));
    } catch (e) {
      // a process that ended meanwhile
    }
  }
  for (const [pid, t] of ticks) {
    let p = pid;
    while (p > 1 && p !== browserPid) p = parents.get(p) || 0;
    if (p !== browserPid) continue;
    all += t;
    if (renderers.has(pid)) renderer += t;
    if (gpus.has(pid)) gpu += t;
  }
  return { renderer, gpu, all };
}

const clockTicks = Number(cp.execFileSync("getconf", ["CLK_TCK"]).toString().trim());

// The share of one core the browser's renderers, its GPU process and all its processes take over
// `ms`.
async function cpuShare(browser, ms) {
  const pid = browser.process().pid;
  const before = cpuTicks(pid);
  await sleep(ms);
  const after = cpuTicks(pid);
  const share = (t) => t / clockTicks / (ms / 1000);
  return { renderer: share(after.renderer - before.renderer), gpu: share(after.gpu - before.gpu),
    all: share(after.all - before.all) };
}

// Frames put on the canvas in 2 s of the page's clock, counted as 2 s exactly.
async function presentsIn2s(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const p0 = Module.presents, t0 = performance.now();
    setTimeout(() => resolve((Module.presents - p0) * 2000 / (performance.now() - t0)), 2000);
  }));
}

async function paceAndIdle(browser) {
  const page = await newPage(browser);
  await open(page, "?seed=7");
  figure(`the time from opening the page to the first menu: ${
    (await page.evaluate(() => Module.firstWaitMs)).toFixed(0)} ms`);
  await sleep(500);
  // The page's main thread (where the program runs) by the page's own metrics, and its renderer
  // process, all its threads, by /proc.
  if (engine === "firefox") {
    skip("the menu waits with no CPU", "page.metrics and the renderer processes are Chromium's " +
      "(the DevTools protocol)");
  } else {
  const before = (await page.metrics()).TaskDuration;
  const waiting = await cpuShare(browser, 3000);
  const main = ((await page.metrics()).TaskDuration - before) / 3;
  const shares = `main thread ${(100 * main).toFixed(2)} %, renderer ` +
    `${(100 * waiting.renderer).toFixed(1)} %, all of Chromium ${(100 * waiting.all).toFixed(1)} %`;
  check("the menu waits with no CPU: the page's main thread under 1 % of a core, its renderer " +
    "under 5 %", main < 0.01 && waiting.renderer < 0.05, shares);
  figure(`CPU while the menu waits: ${shares} of a core`);
  }
  await typeAtRead(page, "ArrowRight");
  await typeAtRead(page, "ArrowRight");
  await page.keyboard.press("Enter");
  await sleep(500);
  const frames = await presentsIn2s(page);
  check("70 frames a second: 140 within a tenth in 2 s of the animation",
    Math.abs(frames - 140) <= 14, frames.toFixed(1));
  const running = engine === "firefox" ? null : await cpuShare(browser, 2000);
  figure(`the animation at 70 frames a second (30 molecules): ${frames.toFixed(1)} frames in 2 s` +
    (running ? `, renderer ${(100 * running.renderer).toFixed(1)} % of a core` : ""));
  await page.close();

  const slow = await newPage(browser);
  await open(slow, "?seed=7&fps=35&keys=" + encodeURIComponent("right right enter"));
  await sleep(500);
  const half = await presentsIn2s(slow);
  check("?fps=35: 70 within a tenth in 2 s", Math.abs(half - 70) <= 7, half.toFixed(1));
  await slow.close();
}

// ---- the address: ?seed, ?keys and its shots, bad parameters

// Opens the page on a key script that ends with the animation held by Pause, and waits there.
async function heldBy(page, query) {
  await open(page, query);
  await page.waitForFunction(() => document.body.dataset.keys === "done" &&
    document.title === "brownian - paused", { timeout: 20000 });
}

async function address(browser) {
  const script = ["right", "right", "enter", "wait 9"];
  const pictures = {};
  for (const seed of [7, 8]) {
    const page = await newPage(browser);
    await heldBy(page, `?seed=${seed}&keys=` + encodeURIComponent([...script, "pause"].join(" ")));
    pictures[seed] = await canvasRgb(page);
    const diff = differences(pictures[seed], nativeShot(seed, script).rgb);
    check(`?seed=${seed}&keys=...: frame 10 of the animation as the native program's`,
      diff === "", diff);
    await page.close();
  }
  check("?seed: seeds 7 and 8 run apart", differences(pictures[7], pictures[8]) !== "");

  // ?lang=en: the screens' texts in English, as --lang en shows them.
  for (const [steps, what] of [[[], "the start screen"], [["enter"], "the about box"],
    [["right", "enter"], "the settings dialog"]]) {
    const page = await newPage(browser);
    await open(page, "?seed=7&lang=en&keys=" + encodeURIComponent(steps.join(" ")));
    await page.waitForFunction(() => document.body.dataset.keys === "done" && Module.waits >= 1,
      { timeout: 20000 });
    const diff = differences(await canvasRgb(page), nativeShot(7, steps, ["--lang", "en"]).rgb);
    check(`?lang=en: ${what} as --lang en shows it`, diff === "", diff);
    await page.close();
  }

  const page = await newPage(browser);
  await open(page, "?seed=7&keys=" + encodeURIComponent(
    [...script, "shot frame10.png", "picture frame10-4-3.png"].join(" ")));
  await page.waitForFunction(() => document.body.dataset.keys === "done", { timeout: 20000 });
  const shot = await downloaded("frame10.png");
  check("?keys=... shot frame10.png: a download, the native program's shot",
    shot && shot.width === 640 && shot.height === 350 &&
    shot.rgb.equals(nativeShot(7, script).rgb), shot ? "" : "no download");
  const picture = await downloaded("frame10-4-3.png");
  check("?keys=... picture frame10-4-3.png: a download at 4:3, the native program's picture",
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
    ["?lang=ja", new RegExp("^The language, lang, must be one of the page's: sr \\(Srpski\\), " +
      "de \\(Deutsch\\), .*, sr-Cyrl \\(Српски\\), uk \\(Українська\\)\\.$")],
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
  for (const [query, why] of bad) {
    const page = await newPage(browser);
    await open(page, query);
    await sleep(300);
    const seen = await page.evaluate(() => ({
      line: document.getElementById("message").textContent,
      canvas: getComputedStyle(document.getElementById("screen")).display,
      started: Module.waits !== undefined || Module.frames !== undefined ||
        document.body.dataset.keys !== undefined,
    }));
    const expected = why instanceof RegExp ? why.test(seen.line) : seen.line === why;
    check(`${decodeURIComponent(query).slice(0, 60)}: one line, and the program does not start`,
      expected && seen.canvas === "none" && !seen.started, JSON.stringify(seen));
    await page.close();
  }
}

// ---- seed 7 frame by frame, and the time of a frame

const hundred = ["right", "enter", "enter", '"100"', "enter", "esc", "right", "enter"];

function fnv(rgb) {
  let h = 2166136261;
  for (let n = 0; n < rgb.length; n += 3) {
    h = Math.imul(h ^ rgb[n], 16777619);
    h = Math.imul(h ^ rgb[n + 1], 16777619);
    h = Math.imul(h ^ rgb[n + 2], 16777619);
    h = Math.imul(h ^ 255, 16777619);
  }
  return h >>> 0;
}

// The page's animation of seed 7 at 100 molecules, as fast as it goes, up to frame `count`:
// each picture it put on the canvas as [frame, hash of its pixels where `hashed`, time].
async function pageFrames(browser, count, dense = 0, every = 0, draw = "") {
  const page = await newPage(browser);
  if (every > 0) {
    await page.evaluateOnNewDocument((d, e) => {
      watched.hashFrame = (f) => f <= d || f % e === 0;
    }, dense, every);
  }
  const keys = [...hundred, `wait ${count}`, "pause"].join(" ");
  await page.goto(pageUrl + "?seed=7&fps=0" + draw + "&keys=" + encodeURIComponent(keys));
  // Minutes of frames: asked for in short looks, as one evaluation waiting that long outlasts
  // the browser protocol's own limit for a command (3 minutes) on a loaded machine.
  const until = Date.now() + 600000;
  while (await page.evaluate(() => document.title) !== "brownian - paused") {
    if (Date.now() > until) throw new Error("the page did not pause within 600 s");
    await sleep(500);
  }
  const seen = await page.evaluate(() => ({ frames: watched.frames, putMs: watched.putMs,
    puts: watched.puts, by: Module.viewDrawnBy }));
  await page.close();
  return seen;
}

async function frameByFrame(browser) {
  const count = checkedFrames;
  const checked = [];
  for (let f = 1; f <= count; ++f) if (f <= denseFrames || f % sparseEvery === 0) checked.push(f);
  const seen = await pageFrames(browser, count, denseFrames, sparseEvery);
  // The page's one animation run: its counter is the frame of the run. What frame f shows is the
  // last picture put on the canvas up to it: a picture that does not change is not put again (the
  // first frame is drawn on the page not shown, and the menu's picture stays).
  const pageHash = new Map();
  let at = -1;
  for (const f of checked) {
    while (at + 1 < seen.frames.length && seen.frames[at + 1][0] <= f) ++at;
    pageHash.set(f, at >= 0 ? seen.frames[at][1] : null);
  }

  // The native run's shots of the same frames: after a shot at frame p the next at q waits q - p
  // frames; the first, at frame 1, none after the Enter that starts the animation.
  const words = [...hundred];
  let last = 0;
  for (const f of checked) {
    const wait = last === 0 ? f - 1 : f - last;
    if (wait > 0) words.push(`wait ${wait}`);
    words.push(`shot ${path.join(workDir, `seed7-${f}.png`)}`);
    last = f;
  }
  const keys = path.join(workDir, "seed7.keys");
  fs.writeFileSync(keys, words.join("\n") + "\n");
  cp.execFileSync(nativePath, ["--headless", "--seed", "7", "--keys", keys],
    { stdio: ["ignore", "ignore", "inherit"] });
  let parts = 0;
  for (const f of checked) {
    const shot = path.join(workDir, `seed7-${f}.png`);
    const same = fnv(readPng(fs.readFileSync(shot)).rgb) === pageHash.get(f);
    fs.rmSync(shot);
    if (!same) {
      parts = f;
      break;
    }
  }
  const which = `every frame up to ${denseFrames}, then every ${sparseEvery}th up to ${count}`;
  figure(`seed 7 at 100 molecules, ${which}: ` + (parts ? `the page parts from the native ` +
    `program at frame ${parts}` : `all pixel for pixel the native program's`));
  check(`seed 7 at 100 molecules: ${which}, pixel for pixel the native run's`, parts === 0,
    parts ? `frame ${parts} parts` : "");
}

async function frameTime(browser) {
  const count = 2000;
  for (const draw of ["&draw=webgl", "&draw=canvas"]) {
    const seen = await pageFrames(browser, count, 0, 0, draw);
    const by = seen.by === "webgl" ? "WebGL2" : "the processor";
    // The animation's frames (the menu's count 0), from the 100th on, the page's caches warm.
    const times = seen.frames.filter((t) => t[0] >= 100);
    const a = times[0], b = times[times.length - 1];
    const ms = (b[2] - a[2]) / (b[0] - a[0]);
    figure(`one animation frame at 100 molecules in the page (physics, drawing, conversion, ` +
      `canvas), the view drawn by ${by}, as fast as it goes: ${ms.toFixed(3)} ms, of which ` +
      `putImageData ${(seen.putMs / seen.puts).toFixed(3)} ms`);
  }
}

// ---- the page's downloads: one a second

async function downloadPace(browser) {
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
  const gaps = times.slice(1).map((t, i) => t - times[i]);
  const files = [];
  for (const name of ["pace1.png", "pace2.png", "pace3.png"]) files.push(await downloaded(name));
  check("?keys= with three shots at once: three downloads, a second apart at least",
    times.length === 3 && gaps.every((g) => g >= 990) && files.every((f) => f !== null),
    `gaps ${gaps.map((g) => g.toFixed(0)).join(", ")} ms`);
  await page.close();
}

// ---- the language: the browser's, or the address's

async function languages(browser) {
  const table = [
    [["de-DE", "sr"], "", "en"],
    [["en-US"], "", "en"],
    [["sr-Latn-RS", "en"], "", "sr"],
    [["sr-Cyrl-RS"], "", "sr"],
    [["sr"], "", "sr"],
    [["sr-Latn-RS"], "&lang=en", "en"],
    [["de-DE"], "&lang=sr", "sr"],
  ];
  const titles = { en: "Brownian motion of gas molecules", sr: "Braunovo kretanje molekula gasa" };
  for (const [browserLanguages, query, lang] of table) {
    const page = await newPage(browser, { languages: browserLanguages });
    await open(page, "?seed=7" + query);
    const seen = await page.evaluate(() => ({ lang: document.documentElement.lang,
      title: document.getElementById("title").textContent,
      start: document.getElementById("start").textContent }));
    const diff = differences(await canvasRgb(page), nativeShot(7, [], ["--lang", lang]).rgb);
    check(`the language: ${browserLanguages.join(", ")}${query ? ", " + query.slice(1) : ""} ` +
      `gives ${lang}`, seen.lang === lang && seen.title === titles[lang] && diff === "" &&
      seen.start.includes(lang === "sr" ? "Simulacija" : "Simulation"),
      JSON.stringify(seen) + " " + diff);
    await page.close();
  }
  // The switch starts the program again in the other language.
  const page = await newPage(browser, { languages: ["sr-Latn-RS"] });
  await open(page, "?seed=7");
  const label = await page.$eval("#language", (b) => b.textContent);
  await page.evaluate(() => { window.before = true; });
  await page.click("#language");
  await afterReload(page, () => !window.before && window.Module && Module.waits >= 1);
  const diff = differences(await canvasRgb(page), nativeShot(7, [], ["--lang", "en"]).rgb);
  check("the language switch: English, the program started again in English",
    label === "English" && new URL(page.url()).searchParams.get("lang") === "en" && diff === "",
    label + " " + diff);
  await page.close();
}

// ---- touch: the keys on screen at a phone's and a tablet's size

async function touch(browser) {
  await keyboardSession(browser, { tapping: true });
  const sizes = [
    [{ width: 844, height: 390, isMobile: true, hasTouch: true }, "a phone held sideways"],
    [{ width: 1024, height: 768, isMobile: true, hasTouch: true }, "a tablet"],
  ];
  for (const [viewport, what] of sizes) {
    const page = await newPage(browser, { viewport });
    await open(page, "?seed=7");
    const seen = await page.evaluate(() => ({ keys: !document.getElementById("touch").hidden,
      wide: document.documentElement.scrollWidth,
      picture: document.getElementById("view").getBoundingClientRect().height,
      rows: new Set([...document.querySelectorAll("#touch button")].map((b) => b.offsetTop)).size }));
    const high = viewport.height < 500 ? Math.abs(seen.picture - viewport.height) <= 1 : true;
    if (engine === "firefox") {
      skip(`${what}: the keys on screen shown for a finger`,
        "its WebDriver BiDi emulates no touch screen: (pointer: coarse) stays false");
      seen.keys = true;
      seen.rows = 0;
    }
    check(`${what} (${viewport.width} x ${viewport.height}): the keys on screen, ` +
      `${viewport.height < 500 ? "the picture as high as the screen, " : ""}no sideways scrolling`,
      seen.keys && seen.wide <= viewport.width && high && (viewport.width < 500 || seen.rows <= 2),
      JSON.stringify(seen));
    await page.close();
  }
  // With a mouse the keys hide, until the switch shows them (a whiteboard).
  const page = await newPage(browser);
  await open(page, "?seed=7");
  const hidden = await page.evaluate(() => document.getElementById("touch").hidden);
  await page.click("#show-keys");
  const shown = await page.evaluate(() => !document.getElementById("touch").hidden);
  await page.click("#screen");
  await page.click('#touch button[data-key="right"]');
  await page.waitForFunction(() => Module.keyQueue.size === 0 && Module.waits >= 2,
    { timeout: 10000 });
  await sleep(100);
  const focused = await page.evaluate(() => document.activeElement.id);
  check("with a mouse: the keys on screen hidden, the switch shows them, a click types the key " +
    "and leaves the focus on the picture", hidden && shown && focused === "screen" &&
    differences(await canvasRgb(page), nativeShot(7, ["right"]).rgb) === "", focused);
  await page.close();
}

// ---- WCAG 2.1 A and AA on three screens, by axe-core

const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

async function accessible(browser) {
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
    check(`axe-core, WCAG 2.1 A and AA: no violation on ${what}`, found.length === 0,
      found.join("; "));
    await page.close();
  }
}

// ---- sharp at any size: measured from a screenshot

// The runs of one row of pixels (RGB bytes, `stride` bytes apart): [colour, length], in order.
function runs(bytes, start, count, stride) {
  const out = [];
  for (let n = 0; n < count; ++n) {
    const i = start + n * stride;
    const c = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    if (out.length && out[out.length - 1][0] === c) ++out[out.length - 1][1];
    else out.push([c, 1]);
  }
  return out;
}

// A screen row against the page row it shows: each run of the page's pixels in order, each a run
// of screen pixels of its colour covering `whole` of them for every page pixel (plus the blends
// between pixels of the same colour), with at most one blended pixel between two runs. Null if
// the row does not show that page row (a blended row, another row).
function covers(screenRuns, pageRuns, whole) {
  let at = 0, blendMost = 0;
  const widths = [];
  for (let r = 0; r < pageRuns.length; ++r) {
    const [colour, n] = pageRuns[r];
    let blended = 0;
    while (at < screenRuns.length && screenRuns[at][0] !== colour) {
      blended += screenRuns[at][1];
      ++at;
    }
    if (at === screenRuns.length || (r > 0 && blended > 1) || (r === 0 && blended > 0)) return null;
    blendMost = Math.max(blendMost, blended);
    const length = screenRuns[at][1];
    if (length < n * whole || length > n * whole + n - 1) return null;
    if (n === 1) widths.push(length);
    ++at;
  }
  return at === screenRuns.length ? { blendMost, widths } : null;
}

// At a whole-number size the picture is the page enlarged with hard pixels alone, as the window
// shows it: each column repeated, each row the page row under its centre.
async function wholeSizes(browser) {
  const shot = nativeShot(7, ["right", "enter"]).rgb;
  for (const draw of ["canvas", "webgl"]) {
    const page = await newPage(browser);
    await open(page, `?seed=7&draw=${draw}&keys=` + encodeURIComponent("right enter"));
    await page.waitForFunction(() => document.body.dataset.keys === "done" && Module.waits >= 1,
      { timeout: 20000 });
    const by = await page.evaluate(() => Module.viewDrawnBy);
    if (by !== draw) {
      skip(`the exact sizes drawn by ${draw}`, `no WebGL2 in this browser (${by})`);
      await page.close();
      continue;
    }
    for (const whole of [1, 2]) {
      const w = 640 * whole, h = 480 * whole;
      await page.evaluate((w, h) => Module.placeView(w, h), w, h);
      const got = (await viewPixels(page)).rgba;
      let differ = 0;
      for (let y = 0; y < h; ++y) {
        const row = Math.floor(((2 * y + 1) * 350) / (2 * h));
        for (let x = 0; x < w; ++x) {
          const i = 4 * (y * w + x), j = 3 * (row * 640 + Math.floor(x / whole));
          if (got[i] !== shot[j] || got[i + 1] !== shot[j + 1] || got[i + 2] !== shot[j + 2])
            ++differ;
        }
      }
      check(`at ${w} x ${h} exactly, drawn by ${draw}: the page enlarged with hard pixels ` +
        `alone, nothing smoothed`, got.length === w * h * 4 && differ === 0,
        `${differ} pixels differ`);
    }
    await page.close();
  }
}

async function sharpness(browser) {
  for (const [width, height] of [[1366, 768], [1920, 1080]]) {
    const page = await newPage(browser, { viewport: { width, height }, languages: ["en-US"] });
    await open(page, "?seed=7&keys=" + encodeURIComponent("right enter"));
    await page.waitForFunction(() => document.body.dataset.keys === "done" && Module.waits >= 1,
      { timeout: 20000 });
    await page.evaluate(() => document.getElementById("screen").blur());
    await sleep(200);
    // The picture's box on the screen (a page without the canvas `view` shows `screen` itself).
    const box = await page.evaluate(() => {
      const r = (document.getElementById("view") || document.getElementById("screen"))
        .getBoundingClientRect();
      return [r.x, r.y, r.width, r.height].map(Math.round);
    });
    const shot = readPng(Buffer.from(await page.screenshot({ type: "png" })));
    const pageRgb = await canvasRgb(page);
    const [bx, by, bw, bh] = box;
    const whole = Math.max(1, Math.min(Math.floor(bw / 640), Math.floor(bh / 480)));
    // The text rows of the dialog: page rows with one-pixel strokes (many short runs).
    let textRows = 0, shownRows = 0, blendMost = 0;
    const widths = new Set();
    for (let p = 0; p < 350; ++p) {
      const pageRuns = runs(pageRgb, p * 640 * 3, 640, 3);
      if (pageRuns.filter((r) => r[1] === 1).length < 20) continue;
      ++textRows;
      // The screen rows under it: those that show this row.
      const from = Math.floor(by + (p * bh) / 350) - 2, to = Math.ceil(by + ((p + 1) * bh) / 350) + 2;
      let shown = false;
      for (let y = Math.max(from, by); y < Math.min(to, by + bh); ++y) {
        const c = covers(runs(shot.rgb, (y * shot.width + bx) * 3, bw, 3), pageRuns, whole);
        if (!c) continue;
        shown = true;
        blendMost = Math.max(blendMost, c.blendMost);
        for (const w of c.widths) widths.add(w);
      }
      if (shown) ++shownRows;
    }
    const figures = `${bw} x ${bh} on the screen, ${(bw / 640).toFixed(4)} times 640 x 480, ` +
      `whole ${whole}: ${shownRows} of ${textRows} text rows shown with every page pixel ` +
      `${[...widths].join(" or ")} whole screen pixels, at most ${blendMost} blended between`;
    figure(`sharpness at ${width} x ${height}: ${figures}`);
    check(`sharp at ${width} x ${height}: every page pixel of each text row the same number of ` +
      `whole screen pixels plus at most one blended`, textRows > 0 && shownRows === textRows &&
      widths.size === 1 && widths.has(whole) && blendMost <= 1, figures);
    await page.close();
  }
}

// ---- the picture drawn by WebGL2 and by the processor, the same bytes

// The view's pixels as the page shows them, by whichever draws them, and its size.
async function viewPixels(page) {
  const seen = await page.evaluate(() => {
    const d = Module.viewPixels();
    const view = document.getElementById("view");
    let s = "";
    for (let i = 0; i < d.length; i += 32768)
      s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));
    return { by: Module.viewDrawnBy, w: view.width, h: view.height, b64: btoa(s) };
  });
  return { ...seen, rgba: Buffer.from(seen.b64, "base64") };
}

// The first pixel where two views part, and how many do.
function viewDifferences(a, b) {
  if (a.w !== b.w || a.h !== b.h || a.rgba.length !== b.rgba.length)
    return `${a.w} x ${a.h} against ${b.w} x ${b.h}`;
  let count = 0, first = "";
  for (let i = 0; i < a.rgba.length; i += 4) {
    if (a.rgba.readUInt32BE(i) === b.rgba.readUInt32BE(i)) continue;
    if (!first) first = `(${(i / 4) % a.w}, ${Math.floor(i / 4 / a.w)}) ` +
      `${a.rgba.subarray(i, i + 3).join(",")} against ${b.rgba.subarray(i, i + 3).join(",")}`;
    ++count;
  }
  return count === 0 ? "" : `${count} pixels differ, the first at ${first}`;
}

// At sizes that are no whole number of 640 x 480 (blended columns and rows; narrower than the
// page, every column a blend), the animation's picture held by Pause, drawn by WebGL2 in one page
// and by the processor (?draw=canvas) in another: byte for byte the same. Then WebGL lost: the
// processor draws the picture from then on, at once, the same bytes.
async function drawnByWebgl(browser) {
  const query = "?seed=7&keys=" + encodeURIComponent([...hundred, "wait 30", "pause"].join(" "));
  const sizes = [
    { width: 1366, height: 768 },
    { width: 1920, height: 1080 },
    // A phone's (isMobile and hasTouch would load the page again).
    { width: 390, height: 844, deviceScaleFactor: 3 },
    { width: 420, height: 600 },
  ];
  // Each page in front while it runs: a hidden page holds the program.
  const gpu = await newPage(browser);
  await heldBy(gpu, query + "&draw=webgl");
  const cpu = await newPage(browser);
  await heldBy(cpu, query + "&draw=canvas");
  const by = await gpu.evaluate(() => Module.viewDrawnBy);
  check("?draw=canvas: the processor draws the view",
    await cpu.evaluate(() => Module.viewDrawnBy) === "canvas");
  // With no ?draw, WebGL2 draws it where the browser has it on a graphics card.
  const plain = await newPage(browser);
  await open(plain, "?seed=7");
  const chosen = await plain.evaluate(() => {
    const gl = document.createElement("canvas").getContext("webgl2");
    const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    return { by: Module.viewDrawnBy, gl: !gl ? "none" : info ?
      gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : "unnamed" };
  });
  const card = chosen.gl !== "none" && !/SwiftShader|llvmpipe/i.test(chosen.gl);
  check("no ?draw: WebGL2 on a graphics card draws the view, else the processor",
    chosen.by === (card ? "webgl" : "canvas"), JSON.stringify(chosen));
  await plain.close();
  if (by !== "webgl") {
    skip("the view drawn by WebGL2 as by the processor", `no WebGL2 in this browser (${by})`);
  } else {
    for (const viewport of sizes) {
      for (const p of [gpu, cpu]) {
        await p.bringToFront();
        await p.setViewport(viewport);
        await p.evaluate(() => Module.layout());
      }
      const a = await viewPixels(gpu), b = await viewPixels(cpu);
      const what = `${viewport.width} x ${viewport.height}` +
        (viewport.deviceScaleFactor ? ` at ${viewport.deviceScaleFactor} device pixels` : "");
      const diff = differences(await canvasRgb(gpu), await canvasRgb(cpu)) ||
        viewDifferences(a, b);
      check(`${what}: the view (${a.w} x ${a.h}) drawn by WebGL2 byte for byte as by the ` +
        `processor`, a.by === "webgl" && b.by === "canvas" && a.w % 640 !== 0 && diff === "",
        `${a.by}, ${diff}`);
    }
    await gpu.bringToFront();
    await gpu.evaluate(() => Module.viewGl.gl.getExtension("WEBGL_lose_context").loseContext());
    await gpu.waitForFunction(() => Module.viewDrawnBy === "canvas", { timeout: 5000 });
    const a = await viewPixels(gpu), b = await viewPixels(cpu);
    const diff = viewDifferences(a, b);
    check("WebGL lost: the processor draws the held picture at once, the same bytes",
      diff === "", diff);
  }
  await gpu.close();
  await cpu.close();
}

// ---- 80,000 keys at once; a hidden page

async function manyKeys(browser) {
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
  check("80,000 keydowns drained in under 0.5 s", ms < 500, `${ms.toFixed(0)} ms`);
  await page.close();
}

async function hiddenPage(browser) {
  const page = await newPage(browser);
  await open(page, "?seed=7&keys=" + encodeURIComponent("right right enter"));
  await page.waitForFunction(() => document.body.dataset.keys === "done", { timeout: 20000 });
  await sleep(300);
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(300);
  const hidden = await page.evaluate(() => ({ frames: Module.frames, hidden: document.hidden }));
  await sleep(1500);
  const still = await page.evaluate(() => ({ frames: Module.frames, held: Module.held === true }));
  await page.bringToFront();
  await other.close();
  await sleep(1000);
  const shown = await page.evaluate(() => ({ frames: Module.frames, held: Module.held === true }));
  const after = shown.frames - still.frames;
  check("a hidden page: its frame count stops, the program held; shown again, it goes on at its " +
    "pace, no frames made up", hidden.hidden && still.frames === hidden.frames && still.held &&
    !shown.held && after > 35 && after <= 85, JSON.stringify({ hidden, still, shown }));
  await page.close();
}

// ---- the animation at 100 molecules: the CPU it takes, and a slow school laptop (the CPU
// throttled four times); the view drawn by WebGL2 where the browser has it, and by the processor

async function throttled(browser) {
  for (const draw of ["&draw=webgl", "&draw=canvas"]) {
    const page = await newPage(browser);
    await open(page, "?seed=7" + draw + "&keys=" + encodeURIComponent(hundred.join(" ")));
    await page.waitForFunction(() => document.body.dataset.keys === "done", { timeout: 20000 });
    await sleep(500);
    const by = await page.evaluate(() => Module.viewDrawnBy);
    const before = (await page.metrics()).TaskDuration;
    const running = await cpuShare(browser, 3000);
    const main = ((await page.metrics()).TaskDuration - before) / 3;
    figure(`the animation at 100 molecules, 70 frames a second, the view drawn by ${by}: the ` +
      `page's main thread ${(100 * main).toFixed(1)} %, renderer ` +
      `${(100 * running.renderer).toFixed(1)} %, GPU process ${(100 * running.gpu).toFixed(1)} %, ` +
      `all of Chromium ` +
      `${(100 * running.all).toFixed(1)} % of a core (1000 x 800)`);
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await sleep(500);
    const frames = await presentsIn2s(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    figure(`the animation at 100 molecules, the CPU throttled four times, the view drawn by ` +
      `${by}: ${frames.toFixed(1)} frames presented in 2 s (1000 x 800)`);
    await page.close();
  }
}

// ---- main

// Each part of the tests, and what an engine lacks for it.
const parts = [
  ["Kraj", kraj],
  ["the keyboard", keyboardSession],
  ["the text of every screen", describedScreens],
  ["a saved run", savedRun],
  ["touch", touch],
  ["the focus", focus],
  ["the language", languages],
  ["the layout", layout],
  ["sharpness", sharpness],
  ["whole sizes", wholeSizes],
  ["drawn by WebGL2", drawnByWebgl],
  ["accessibility", accessible],
  ["many keys", manyKeys],
  ["a hidden page", hiddenPage],
  ["the pace and the CPU", paceAndIdle],
  ["the address", address],
  ["downloads", downloadPace],
  ["seed 7 frame by frame", frameByFrame],
  ["the time of a frame", frameTime],
  ["a throttled CPU", throttled, { firefox: "Emulation.setCPUThrottlingRate is the DevTools " +
    "protocol's" }],
];

// BROWNIAN_WEB_PARTS="touch,the focus" runs those parts alone; BROWNIAN_WEB_ENGINES="chromium"
// one engine.
const only = process.env.BROWNIAN_WEB_PARTS ? process.env.BROWNIAN_WEB_PARTS.split(",") : null;

(async () => {
  figure(`the page: ${fs.statSync(pagePath).size} bytes`);
  for (const name of (process.env.BROWNIAN_WEB_ENGINES || "chromium firefox").split(" ")) {
    engine = name;
    const browser = await launch();
    try {
      for (const [what, run, lacks] of parts) {
        if (only && !only.includes(what)) continue;
        currentPart = what;
        if (lacks && lacks[engine]) {
          skip(what, lacks[engine]);
          continue;
        }
        // A part that stops on an error fails, and the others still run.
        try {
          await run(browser);
        } catch (e) {
          // The first line of the error, and of its cause when it has one ("Waiting failed").
          const why = [e, e && e.cause].filter(Boolean).map((x) => String(x.stack || x).split("\n")[0]);
          check(`${what}: ran to its end`, false, why.join(": "));
          for (const p of await browser.pages()) if (p.url() !== "about:blank") await p.close();
        }
      }
    } finally {
      await browser.close();
    }
  }
  const elsewhere = requests.filter((u) => !u.startsWith(pageUrl) && !u.startsWith("data:") &&
    !u.startsWith("blob:") && !u.startsWith("file://" + path.resolve(workDir)));
  check("the page asks for nothing but itself", elsewhere.length === 0, elsewhere.join(" "));
  check("no error in the page", pageErrors.length === 0, pageErrors.join("; "));
  console.log("figures:");
  for (const f of figures) console.log("  " + f);
  console.log(`web: ${passed} passed, ${failed} failed, ${skipped} skipped in one engine`);
  process.exit(failed === 0 ? 0 : 1);
})().catch((e) => {
  console.error(e);
  console.log(`web: ${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
