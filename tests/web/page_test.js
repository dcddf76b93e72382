// SPDX-License-Identifier: MIT
// The web page in Debian's Chromium, headless, driven over the DevTools protocol, opened from
// file://: keys typed on the DevTools keyboard, the canvas read back and compared pixel for pixel
// with the native program's headless shots of the same seed and keys; the frames of seed 7 that
// stay the same as the native run's; the pace; the CPU while the menu waits; the address's
// parameters; the pictures it downloads; and the figures of the page (its size, its start, the
// time of a frame).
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
const downloads = path.resolve(workDir, "downloads");
fs.mkdirSync(downloads);

// The frames of seed 7 (100 molecules, the panel on) that the page shows exactly as the native
// program does: every one of the first 2000, then every 100th up to 20 000 (BROWNIAN_WEB_FRAMES
// sets how far; 100 000 measured so). The C library's atan, sin and cos might part from the
// native ones in the last bit after the first collisions; on these frames they never do.
const denseFrames = 2000;
const sparseEvery = 100;
const checkedFrames = Number(process.env.BROWNIAN_WEB_FRAMES || 20000);

// ---- checks and their tally

let passed = 0, failed = 0;
function check(name, ok, detail = "") {
  if (ok) ++passed; else ++failed;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
}
const figures = [];
function figure(text) { figures.push(text); console.log("figure: " + text); }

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
const pageErrors = [];

async function launch() {
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];
  // Chromium's sandbox refuses to run as root; only then it goes.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: false, args });
}

// A page of the browser, watched: its requests, its errors, and every frame it puts on the
// screen's canvas (when, and a hash of it while hashing is on).
async function newPage(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 800 });
  page.on("request", (r) => requests.push(r.url()));
  page.on("pageerror", (e) => pageErrors.push(e.message));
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
// the display takes them from Module.domKeys.
async function watchKeys(page) {
  await page.evaluate(() => {
    window.taken = [];
    const keys = Module.domKeys;
    keys.shift = function () {
      const e = Array.prototype.shift.call(this);
      if (e) taken.push({ code: e.code, frame: Module.frames || 0 });
      return e;
    };
  });
}

// Types a key at a read that waits, and waits until the program waits for the next one.
async function typeAtRead(page, key) {
  const waits = await page.evaluate(() => Module.waits);
  await page.keyboard.press(key);
  await page.waitForFunction((w) => Module.waits > w && Module.domKeys.length === 0,
    { timeout: 10000 }, waits);
}

