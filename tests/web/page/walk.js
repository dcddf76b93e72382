// SPDX-License-Identifier: MIT
// The walk through every screen, typed on the keyboard or tapped on the page's keys, each screen
// against the native program's; and its steps, which the live region's test walks too.
"use strict";
const { check, skip, engine, differences, canvasRgb, nativeShot, newPage, open, watchKeys, typeAtRead,
  typeInAnimation, press, sleep, downloaded } = require("./harness");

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
// page's keys at a phone's size, or at `size` in full screen), the animation held by Pause to be
// compared; then on the keyboard F12, or tapped, a molecule marked and "Kraj".
async function keyboardSession(t, browser, { tapping = false, size = [390, 844],
  fullscreen = false } = {}) {
  const seed = 7;
  const how = tapping ? `taps at ${size[0]} x ${size[1]}${fullscreen ? " in full screen" : ""}` :
    "keyboard";
  const page = await newPage(browser, tapping ?
    { viewport: { width: size[0], height: size[1], isMobile: true, hasTouch: true } } : {});
  page.tapping = tapping;
  await open(page, `?seed=${seed}`);
  await watchKeys(page);
  const words = [];
  const compare = async (what) => {
    const diff = differences(await canvasRgb(page), nativeShot(seed, words).rgb);
    await check(t, `${how}: ${what}`, diff === "", diff);
  };
  const noCoarse = "its WebDriver BiDi emulates no touch screen: (pointer: coarse) stays false";
  if (tapping && engine === "firefox") {
    await skip(t, `${how}: the keys on screen shown for a finger`, noCoarse + " (the switch " +
      "shows them here)");
    await page.click("#show-keys");
    await page.click("#screen");
  } else if (tapping && !fullscreen) {
    const seen = await page.evaluate(() => {
      const keys = [...document.querySelectorAll("#touch button[data-key]")];
      return { shown: !document.getElementById("touch").hidden,
        words: keys.map((b) => b.dataset.key).join(" "),
        smallest: Math.min(...keys.map((b) => Math.min(b.offsetWidth, b.offsetHeight))),
        wide: document.documentElement.scrollWidth };
    });
    await check(t, `${how}: the keys on screen shown for a finger, each a button of at least ` +
      "44 px, the page no wider than the screen", seen.shown && seen.smallest >= 44 &&
      seen.wide <= size[0] && seen.words === "left right up down enter esc backspace d t pause " +
      "0 1 2 3 4 5 6 7 8 9", JSON.stringify(seen));
  }
  if (fullscreen) {
    await page.tap("#full");
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
    await sleep(300);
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
    const line = await page.evaluate(() => {
      const p = document.getElementById("paused");
      return p.hidden ? "" : p.textContent;
    });
    await check(t, `${how}: the title and the line on the picture while paused`,
      await page.title() === "brownian - paused" && line === "Pauza: sledeci taster nastavlja",
      `${await page.title()}, ${line}`);
    at(frame);
    lastWasKey = false;
    await compare(`${what} (frame ${frame - start})`);
    await typeInAnimation(page, " "); // ends the pause, and is lost
    await page.waitForFunction(() => document.getElementById("paused").hidden, { timeout: 10000 });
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
  if (tapping) {
    await key("t", "t");
    await sleep(100);
    await hold("the animation with a molecule marked");
  }
  const waits = await page.evaluate(() => Module.waits);
  await key("Escape", "esc");
  await page.waitForFunction((w) => Module.waits > w, { timeout: 10000 }, waits);
  await compare("the menu after Esc");
  if (tapping) {
    for (const k of ["ArrowRight", "ArrowRight", "ArrowRight"]) await typeAtRead(page, k);
    await press(page, "Enter");
    await page.waitForFunction(() => Module.ended === true, { timeout: 10000 }).catch(() => {});
    await check(t, `${how}: Kraj tapped ends the program`, await page.evaluate(() => Module.ended === true));
    await page.close();
    return;
  }

  // F12: the screen as the monitor showed it, 640 x 480, each row the page's row under its
  // centre, as a download.
  await typeAtRead(page, "F12");
  await check(t, "F12: the title names the picture", (await page.title()) ===
    "brownian - saved brownian-0001.png", await page.title());
  const shot = await downloaded("brownian-0001.png");
  const menu = nativeShot(seed, words);
  const expected = Buffer.alloc(640 * 480 * 3);
  for (let y = 0; y < 480; ++y) {
    const from = Math.floor(((2 * y + 1) * 350) / 960);
    menu.rgb.copy(expected, y * 640 * 3, from * 640 * 3, (from + 1) * 640 * 3);
  }
  await check(t, "F12 downloads brownian-0001.png, 640 x 480, the screen at 4:3",
    shot && shot.width === 640 && shot.height === 480 && shot.rgb.equals(expected),
    shot ? `${shot.width} x ${shot.height}` : "no download");

  await page.close();
}

module.exports = { menuSteps, tapSteps, keyboardSession };
