// SPDX-License-Identifier: MIT
// The language: the browser's, or the address's, among every catalogue the build has; the page's
// words and the program's screens in it, as the native program shows them; the list that
// switches it; a refusal in its words; a catalogue dropped on the page, checked as the native
// program's --check-language checks it.
"use strict";
const cp = require("child_process");
const fs = require("fs");
const path = require("path");
const { pageTests, check, differences, canvasRgb, nativeShot, newPage, open, heldBy, sleep,
  afterReload, workDir, nativePath, readPng } = require("./harness");
const { catalogues, wordsOf } = require("../po");

// The build's languages: the program's own Serbian first, then by code.
const codes = ["sr", ...["en", ...catalogues().map((c) => c.code).filter((c) => c !== "sr")].sort()];

// The page's language as the page shows it: its element's lang, its heading, its start line, the
// note in English, the list's choice.
function seenLanguage(page) {
  return page.evaluate(() => {
    const note = document.getElementById("note");
    return { lang: document.documentElement.lang, title: document.getElementById("title").textContent,
      note: note.hidden ? "" : note.textContent,
      chosen: document.getElementById("language").value };
  });
}

async function chosen(t, browser) {
  // [the browser's languages, the address's lang=, the page's language, its note in English]
  const table = [
    [["de-AT", "en"], "", "de", ""],
    [["pt-BR"], "", "pt", ""],
    [["sr-Cyrl-RS", "en"], "", "sr-Cyrl", ""],
    [["sr-Latn-RS"], "", "sr", ""],
    [["uk-UA", "ru"], "", "uk", ""],
    [["ja-JP", "ko"], "", "en", "The page has no words in the browser's languages (ja-JP,ko): " +
      "it shows them in English."],
    [[], "", "en", ""],
    [["de-DE"], "lang=el", "el", ""],
    [["de-DE"], "lang=sr-cyrl", "sr-Cyrl", ""],
    [["de-DE"], "lang=ja", "en", "The page has no words in 'ja', the address's lang=: it shows " +
      "them in English."],
    // A saved run's script names its language, which the address's lang= overrides.
    [["de-DE"], "keys=lang%20uk", "uk", ""],
    [["de-DE"], "lang=fr&keys=lang%20uk", "fr", ""],
  ];
  for (const [browserLanguages, query, code, note] of table) {
    const page = await newPage(browser, { languages: browserLanguages });
    await open(page, "?seed=7" + (query ? "&" + query : ""));
    const seen = await seenLanguage(page);
    const title = wordsOf(code)["page.title"];
    const diff = differences(await canvasRgb(page), nativeShot(7, [], ["--lang", code]).rgb);
    await check(t, `[${browserLanguages.join(", ")}]${query ? " " + query : ""}: ${code}, ` +
      `the start screen as --lang ${code} shows it${note ? ", a note in English" : ""}`,
    seen.lang === code && seen.title === title && seen.note === note &&
      seen.chosen === code && diff === "", JSON.stringify(seen) + " " + diff);
    await page.close();
  }
}