// Types a key while the animation runs: answers the frame it was taken at.
async function typeInAnimation(page, key) {
  const before = await page.evaluate(() => taken.length);
  await page.keyboard.press(key);
  await page.waitForFunction((n) => taken.length > n, { timeout: 10000 }, before);
  return page.evaluate((n) => taken[n].frame, before);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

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

async function keyboardSession(browser) {
  const seed = 7;
  const page = await newPage(browser);
  await open(page, `?seed=${seed}`);
  await watchKeys(page);
  const words = [];
  const compare = async (what) => {
    const diff = differences(await canvasRgb(page), nativeShot(seed, words).rgb);
    check(`keyboard: ${what}`, diff === "", diff);
  };
  for (const [key, word, what] of menuSteps) {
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
  await page.keyboard.press("Enter");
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
    check("keyboard: the title while paused", await page.title() === "brownian - paused",
      await page.title());
    at(frame);
    lastWasKey = false;
    await compare(`${what} (frame ${frame - start})`);
    await typeInAnimation(page, "Space"); // ends the pause, and is lost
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

  // "Kraj": the page says so in one line and starts the program again on request.
  for (let n = 0; n < 3; ++n) await typeAtRead(page, "ArrowRight");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => Module.ended, { timeout: 10000 });
  const ended = await page.evaluate(() => {
    const m = document.getElementById("message");
    return { text: m.textContent, shown: getComputedStyle(m).display !== "none",
      canvas: getComputedStyle(document.getElementById("screen")).display };
  });
  check("Kraj: the page says the program has ended and offers to start it again",
    ended.shown && ended.text === "The program has ended. Start it again" &&
    ended.canvas === "none", JSON.stringify(ended));
  await Promise.all([page.waitForNavigation(), page.click("#message button")]);
  await page.waitForFunction(() => window.Module && Module.waits >= 1, { timeout: 20000 });
  check("Kraj: started again, a fresh program at its start screen",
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
  await page.waitForFunction(() => Module.waits > 0 && Module.domKeys.length === 0);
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
  await copy.keyboard.press("Space");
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
    const c = document.getElementById("screen").getBoundingClientRect();
    const s = document.getElementById("stage").getBoundingClientRect();
    return { c: [c.x, c.y, c.width, c.height], s: [s.x, s.y, s.width, s.height],
      full: document.fullscreenElement !== null,
      sharp: getComputedStyle(document.getElementById("screen")).imageRendering };
  });
  // As large as the stage allows at 4:3, in its middle, and every pixel a sharp block.
  const fits = (b) => {
    const [cx, cy, cw, ch] = b.c, [sx, sy, sw, sh] = b.s;
    return Math.abs(cw * 3 / 4 - ch) <= 1 && (Math.abs(cw - sw) <= 1 || Math.abs(ch - sh) <= 1) &&
      cw <= sw + 0.5 && ch <= sh + 0.5 && Math.abs(cx - sx - (sw - cw) / 2) <= 1 &&
      Math.abs(cy - sy - (sh - ch) / 2) <= 1 && b.sharp === "pixelated";
  };
  const shown = await box();
  check("the picture at 4:3, as large as the page allows, centred, sharp", fits(shown),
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
    full.full && fits(full) && full.s[2] === 1000 && full.s[3] === 800, JSON.stringify(full));
  await altEnter();
  check("Alt+Enter again: back in the page", !(await box()).full);
  await page.click("#full");
  await sleep(300);
  check("the full-screen button", (await box()).full);
  await page.close();

  // The keys the browser would act on belong to the program; F11 stays the browser's.
  const keys = await newPage(browser);
  await open(keys, "?seed=7");
  await keys.evaluate(() => {
    window.stayed = true; // gone if a key reloads the page
    window.prevented = {};
    window.addEventListener("keydown", (e) => { prevented[e.code] = e.defaultPrevented; });
  });
  const program = ["F1", "F5", "F10", "Backspace", "Tab", "ArrowDown", "PageDown", "Space"];
  for (const k of [...program, "F11"]) await keys.keyboard.press(k);
  await sleep(300);
  const seen = await keys.evaluate(() => ({ prevented, stayed: window.stayed === true,
    scrolled: window.scrollY }));
  check("F1 to F10, F5, Backspace, Tab, the arrows and paging keys are the program's, F11 the " +
    "browser's", program.every((k) => seen.prevented[k] === true) &&
    seen.prevented.F11 === false && seen.stayed && seen.scrolled === 0, JSON.stringify(seen));
  await keys.close();
}

// ---- the pace, and the CPU while the menu waits

// The CPU ticks (user and system) of the browser's processes: its renderers, and all of them.
function cpuTicks(browserPid) {
  let renderer = 0, all = 0;
  const parents = new Map(), ticks = new Map(), renderers = new Set();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^[0-9]+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "latin1");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
      const cmdline = fs.readFileSync(`/proc/${entry}/cmdline`, "latin1");
      if (cmdline.includes("--type=renderer")) renderers.add(Number(entry));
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
  }
  return { renderer, all };
}

const clockTicks = Number(cp.execFileSync("getconf", ["CLK_TCK"]).toString().trim());

