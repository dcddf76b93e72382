// SPDX-License-Identifier: MIT
// The focus: the keys are the picture's while it has it, in the page, after the page's buttons,
// and in the README's frame in a course page, which it takes only when clicked.
"use strict";
const fs = require("fs");
const path = require("path");
const { pageTests, check, differences, canvasRgb, nativeShot, newPage, open, watchKeys,
  typeAtRead, sleep, serve, pagePath } = require("./harness");

async function focus(t, browser) {
  const page = await newPage(browser);
  await open(page, "?seed=7");
  await watchKeys(page);
  const atLoad = await page.evaluate(() => {
    const ring = getComputedStyle(document.getElementById("view"));
    return { focused: document.activeElement.id, ring: ring.outlineStyle,
      width: parseFloat(ring.outlineWidth) };
  });
  await check(t, "focus at load: the picture has it, with a ring", atLoad.focused === "screen" &&
    atLoad.ring === "solid" && atLoad.width >= 2, JSON.stringify(atLoad));
  const before = await canvasRgb(page);
  await page.keyboard.press("Tab");
  const away = await page.evaluate(() => document.activeElement.id);
  // Keys that would move the program's highlight or scroll, none that presses the button.
  for (const k of ["PageDown", "ArrowRight", "ArrowLeft", "End"]) await page.keyboard.press(k);
  await sleep(400);
  const after = await page.evaluate(() => ({ scrolled: window.scrollY, taken: taken.length,
    waiting: Module.keyQueue.size, ring: getComputedStyle(document.getElementById("view")).outlineStyle }));
  await check(t, "Tab: the focus moves to the full-screen button, the page scrolls, the program takes " +
    "no key", away === "full" && after.scrolled > 0 && after.taken === 0 && after.waiting === 0 &&
    after.ring === "none" && differences(before, await canvasRgb(page)) === "",
    JSON.stringify({ away, ...after }));
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.click("#screen");
  await typeAtRead(page, "ArrowRight");
  await check(t, "a click on the picture gives it the keys again",
    differences(await canvasRgb(page), nativeShot(7, ["right"]).rgb) === "");
  await page.close();

  // After the page's own buttons, pressed by a person, the keys are the picture's again.
  const buttons = await newPage(browser);
  await open(buttons, "?seed=7");
  const back = [];
  for (const id of ["#save-run", "#show-keys", "#get-stats", "#show-keys"]) {
    await buttons.click(id);
    await sleep(200);
    back.push(await buttons.evaluate(() => document.activeElement.id));
  }
  await check(t, "after Save this run, the keys on screen switch and a data button the picture has " +
    "the keys again", back.every((id) => id === "screen"), back.join(" "));
  await buttons.close();
  for (const cross of [false, true]) await coursePage(t, browser, cross);
  await phoneFrame(t, browser);
}

// The README's snippet on a phone (390 x 844), the keys on screen shown: its height holds the
// picture and every key, none below the frame's foot nor beyond its side.
async function phoneFrame(t, browser) {
  const readme = fs.readFileSync(path.join(__dirname, "../../../README.md"), "utf8");
  const snippet = /<iframe[\s\S]*?<\/iframe>/.exec(readme)[0];
  const files = { "/brownian.html": fs.readFileSync(pagePath) };
  const port = await serve(files);
  files["/course.html"] = `<!doctype html><html lang="en"><title>a course page</title>
<meta name="viewport" content="width=device-width, initial-scale=1">
<h1>Gases</h1>${snippet.replace(/src="[^"]*"/, 'src="brownian.html?seed=7"')}`;
  const outer = await newPage(browser, { viewport: { width: 390, height: 844 } });
  await outer.goto(`http://127.0.0.1:${port}/course.html`);
  let frame = null;
  for (let n = 0; n < 200 && !frame; ++n, await sleep(50))
    frame = outer.frames().find((f) => f !== outer.mainFrame() && /brownian\.html/.test(f.url()));
  await frame.waitForFunction(() => window.Module && Module.waits >= 1, { timeout: 20000 });
  await frame.evaluate(() => {
    const keys = document.getElementById("show-keys");
    if (!keys.checked) keys.click();
  });
  await sleep(300);
  const seen = await frame.evaluate(() => {
    const w = window.innerWidth, h = window.innerHeight;
    const out = [...document.querySelectorAll("#touch button, #view")].filter((b) => {
      const r = b.getBoundingClientRect();
      return r.top < 0 || r.left < 0 || r.bottom > h || r.right > w;
    }).map((b) => b.dataset.key || b.id);
    return { w, h, out, shown: !document.getElementById("touch").hidden };
  });
  await check(t, "the README's snippet on a phone: the picture and every key on screen inside " +
    "the frame", seen.shown && seen.out.length === 0, JSON.stringify(seen));
  await outer.close();
}