// Every text of the page in the words of its language: a text node, a label, a title that is
// not part of one of the language's words (filled in as the page fills them) is a word the page
// shows in another language. The notices in English (lang="en") and the screen reader's
// description of the screens (the program's) are not the page's words.
async function strays(page, words) {
  const named = (place) => (words[place] || "").trim().replace(/\s*:$/, "");
  const values = { about: named("menu.about"), settings: named("menu.settings"),
    simulation: named("menu.simulation"), exit: named("menu.exit"), back: named("dialog.back"),
    languages: codes.join(", ") };
  const allowed = Object.values(words).map((w) => w.replace(/\{([a-z_]+)\}/g,
    (whole, key) => values[key] !== undefined ? values[key] : whole));
  allowed.push(...codes.map((c) => wordsOf(c)["language.name"]), "Alt+Enter");
  const texts = await page.evaluate(() => {
    const out = [];
    const skipped = (e) => e.closest('[lang="en"], #described, script, style, canvas');
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode())
      if (!skipped(n.parentElement)) out.push(n.textContent);
    for (const e of document.querySelectorAll("[aria-label], [title]")) {
      if (skipped(e) && e.tagName !== "CANVAS") continue;
      for (const a of ["aria-label", "title"]) if (e.hasAttribute(a)) out.push(e.getAttribute(a));
    }
    return out;
  });
  // A word with values of its own ({seconds}) stands for every text it makes.
  const made = allowed.filter((w) => /\{[a-z_]+\}/.test(w)).map((w) => new RegExp("^" +
    w.split(/\{[a-z_]+\}/).map((p) => p.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")).join(".*") + "$", "s"));
  return texts.map((s) => s.trim()).filter((s) => s !== "" && (s.match(/\p{L}/gu) || []).length > 1 &&
    !allowed.some((w) => w.includes(s)) && !made.some((m) => m.test(s)));
}

// Each language's page: its words, every one of the language's, and the about box, the
// settings dialog and the animation with its figures as the native program draws them in it.
async function everyLanguage(t, browser) {
  const page = await newPage(browser, { languages: [] });
  await open(page, "?seed=7");
  const listed = await page.$$eval("#language option", (o) => o.map((e) => [e.value, e.textContent,
    e.lang]));
  await check(t, "the list: every language of the build, each by its own name",
    JSON.stringify(listed) === JSON.stringify(codes.map((c) => [c, wordsOf(c)["language.name"], c])),
    JSON.stringify(listed));
  await page.close();

  // [the keys, what they show, whether the animation runs there (held by Pause)]
  const screens = [
    [["enter"], "the about box", false],
    [["right", "enter"], "the settings dialog", false],
    [["right", "right", "enter", "wait 3", "d", "wait 3"], "the animation with its figures", true],
  ];
  for (const code of codes) {
    const words = wordsOf(code);
    let faults = [];
    for (const [steps, what, animated] of screens) {
      const p = await newPage(browser, { languages: [] });
      const query = `?seed=7&lang=${code}&keys=`;
      if (animated) {
        await heldBy(p, query + encodeURIComponent([...steps, "pause"].join(" ")));
      } else {
        await open(p, query + encodeURIComponent(steps.join(" ")));
        await p.waitForFunction(() => document.body.dataset.keys === "done" && Module.waits >= 1,
          { timeout: 20000 });
      }
      const diff = differences(await canvasRgb(p), nativeShot(7, steps, ["--lang", code]).rgb);
      if (diff) faults.push(`${what}: ${diff}`);
      if (steps.length === 1) faults = faults.concat((await strays(p, words)).map((s) =>
        `not its word: "${s}"`));
      await p.close();
    }
    await check(t, `${code}: every text of the page in its words; the screens as --lang ${code} ` +
      "draws them", faults.length === 0, faults.slice(0, 5).join("; "));
  }
}

// The list switches the language: the program starts again in the one chosen, the rest of the
// run's address kept.
async function theSwitch(t, browser) {
  const page = await newPage(browser);
  await open(page, "?seed=8");
  await page.evaluate(() => { window.before = true; });
  await page.select("#language", "de");
  await afterReload(page, () => !window.before && window.Module && Module.waits >= 1);
  const seen = await seenLanguage(page);
  const diff = differences(await canvasRgb(page), nativeShot(8, [], ["--lang", "de"]).rgb);
  const query = new URL(page.url()).searchParams;
  await check(t, "the list: German chosen, the program started again in German, seed 8 kept",
    seen.lang === "de" && seen.chosen === "de" && query.get("lang") === "de" &&
    query.get("seed") === "8" && diff === "", JSON.stringify(seen) + " " + diff);
  await page.close();
}

// A bad value of the address is named under the picture in the page's language, keys that do not
// read are refused in it.
async function refused(t, browser) {
  for (const [languages, query, code, place, values, where] of [
    [["de-DE"], "?seed=abc", "de", "page.bad_seed", ["abc"], "#notes p"],
    [["sr-Cyrl-RS"], "?seed=7&fps=fast", "sr-Cyrl", "page.bad_fps", ["fast"], "#notes p"],
    [["uk-UA"], "?seed=7&speed=3&keys=frob", "uk", "page.refuse_keys",
      ["1", "'frob' is not a key script word"], "#message"],
    [["fr-FR"], "?lang=es&keys=" + encodeURIComponent(Array(21).fill("shot a.png").join(" ")), "es",
      "page.refuse_pictures", ["20", "21"], "#message"],
  ]) {
    const page = await newPage(browser, { languages });
    await open(page, query);
    await sleep(300);
    const line = await page.$eval(where, (m) => m.textContent).catch(() => "(none)");
    let expected = wordsOf(code)[place];
    for (const v of values) expected = expected.replace(/%[ds]/, v);
    await check(t, `${decodeURIComponent(query).slice(0, 40)}: in ${code}`, line === expected, line);
    await page.close();
  }
}

// Drops a file on the page, as a person drags one from their files.
async function drop(page, name, text) {
  await page.evaluate((n, s) => {
    window.before = true;
    const data = new DataTransfer();
    data.items.add(new File([s], n, { type: "text/plain" }));
    document.dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true,
      cancelable: true }));
  }, name, text);
  await afterReload(page, () => !window.before && window.Module && Module.catalogueShown &&
    Module.waits >= 1);
}

// The SHA-1 of the sheet's pixels as RGBA bytes, in the page.
function sheetHash(page) {
  return page.evaluate(async () => {
    const s = document.getElementById("sheet");
    const d = s.getContext("2d").getImageData(0, 0, s.width, s.height).data;
    const b = await crypto.subtle.digest("SHA-1", d);
    return Array.from(new Uint8Array(b), (x) => x.toString(16).padStart(2, "0")).join("");
  });
}