// The share of one core the browser's renderers and all its processes take over `ms`.
async function cpuShare(browser, ms) {
  const pid = browser.process().pid;
  const before = cpuTicks(pid);
  await sleep(ms);
  const after = cpuTicks(pid);
  const share = (t) => t / clockTicks / (ms / 1000);
  return { renderer: share(after.renderer - before.renderer), all: share(after.all - before.all) };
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
  const before = (await page.metrics()).TaskDuration;
  const waiting = await cpuShare(browser, 3000);
  const main = ((await page.metrics()).TaskDuration - before) / 3;
  const shares = `main thread ${(100 * main).toFixed(2)} %, renderer ` +
    `${(100 * waiting.renderer).toFixed(1)} %, all of Chromium ${(100 * waiting.all).toFixed(1)} %`;
  check("the menu waits with no CPU: the page's main thread under 1 % of a core, its renderer " +
    "under 5 %", main < 0.01 && waiting.renderer < 0.05, shares);
  figure(`CPU while the menu waits: ${shares} of a core`);
  await typeAtRead(page, "ArrowRight");
  await typeAtRead(page, "ArrowRight");
  await page.keyboard.press("Enter");
  await sleep(500);
  const frames = await presentsIn2s(page);
  check("70 frames a second: 140 within a tenth in 2 s of the animation",
    Math.abs(frames - 140) <= 14, frames.toFixed(1));
  const running = await cpuShare(browser, 2000);
  figure(`the animation at 70 frames a second (30 molecules): ${frames.toFixed(1)} frames in 2 s, ` +
    `renderer ${(100 * running.renderer).toFixed(1)} % of a core`);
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
    ["?seed=abc", "bad value 'abc' for --seed (0 to 65535)"],
    ["?seed=7&fps=2000", "bad value '2000' for --fps (0 to 1000)"],
    ["?speed=3", "unknown parameter 'speed' (the address takes seed, fps, lang and keys)"],
    ["?lang=de", "bad value 'de' for --lang (sr or en)"],
    ["?keys=" + encodeURIComponent("right\nright frob"), "keys:2: 'frob' is not a key script word"],
    ["?keys=" + encodeURIComponent('"abc'), "keys:1: '\"abc' has no closing quote"],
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
    const expected = `The address is not right: ${why}.`;
    check(`${decodeURIComponent(query)}: one line, and the program does not start`,
      seen.line === expected && seen.canvas === "none" && !seen.started, JSON.stringify(seen));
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
async function pageFrames(browser, count, dense = 0, every = 0) {
  const page = await newPage(browser);
  if (every > 0) {
    await page.evaluateOnNewDocument((d, e) => {
      watched.hashFrame = (f) => f <= d || f % e === 0;
    }, dense, every);
  }
  const keys = [...hundred, `wait ${count}`, "pause"].join(" ");
  await page.goto(pageUrl + "?seed=7&fps=0&keys=" + encodeURIComponent(keys));
  await page.waitForFunction(() => document.title === "brownian - paused",
    { timeout: 600000, polling: 500 });
  const seen = await page.evaluate(() => ({ frames: watched.frames, putMs: watched.putMs,
    puts: watched.puts }));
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
  const seen = await pageFrames(browser, count);
  // The animation's frames (the menu's count 0), from the 100th on, the page's caches warm.
  const times = seen.frames.filter((t) => t[0] >= 100);
  const a = times[0], b = times[times.length - 1];
  const ms = (b[2] - a[2]) / (b[0] - a[0]);
  figure(`one animation frame at 100 molecules in the page (physics, drawing, conversion, ` +
    `canvas), as fast as it goes: ${ms.toFixed(3)} ms, of which putImageData ` +
    `${(seen.putMs / seen.puts).toFixed(3)} ms`);
}

// ---- main

(async () => {
  const browser = await launch();
  const session = await browser.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  try {
    figure(`the page: ${fs.statSync(pagePath).size} bytes`);
    await keyboardSession(browser);
    await savedRun(browser);
    await describedScreens(browser);
    await layout(browser);
    await paceAndIdle(browser);
    await address(browser);
    await frameByFrame(browser);
    await frameTime(browser);
  } finally {
    await browser.close();
  }
  const elsewhere = requests.filter((u) => !u.startsWith(pageUrl) && !u.startsWith("data:"));
  check("the page asks for nothing but itself", elsewhere.length === 0, elsewhere.join(" "));
  check("no error in the page", pageErrors.length === 0, pageErrors.join("; "));
  console.log("figures:");
  for (const f of figures) console.log("  " + f);
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})().catch((e) => {
  console.error(e);
  console.log(`web: ${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
