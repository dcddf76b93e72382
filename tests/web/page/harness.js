// SPDX-License-Identifier: MIT
// What the page's tests share: the browser (Debian's Chromium over the DevTools protocol, or
// Firefox ESR over WebDriver BiDi, by BROWNIAN_WEB_ENGINE), the page opened from file:// and
// watched, keys typed as a person types them, the canvas read back, the native program's shots
// and texts of the same seed and keys, and the checks. tests/web/page_test.js sets the
// environment each test file reads: BROWNIAN_WEB_PAGE, BROWNIAN_WEB_NATIVE, BROWNIAN_WEB_WORK,
// BROWNIAN_WEB_ENGINE and BROWNIAN_WEB_FRAMES.
"use strict";
const cp = require("child_process");
const fs = require("fs");
const http = require("http");
const path = require("path");
const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const puppeteer = require("puppeteer-core");
const { readPng, rgbOf } = require("../png");

const engine = process.env.BROWNIAN_WEB_ENGINE || "chromium";
const pagePath = process.env.BROWNIAN_WEB_PAGE;
const nativePath = process.env.BROWNIAN_WEB_NATIVE;
if (!pagePath || !nativePath || !process.env.BROWNIAN_WEB_WORK)
  throw new Error("run the page's tests with node tests/web/page_test.js (see its --help)");
const pageUrl = "file://" + path.resolve(pagePath);
// Each test file's own folder, in its engine's.
const workDir = path.resolve(process.env.BROWNIAN_WEB_WORK,
  path.basename(require.main ? require.main.filename : "part", ".test.js"));
fs.rmSync(workDir, { recursive: true, force: true });
fs.mkdirSync(workDir, { recursive: true });
const downloads = path.join(workDir, "downloads");
fs.mkdirSync(downloads);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- checks

// One check of a part, a test of its own: `ok`, and what was seen (`detail`) if not.
async function check(t, name, ok, detail = "") {
  await t.test(name, (c) => {
    assert.ok(ok, detail || "not so");
    if (detail) c.diagnostic(detail);
  });
}

// A check this engine cannot make, and why.
async function skip(t, name, why) {
  await t.test(name, { skip: why }, () => {});
}

// A figure of the page (a size, a time, a share of the CPU): printed, judged by no one.
function figure(text) {
  console.log("figure: " + text);
}

// ---- the native program's shots and texts

let nativeRuns = 0;
// The picture the native program shows after `words` (key script words, one a line), seed
// `seed`: the page as it is (shot) or at 4:3 (picture).
function nativeShot(seed, words, options = [], how = "shot") {
  const n = ++nativeRuns;
  const keys = path.join(workDir, `native-${n}.keys`);
  const shot = path.join(workDir, `native-${n}.png`);
  fs.writeFileSync(keys, [...words, `${how} ${shot}`, ""].join("\n"));
  cp.execFileSync(nativePath, ["--headless", "--seed", String(seed), ...options, "--keys", keys],
    { stdio: ["ignore", "ignore", "inherit"] });
  return readPng(fs.readFileSync(shot));
}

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

// Runs the native program headless on a key script of `words` (one a line) with `options`.
function runNative(words, options = []) {
  const n = ++nativeRuns;
  const keys = path.join(workDir, `native-${n}.keys`);
  fs.writeFileSync(keys, words.join("\n") + "\n");
  cp.execFileSync(nativePath, ["--headless", ...options, "--keys", keys],
    { stdio: ["ignore", "ignore", "inherit"] });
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
let currentPart = "";
// The origins of the tests' own web servers (a course page, the page itself), whose requests are
// the tests' own.
const servedOrigins = [];
const servers = [];

// A web server of the tests' own on 127.0.0.1, serving `files` (path: bytes or text): answers its
// port. Closed when the part's browser closes.
function serve(files) {
  return new Promise((resolve) => {
    const server = http.createServer((req, res) => {
      const file = files[req.url.split("?")[0]];
      if (file === undefined) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, { "content-type": "text/html; charset=utf-8" });
      res.end(file);
    });
    server.listen(0, "127.0.0.1", () => {
      const port = server.address().port;
      servedOrigins.push(`http://127.0.0.1:${port}/`, `http://localhost:${port}/`);
      servers.push(server);
      resolve(port);
    });
  });
}

async function launch() {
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
// screen's canvas (when, and the SHA-1 of its RGBA bytes while hashing is on). The browser's languages are a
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
    pageErrors.push(`${e.message} (${part}, ${page.url().slice(0, 80)})`);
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
      // The browser's own SHA-1 of a copy of the frame's RGBA bytes, as hex: a hash made by a
      // test's own script would run many times slower in Firefox, outside the page's realm.
      const hash = watched.hashFrame && watched.hashFrame(frame) ?
        crypto.subtle.digest("SHA-1", image.data.slice()).then((b) =>
          Array.from(new Uint8Array(b), (x) => x.toString(16).padStart(2, "0")).join("")) : null;
      watched.frames.push([frame, hash, performance.now()]);
    };
  });
  return page;
}

