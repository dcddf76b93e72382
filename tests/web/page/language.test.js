// SPDX-License-Identifier: MIT
// The language: the browser's, or the address's, and the page's switch.
"use strict";
const { pageTests, check, differences, canvasRgb, nativeShot, newPage, open,
  afterReload } = require("./harness");

async function languages(t, browser) {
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
    await check(t, `the language: ${browserLanguages.join(", ")}${query ? ", " + query.slice(1) : ""} ` +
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
  await check(t, "the language switch: English, the program started again in English",
    label === "English" && new URL(page.url()).searchParams.get("lang") === "en" && diff === "",
    label + " " + diff);
  await page.close();
}

pageTests("the language", [["the language", languages]]);
