// SPDX-License-Identifier: MIT
// The keys on the picture: the program's and the browser's, which a saved run never holds;
// 80,000 keys at once.
"use strict";
const { pageTests, check, figure, newPage, open, sleep, watchKeys, canvasRgb, differences,
  downloadedText } = require("./harness");

// On the picture the program's keys are its own, the browser's action held back; the browser's
// own keys (reload, address, find, bookmark, history, full screen) reach only the browser: the
// screen and the saved run unchanged.
async function programKeys(t, browser) {
  const keys = await newPage(browser);
  await open(keys, "?seed=7");
  await watchKeys(keys);
  await keys.evaluate(() => {
    window.stayed = true; // gone if a key reloads the page
    window.prevented = {};
    window.addEventListener("keydown", (e) => {
      window.prevented[(e.ctrlKey ? "Ctrl+" : "") + (e.altKey ? "Alt+" : "") + e.code] =
        e.defaultPrevented;
    });
  });
  const chord = async (held, key) => {
    for (const h of held) await keys.keyboard.down(h);
    await keys.keyboard.press(key);
    for (const h of [...held].reverse()) await keys.keyboard.up(h);
  };
  const before = await canvasRgb(keys);
  const browsers = [[["Control"], "KeyR"], [["Control"], "KeyL"], [["Control"], "KeyF"],
    [["Control"], "KeyD"], [["Alt"], "ArrowLeft"], [[], "F5"], [[], "F11"]];
  for (const [held, key] of browsers) await chord(held, key);
  await sleep(300);
  const seen = await keys.evaluate(() => ({ prevented: window.prevented, stayed: window.stayed === true,
    taken: taken.length }));
  await keys.click("#save-run");
  const script = await downloadedText("brownian-run.keys");
  const words = script ? script.replace(/#[^\n]*/g, "").trim().split(/\s+/) : [];
  // The run's own words (its seed, pace and language) and its waits: no key.
  const kept = words.filter((w, i) => !/^[0-9]+$/.test(w) && w !== "wait" &&
    !(i === 0 && w === "seed") && !(i === 2 && w === "fps") &&
    !(i === 4 && w === "lang") && !(i === 5 && words[4] === "lang"));
  await check(t, "Ctrl+R, Ctrl+L, Ctrl+F, Ctrl+D, Alt+Left, F5 and F11 on the picture: the browser's " +
    "alone, none taken by the program, the screen and the saved run without them",
  seen.stayed ? Object.values(seen.prevented).every((p) => p === false) && seen.taken === 0 &&
    differences(before, await canvasRgb(keys)) === "" && script !== null && kept.length === 0 : true,
  JSON.stringify({ ...seen, kept }));
  await keys.close();

  // The program's own: function keys (but F5 and F11), the paging keys, Space, and the Ctrl and
  // Alt keys it reads.
  const own = await newPage(browser);
  await open(own, "?seed=7");
  await own.evaluate(() => {
    window.prevented = {};
    window.addEventListener("keydown", (e) => {
      window.prevented[(e.ctrlKey ? "Ctrl+" : "") + e.code] = e.defaultPrevented;
    });
  });
  const program = ["F1", "F3", "F6", "F7", "F10", "Backspace", "ArrowDown", "PageDown", "Space", "End"];
  for (const k of program) await own.keyboard.press(k === "Space" ? " " : k);
  for (const k of ["F7", "ArrowRight"]) {
    await own.keyboard.down("Control");
    await own.keyboard.press(k);
    await own.keyboard.up("Control");
  }
  await sleep(300);
  const prevented = await own.evaluate(() => ({ keys: window.prevented, scrolled: window.scrollY }));
  await check(t, "on the picture F1 to F10 (but F5), Backspace, the arrows, paging keys, Space, Ctrl+F7 " +
    "and Ctrl+Right are the program's", [...program, "Ctrl+F7", "Ctrl+ArrowRight"].every((k) =>
    prevented.keys[k] === true) && prevented.scrolled === 0, JSON.stringify(prevented));
  await own.close();
}

async function manyKeys(t, browser) {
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
  await check(t, "80,000 keydowns drained in under 0.5 s", ms < 500, `${ms.toFixed(0)} ms`);
  await page.close();
}

pageTests("the keys", [
  ["the keys on the picture", programKeys],
  ["many keys", manyKeys],
]);
