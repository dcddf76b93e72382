// SPDX-License-Identifier: MIT
// The web page's tests: the page opened from file:// in Debian's Chromium, headless, over the
// DevTools protocol, and in Debian's Firefox ESR over WebDriver BiDi, the two at once, each
// running the same test files (tests/web/page/*.test.js, one a concern) one after the other on
// Node's test runner. Keys are typed on the keyboard and tapped on the page's keys, the canvas
// is read back and compared pixel for pixel with the native program's headless shots of the same
// seed and keys, and the page's figures (its size, its start, the time of a frame, the CPU of the
// animation) are printed at the end. A check one engine cannot make says why.
//
// Usage: node tests/web/page_test.js PAGE.html NATIVE_BROWNIAN WORK_DIR [OPTION...]
//   --engine NAME    chromium or firefox alone (without it, both at once)
//   --only FILES     only these test files, by name, comma-separated: screens,focus,...
//                    (the files of tests/web/page/, without .test.js)
//   --grep PATTERN   only the parts whose names match the regular expression, with all their
//                    checks (Node's --test-name-pattern; a file's suite is "CONCERN [ENGINE]")
//   --frames N       how far seed 7 is compared frame by frame (default 20000)
//   --help           this text
// Each engine's files, downloads and native shots go to WORK_DIR/ENGINE/FILE/.
"use strict";
const cp = require("child_process");
const fs = require("fs");
const path = require("path");

const usage = fs.readFileSync(__filename, "utf8").split("\n")
  .filter((l) => l.startsWith("// Usage:") || l.startsWith("//   ")).map((l) => l.slice(3))
  .join("\n");

const here = path.join(__dirname, "page");
const concerns = fs.readdirSync(here).filter((f) => f.endsWith(".test.js")).sort()
  .map((f) => f.slice(0, -".test.js".length));

function fail(line) {
  console.error(`page_test.js: ${line}\n${usage}`);
  process.exit(2);
}

const positional = [];
const chosen = { engines: ["chromium", "firefox"], only: null, grep: null, frames: "20000" };
const args = process.argv.slice(2);
for (let n = 0; n < args.length; ++n) {
  const a = args[n];
  const value = () => {
    if (n + 1 >= args.length) fail(`${a} needs a value`);
    return args[++n];
  };
  if (a === "--help") {
    console.log(usage);
    process.exit(0);
  } else if (a === "--engine") {
    const e = value();
    if (e !== "chromium" && e !== "firefox") fail(`no engine '${e}': chromium or firefox`);
    chosen.engines = [e];
  } else if (a === "--only") {
    chosen.only = value().split(",").filter((s) => s !== "");
    const unknown = chosen.only.filter((c) => !concerns.includes(c));
    if (unknown.length) fail(`no test file '${unknown.join("', '")}': ${concerns.join(", ")}`);
  } else if (a === "--grep") {
    chosen.grep = value();
    try {
      new RegExp(chosen.grep);
    } catch (e) {
      fail(`--grep: ${e.message}`);
    }
  } else if (a === "--frames") {
    chosen.frames = value();
    if (!/^[1-9][0-9]*$/.test(chosen.frames)) fail(`--frames: '${chosen.frames}' is no number`);
  } else if (a.startsWith("--")) {
    fail(`no option ${a}`);
  } else {
    positional.push(a);
  }
}
if (positional.length !== 3) fail("PAGE.html, NATIVE_BROWNIAN and WORK_DIR are needed");
if (Number(process.versions.node.split(".")[0]) < 20)
  fail(`Node 20 or later is needed for its test runner (this is ${process.version})`);
const [pagePath, nativePath, workDir] = positional.map((p) => path.resolve(p));
for (const [file, what] of [[pagePath, "the page"], [nativePath, "the native program"]])
  if (!fs.existsSync(file)) fail(`${what}, ${file}, is not there`);
fs.rmSync(workDir, { recursive: true, force: true });

// The pace and the CPU first, in both engines at once, while neither runs frames as fast as they
// go; the animation at 100 molecules, which does, last.
const order = (c) => (c === "pace" ? 0 : c === "animation" ? 2 : 1);
const files = (chosen.only || concerns).sort((a, b) => order(a) - order(b) || a.localeCompare(b))
  .map((c) => path.join(here, `${c}.test.js`));
const started = Date.now();
const figures = [`the page: ${fs.statSync(pagePath).size} bytes`];
const totals = { passed: 0, failed: 0, skipped: 0 };

// One test file in one engine, in a test runner of its own; its lines printed as they come,
// each named by its engine.
function runFile(engine, file) {
  const runner = ["--test", `--test-reporter=${path.join(here, "reporter.js")}`,
    "--test-reporter-destination=stdout"];
  if (chosen.grep) runner.push(`--test-name-pattern=${chosen.grep}`);
  // The native program takes the desktop's language where no option names one: the tests run it,
  // and the browsers, in the C locale's, whatever the machine's.
  const env = { ...process.env, LANG: "C.UTF-8" };
  for (const name of ["LANGUAGE", "LC_ALL", "LC_MESSAGES"]) delete env[name];
  const child = cp.spawn(process.execPath, [...runner, file], {
    stdio: ["ignore", "pipe", "inherit"],
    env: { ...env, BROWNIAN_WEB_ENGINE: engine, BROWNIAN_WEB_PAGE: pagePath,
      BROWNIAN_WEB_NATIVE: nativePath, BROWNIAN_WEB_WORK: path.join(workDir, engine),
      BROWNIAN_WEB_FRAMES: chosen.frames },
  });
  let rest = "", counted = false, failedHere = 0;
  const line = (l) => {
    const count = /^web: ([0-9]+) passed, ([0-9]+) failed, ([0-9]+) skipped$/.exec(l);
    if (count) {
      counted = true;
      totals.passed += Number(count[1]);
      failedHere = Number(count[2]);
      totals.failed += failedHere;
      totals.skipped += Number(count[3]);
      return;
    }
    if (l.startsWith("figure: ")) figures.push(`[${engine}] ${l.slice(8)}`);
    console.log(`[${engine}] ${l}`);
  };
  child.stdout.setEncoding("utf8");
  child.stdout.on("data", (chunk) => {
    const lines = (rest + chunk).split("\n");
    rest = lines.pop();
    lines.forEach(line);
  });
  return new Promise((resolve) => child.on("close", (code) => {
    if (rest) line(rest);
    // A runner that ended without its count (it crashed), or failed with none counted, fails.
    if (!counted || (code !== 0 && failedHere === 0)) {
      ++totals.failed;
      console.log(`[${engine}] FAIL ${path.basename(file)}: the test runner ended with status ` +
        `${code}${counted ? "" : " before its count"}`);
    }
    resolve();
  }));
}

// One engine's files, one after the other.
async function runEngine(engine) {
  for (const file of files) await runFile(engine, file);
}

Promise.all(chosen.engines.map(runEngine)).then(() => {
  console.log("figures:");
  for (const f of figures) console.log("  " + f);
  console.log(`the page's tests: ${chosen.engines.join(" and ")}` +
    `${chosen.engines.length > 1 ? " at once" : ""}, ${((Date.now() - started) / 1000).toFixed(0)} s`);
  console.log(`web: ${totals.passed} passed, ${totals.failed} failed, ${totals.skipped} skipped`);
  process.exit(totals.failed === 0 ? 0 : 1);
});