async function open(page, query = "") {
  await page.goto(pageUrl + query);
  await page.waitForFunction(() => window.Module && (Module.waits >= 1 || Module.refused ||
    Module.ended || document.body.dataset.keys === "done"), { timeout: 20000 });
}

// Opens the page on a key script that ends with the animation held by Pause, and waits there.
async function heldBy(page, query) {
  await open(page, query);
  await page.waitForFunction(() => document.body.dataset.keys === "done" &&
    document.title === "brownian - paused", { timeout: 20000 });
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
  return rgbOf(Buffer.from(b64, "base64"));
}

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

// Waits until `test` holds in the page after it has loaded again (a wait in the page itself may
// not follow it into the new document over WebDriver BiDi).
async function afterReload(page, test, ms = 20000) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) {
    try {
      if (await page.evaluate(test)) return;
    } catch {
      // the document between the old and the new
    }
  }
  throw new Error("the page did not load again: " + JSON.stringify(await page.evaluate(() => ({
    b: window.before, m: !!window.Module, w: window.Module && Module.waits, u: location.href,
    e: window.Module && Module.ended }))));
}

// A file the page downloaded, once it is there (null after `ms`): as text, or read as a PNG.
// With `take`, the file is removed once read, so that a later download of that name keeps it.
async function downloadedFile(name, ms = 5000, take = false) {
  const file = path.join(downloads, name);
  for (const end = Date.now() + ms; Date.now() < end && !fs.existsSync(file);) await sleep(50);
  if (!fs.existsSync(file)) return null;
  await sleep(200);
  const bytes = fs.readFileSync(file);
  if (take) fs.rmSync(file);
  return bytes;
}
async function downloaded(name) {
  const bytes = await downloadedFile(name);
  return bytes && readPng(bytes);
}
async function downloadedText(name) {
  const bytes = await downloadedFile(name);
  return bytes && bytes.toString("utf8");
}

// The keys of seed 7's run at 100 molecules: the dialog, 100 typed, the animation.
const hundred = ["right", "enter", "enter", '"100"', "enter", "esc", "right", "enter"];

// The page's animation of seed 7 at 100 molecules, as fast as it goes, up to frame `count`:
// each picture it put on the canvas as [frame, the SHA-1 of its RGBA bytes where hashed, time].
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
  const seen = await page.evaluate(async () => ({
    frames: await Promise.all(watched.frames.map(async (f) => [f[0], await f[1], f[2]])),
    putMs: watched.putMs, puts: watched.puts, by: Module.viewDrawnBy }));
  await page.close();
  return seen;
}

// ---- the CPU the browser takes, and the pace

// The CPU ticks (user and system) of the browser's processes: its renderers, its GPU process,
// and all of them.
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
    } catch {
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

// ---- a file of the page's tests

// The tests of one concern in this engine, in one browser: `parts`, each [name, run(t, browser),
// what each engine lacks for it], in order; then that the page asked for nothing but itself and
// made no error. A part that stops on an error fails, and the others still run.
function pageTests(concern, parts) {
  describe(`${concern} [${engine}]`, () => {
    let browser = null;
    before(async () => { browser = await launch(); });
    after(async () => { if (browser) await browser.close(); });
    for (const [name, run, lacks] of parts) {
      const why = lacks && lacks[engine];
      it(name, why ? { skip: why } : {}, async (t) => {
        currentPart = name;
        try {
          await run(t, browser);
        } finally {
          for (const p of await browser.pages()) if (p.url() !== "about:blank") await p.close();
          for (const server of servers.splice(0)) server.close();
        }
      });
    }
    it("the page asks for nothing but itself", () => {
      const elsewhere = requests.filter((u) => !u.startsWith(pageUrl) && !u.startsWith("data:") &&
        !u.startsWith("blob:") && !u.startsWith("file://" + workDir) &&
        !servedOrigins.some((o) => u.startsWith(o)));
      assert.deepEqual(elsewhere, []);
    });
    it("no error in the page", () => assert.deepEqual(pageErrors, []));
  });
}

module.exports = {
  engine, pagePath, pageUrl, workDir, nativePath, sleep, check, skip, figure, nativeShot,
  nativeDescribed, runNative, differences, newPage, open, heldBy, canvasRgb, viewPixels,
  viewDifferences, watchKeys, press, typeAtRead, typeInAnimation, afterReload, downloaded, serve,
  downloadedText, downloadedFile, hundred, pageFrames, cpuShare, presentsIn2s, pageTests, pageErrors,
  readPng,
};
