// SPDX-License-Identifier: MIT
// The page's benchmark: what the animation costs the browser, in headless Chromium without a GPU
// (the processor draws the picture, as on school machines without a working graphics driver,
// remote desktops and virtual machines), this build's page against another's (the one before a
// change) in the same run. At each size, seed 7's animation at 100 molecules with the panel, 70
// frames a second: the page's main thread (Chromium's task time), its renderer and GPU process
// (their CPU by /proc), the same for each frame presented, and the frames presented in 2 s with
// the CPU throttled 4 and 6 times.
// The pages take turns, a fresh tab each time, in a new order every round; each figure is the
// median of the rounds with their range.
//
// Usage: node bench/page.js PAGE.html [BEFORE.html] [--rounds N] [--seconds S] [--query Q]
//                           [--size NAME]
//   --rounds N    rounds, each page once at each size (default 5)
//   --seconds S   the time the CPU is measured over, each time (default 3)
//   --query Q     more of the address for both pages (&draw=webgl, for instance)
//   --size NAME   only the sizes whose names hold NAME (1366, 1920, phone)
"use strict";
const fs = require("fs");
const path = require("path");
const { createRequire } = require("module");

const puppeteer = createRequire(path.join(__dirname, "../tests/web/package.json"))(
  "puppeteer-core");
const { cpuTicks, clockTicks } = require("../tests/web/cpu");

const usage = fs.readFileSync(__filename, "utf8").split("\n")
  .filter((l) => l.startsWith("// Usage:") || l.startsWith("//   ")).map((l) => l.slice(3))
  .join("\n");

function fail(line) {
  console.error(`page.js: ${line}\n${usage}`);
  process.exit(2);
}

const pages = [];
const chosen = { rounds: 5, seconds: 3, query: "", size: "" };
const args = process.argv.slice(2);
for (let n = 0; n < args.length; ++n) {
  const a = args[n];
  const number = () => {
    const v = Number(args[++n]);
    if (!(v > 0) || !Number.isInteger(v)) fail(`${a} needs a whole number above 0`);
    return v;
  };
  if (a === "--help") {
    console.log(usage);
    process.exit(0);
  } else if (a === "--rounds") {
    chosen.rounds = number();
  } else if (a === "--seconds") {
    chosen.seconds = number();
  } else if (a === "--query") {
    if (n + 1 >= args.length) fail("--query needs a value");
    chosen.query = args[++n];
  } else if (a === "--size") {
    if (n + 1 >= args.length) fail("--size needs a value");
    chosen.size = args[++n];
  } else if (a.startsWith("--")) {
    fail(`no option ${a}`);
  } else {
    pages.push(path.resolve(a));
  }
}
if (pages.length < 1 || pages.length > 2) fail("one or two pages are needed");
for (const p of pages) if (!fs.existsSync(p)) fail(`${p} is not there`);

const sizes = [
  { name: "1366 x 768", viewport: { width: 1366, height: 768 } },
  { name: "1920 x 1080", viewport: { width: 1920, height: 1080 } },
  { name: "phone 390 x 844 at 3x", viewport: { width: 390, height: 844, deviceScaleFactor: 3 } },
].filter((s) => s.name.includes(chosen.size));
if (sizes.length === 0) fail(`no size's name holds ${chosen.size}`);
// Seed 7: the dialog, 100 molecules, the animation (the panel on).
const keys = "right enter enter \"100\" enter esc right enter";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function launch() {
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];
  // Chromium's sandbox refuses to run as root; only then it goes.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: false, args });
}

// Frames presented in 2 s of the page's clock.
function presentsIn2s(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const p0 = Module.presents, t0 = performance.now();
    setTimeout(() => resolve((Module.presents - p0) * 2000 / (performance.now() - t0)), 2000);
  }));
}