// A catalogue dropped on the page: the check's lines, the native program's for the same file;
// its sheet, the native program's pixel for pixel; the page and the screens in its words; and
// the page without it again. A file that is no catalogue: why, and the page as it was.
async function dropped(t, browser) {
  const esperanto = fs.readFileSync(path.join(__dirname, "..", "..", "e2e", "cases", "eo.po"),
    "utf8");
  // Two faults: the about item too wide for its cell, the "Back to the menu" row untranslated.
  const faulty = esperanto
    .replace(/(msgctxt "menu.about"\nmsgid "[^"]*"\nmsgstr )"[^"]*"/, '$1"      Pri la programo kaj ĝia aŭtoro"')
    .replace(/(msgctxt "dialog.back"\nmsgid "[^"]*"\nmsgstr )"[^"]*"/, '$1""');
  const cases = [["eo.po", faulty, true], ["notes.po", 'msgid "no end\n', false]];
  for (const [name, text, read] of cases) {
    const dir = path.join(workDir, "dropped-" + path.basename(name, ".po"));
    fs.mkdirSync(dir, { recursive: true });
    fs.writeFileSync(path.join(dir, name), text);
    const run = cp.spawnSync(nativePath, ["--check-language", name], { cwd: dir, encoding: "utf8" });
    const lines = run.stdout.split("\n").filter((l) => l !== "");

    const page = await newPage(browser);
    await open(page, "?seed=7");
    await drop(page, name, text);
    const shown = await page.evaluate(() => ({ ...Module.catalogueShown,
      line: document.getElementById("catalogue-line").textContent,
      items: Array.from(document.querySelectorAll("#catalogue-faults li"), (l) => l.textContent),
      sheet: document.getElementById("sheet").hidden ? "hidden" :
        `${document.getElementById("sheet").width} x ${document.getElementById("sheet").height}` }));
    const seen = await seenLanguage(page);
    if (read) {
      const sheet = readPng(fs.readFileSync(path.join(dir, "eo.png")));
      const rgba = Buffer.alloc(sheet.width * sheet.height * 4, 255);
      for (let i = 0; i < sheet.width * sheet.height; ++i) sheet.rgb.copy(rgba, 4 * i, 3 * i, 3 * i + 3);
      const hash = require("crypto").createHash("sha1").update(rgba).digest("hex");
      await check(t, `${name}: the check's ${lines.length} lines, as --check-language prints them`,
        run.status === 1 && lines.length === 2 && JSON.stringify(shown.lines) === JSON.stringify(lines) &&
        JSON.stringify(shown.items) === JSON.stringify(lines), JSON.stringify(shown.lines));
      await check(t, `${name}: its sheet of screens, the native program's pixel for pixel`,
        shown.sheet === `${sheet.width} x ${sheet.height}` && await sheetHash(page) === hash,
        shown.sheet);
      const word = (place) => new RegExp(`msgctxt "${place}"\nmsgid "[^"]*"\nmsgstr "([^"]*)"`)
        .exec(text)[1].trim();
      const described = await page.$eval("#described", (d) => d.textContent);
      await check(t, `${name}: the page in its words, the program's screens too`,
        seen.lang === "eo" && seen.title === word("page.title") &&
        described.includes(word("menu.settings")) &&
        differences(await canvasRgb(page), nativeShot(7, []).rgb) !== "",
        JSON.stringify(seen) + " " + described);
    } else {
      await check(t, `${name}: not a catalogue: why, as --check-language says, and the page as it was`,
        run.status === 1 && !shown.read && shown.sheet === "hidden" && lines.length === 1 &&
        shown.line.includes(lines[0]) && seen.lang === "sr" &&
        differences(await canvasRgb(page), nativeShot(7, []).rgb) === "",
        JSON.stringify({ shown, lines, seen }));
    }
    await page.evaluate(() => { window.before = true; });
    await page.click("#catalogue-leave");
    await afterReload(page, () => !window.before && window.Module && Module.waits >= 1);
    const left = await page.evaluate(() => ({ lang: document.documentElement.lang,
      hidden: document.getElementById("catalogue").hidden, shown: !!Module.catalogueShown }));
    await check(t, `${name}: left, the page without it`, left.lang === "sr" && left.hidden &&
      !left.shown && differences(await canvasRgb(page), nativeShot(7, []).rgb) === "",
    JSON.stringify(left));
    await page.close();
  }
}

pageTests("the language", [
  ["the language chosen", chosen],
  ["every language", everyLanguage],
  ["the switch", theSwitch],
  ["a refusal", refused],
  ["a dropped catalogue", dropped],
]);