// The README's snippet in a course page, text above it and below, over http: the page in its
// frame waits its turn (the course page keeps its place and its keys, the hint shows) until the
// picture is clicked; then the keys are the program's and full screen holds the player.
async function coursePage(t, browser, cross) {
  const readme = fs.readFileSync(path.join(__dirname, "../../../README.md"), "utf8");
  const snippet = /<iframe[\s\S]*?<\/iframe>/.exec(readme)[0];
  const page = fs.readFileSync(pagePath);
  const pagePort = await serve({ "/brownian.html": page });
  const text = "<p>" + "The lesson's text, a paragraph above the simulation. ".repeat(12) + "</p>\n";
  const files = { "/brownian.html": page };
  const coursePort = await serve(files);
  const where = cross ? `http://localhost:${pagePort}/brownian.html` :
    `http://127.0.0.1:${coursePort}/brownian.html`;
  // The snippet as it is, but where its page is and the run to compare.
  files["/course.html"] = `<!doctype html><html lang="en"><title>a course page</title>
<h1>Gases</h1>${text.repeat(12)}${snippet.replace(/src="[^"]*"/, `src="${where}?seed=7&lang=sr"`)}
${text.repeat(12)}`;
  const what = cross ? "cross origin" : "same origin";
  const outer = await newPage(browser);
  await outer.goto(`http://127.0.0.1:${coursePort}/course.html`);
  let frame = null;
  for (let n = 0; n < 200 && !frame; ++n, await sleep(50))
    frame = outer.frames().find((f) => f !== outer.mainFrame() && f.url().startsWith(where));
  await frame.waitForFunction(() => window.Module && Module.waits >= 1, { timeout: 20000 });
  await sleep(300);
  const atLoad = await outer.evaluate(() => ({ scrolled: window.scrollY,
    focused: document.activeElement.tagName }));
  const inFrame = await frame.evaluate(() => ({ hint: !document.getElementById("hint").hidden,
    text: document.getElementById("hint").textContent, focus: document.hasFocus() }));
  await check(t, `the README's snippet, ${what}: at load the course page keeps its place and the ` +
    "focus, the hint over the picture shows", atLoad.scrolled === 0 && atLoad.focused === "BODY" &&
    inFrame.hint && /^Kliknite na sliku/.test(inFrame.text) && !inFrame.focus,
  JSON.stringify({ ...atLoad, ...inFrame }));
  const before = await canvasRgb(frame);
  await outer.keyboard.press("PageDown");
  await sleep(300);
  const paged = await outer.evaluate(() => window.scrollY);
  await check(t, `${what}: PageDown scrolls the course page, the program takes no key`,
    paged > 0 && differences(before, await canvasRgb(frame)) === "", `scrollY ${paged}`);
  const picture = await frame.$("#screen");
  await picture.click();
  await sleep(200);
  const clickedAt = await outer.evaluate(() => window.scrollY);
  const waits = await frame.evaluate(() => Module.waits);
  await outer.keyboard.press("ArrowRight");
  await frame.waitForFunction((w) => Module.waits > w, { timeout: 10000 }, waits);
  await outer.keyboard.press("PageDown");
  await sleep(300);
  const held = await outer.evaluate(() => window.scrollY);
  const hidden = await frame.evaluate(() => document.getElementById("hint").hidden);
  await check(t, `${what}: a click on the picture gives it the keys: the hint goes, Right moves the ` +
    "menu, PageDown no longer scrolls the course page", hidden && held === clickedAt &&
    differences(await canvasRgb(frame), nativeShot(7, ["right"]).rgb) === "",
  JSON.stringify({ hidden, clickedAt, held }));
  await frame.click("#full");
  await sleep(500);
  const full = await frame.evaluate(() => document.fullscreenElement &&
    document.fullscreenElement.id);
  await check(t, `${what}: the full-screen button in the frame over http holds the player`,
    full === "player", String(full));
  await outer.close();
}

pageTests("the focus", [["the focus", focus]]);