// One page at one size: its figures.
async function measure(browser, file, size, query) {
  const page = await browser.newPage();
  await page.setViewport(size.viewport);
  await page.goto("file://" + file + "?seed=7" + query + "&keys=" + encodeURIComponent(keys));
  await page.waitForFunction(() => document.body.dataset.keys === "done", { timeout: 30000 });
  await sleep(1000);
  const pid = browser.process().pid;
  const ms = chosen.seconds * 1000;
  const presents = () => page.evaluate(() => Module.presents);
  const task0 = (await page.metrics()).TaskDuration, cpu0 = cpuTicks(pid), p0 = await presents();
  await sleep(ms);
  const task1 = (await page.metrics()).TaskDuration, cpu1 = cpuTicks(pid), p1 = await presents();
  const share = (t) => (100 * t) / clockTicks / (ms / 1000);
  const figures = { main: (100 * (task1 - task0)) / (ms / 1000),
    renderer: share(cpu1.renderer - cpu0.renderer), gpu: share(cpu1.gpu - cpu0.gpu) };
  figures.rendererGpu = figures.renderer + figures.gpu;
  figures.together = figures.main + figures.rendererGpu;
  // The main thread's time and all three's for each frame presented meanwhile, ms.
  const frames = Math.max(1, p1 - p0);
  figures.mainMs = (1000 * (task1 - task0)) / frames;
  figures.togetherMs = (10 * figures.together * (ms / 1000)) / frames;
  const cdp = await page.createCDPSession();
  for (const rate of [4, 6]) {
    await cdp.send("Emulation.setCPUThrottlingRate", { rate });
    await sleep(500);
    figures[`frames${rate}x`] = await presentsIn2s(page);
  }
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  figures.drawnBy = await page.evaluate(() => Module.viewDrawnBy || "css");
  await page.close();
  return figures;
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

// "median (min-max)"
function spread(values, digits = 1) {
  const f = (x) => x.toFixed(digits);
  return `${f(median(values))} (${f(Math.min(...values))}-${f(Math.max(...values))})`;
}

async function main() {
  const browser = await launch();
  const seen = pages.map(() => sizes.map(() => []));
  for (let round = 0; round < chosen.rounds; ++round) {
    for (let s = 0; s < sizes.length; ++s) {
      // Each round the other page first.
      const order = pages.map((_, i) => i);
      if (round % 2) order.reverse();
      for (const i of order)
        seen[i][s].push(await measure(browser, pages[i], sizes[s], chosen.query));
    }
    process.stderr.write(`page.js: round ${round + 1} of ${chosen.rounds}\n`);
  }
  await browser.close();
  console.log(`the page in headless Chromium without a GPU, seed 7 at 100 molecules with the ` +
    `panel, 70 frames a second; ${chosen.rounds} rounds, each figure the median (min-max), CPU ` +
    `in % of a core over ${chosen.seconds} s:`);
  const names = pages.map((p, i) => (i === 0 ? "this page" : "before") +
    ` (${path.relative(process.cwd(), p)})`);
  for (let s = 0; s < sizes.length; ++s) {
    console.log(`  ${sizes[s].name}:`);
    for (let i = 0; i < pages.length; ++i) {
      const runs = seen[i][s];
      const pick = (k) => runs.map((r) => r[k]);
      console.log(`    ${names[i]}, drawn by ${runs[0].drawnBy}: main thread ${spread(pick("main"))}, ` +
        `renderer + GPU process ${spread(pick("rendererGpu"))} (renderer ${spread(pick("renderer"))}, ` +
        `GPU ${spread(pick("gpu"))}), main + renderer + GPU ${spread(pick("together"))}; a frame: ` +
        `main thread ${spread(pick("mainMs"), 2)} ms, all three ${spread(pick("togetherMs"), 2)} ` +
        `ms; frames in ` +
        `2 s at 4x ${spread(pick("frames4x"), 0)}, at 6x ${spread(pick("frames6x"), 0)}`);
    }
    if (pages.length === 2) {
      // Round by round, this page's sum against the other's.
      const ratios = seen[0][s].map((r, n) => r.together / seen[1][s][n].together);
      console.log(`    main + renderer + GPU, this page / before, round by round: ` +
        `${spread(ratios, 2)}`);
    }
  }
}

main().catch((e) => {
  console.error(`page.js: ${e.message}`);
  process.exit(1);
});
