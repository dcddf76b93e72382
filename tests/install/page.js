// SPDX-License-Identifier: MIT
// The web page where the package installs it, opened from disk in Debian's Chromium, headless
// (puppeteer-core of tests/web): it starts, asks for nothing but itself, and its first screen is
// the installed program's, pixel for pixel.
// Usage: node page.js PAGE.html MENU.png   (MENU.png: the native program's shot of its menu)
"use strict";
const fs = require("fs");
const path = require("path");
const { createRequire } = require("module");
const web = createRequire(path.join(__dirname, "..", "web", "package.json"));
const puppeteer = web("puppeteer-core");
const { readPng } = web("./png.js");

const [pagePath, menuPath] = process.argv.slice(2);
if (!pagePath || !menuPath) {
  console.error("usage: node page.js PAGE.html MENU.png");
  process.exit(2);
}

(async () => {
  const url = "file://" + path.resolve(pagePath);
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];
  // Chromium's sandbox refuses to run as root; only then it goes.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: false,
    args });
  const faults = [];
  try {
    const page = await browser.newPage();
    const requests = [];
    page.on("request", (r) => requests.push(r.url()));
    page.on("pageerror", (e) => faults.push(`the page's error: ${e.message}`));
    await page.goto(url + "?lang=sr");
    // The menu waits for its first key.
    await page.waitForFunction(() => window.Module && (Module.waits >= 1 || Module.refused),
      { timeout: 20000 });
    const b64 = await page.evaluate(() => {
      // The page fills its canvas `screen` for a reader that asks.
      Module.showScreen();
      const d = document.getElementById("screen").getContext("2d")
        .getImageData(0, 0, 640, 350).data;
      let s = "";
      for (let i = 0; i < d.length; i += 32768)
        s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));
      return btoa(s);
    });
    const rgba = Buffer.from(b64, "base64");
    const menu = readPng(fs.readFileSync(menuPath));
    let differ = 0;
    for (let n = 0; n < 640 * 350; ++n)
      for (let c = 0; c < 3; ++c)
        if (rgba[4 * n + c] !== menu.rgb[3 * n + c]) { ++differ; break; }
    if (menu.width !== 640 || menu.height !== 350) faults.push(`${menuPath} is not 640 x 350`);
    if (differ) faults.push(`the page's first screen differs from the program's in ${differ} pixels`);
    // The WebAssembly inside it comes as a data: address.
    const others = requests.filter((r) => r.split("?")[0] !== url && !r.startsWith("data:"));
    if (others.length)
      faults.push(`the page asked for more than itself: ${others.map((r) => r.slice(0, 80))}`);
  } catch (e) {
    faults.push(`the page did not start: ${e.message}`);
  } finally {
    await browser.close();
  }
  for (const f of faults) console.log(f);
  if (!faults.length) console.log(`the page from ${path.dirname(pagePath)} shows the program's menu`);
  process.exit(faults.length ? 1 : 0);
})();
