// SPDX-License-Identifier: MIT
// The run the page starts: its address's parameters (or those a saved page carries inside it),
// the program's arguments, and the parameters of a link that repeats a run. The page's language is the program's choice (src/host/main_web.cpp).
/* exported pageAddress */
const pageAddress = (function () {
  // The run's parameters: the address's (`search`, "?seed=7..."); for a saved page, the run it
  // carries (`carried`, "seed=7...", or null) with those of the address's parts it does not
  // name (?draw=canvas), unless the address has a run of its own (keys=).
  function runParameters(search, carried) {
    const asked = new URLSearchParams(search || "");
    if (!carried || asked.has("keys")) return asked;
    const run = new URLSearchParams(carried);
    asked.forEach(function (value, name) {
      if (!run.has(name)) run.append(name, value);
    });
    return run;
  }

  // The program's arguments, name, value, name, value ...: every parameter of the run, then the
  // browser's languages, most wanted first, among which the program finds the page's where the
  // run names none. The program leaves alone the parts it does not take, and names a value it
  // cannot use.
  function programArguments(params, browserLanguages) {
    const args = [];
    params.forEach(function (value, name) { args.push(name, value); });
    args.push("browser-languages", (browserLanguages || []).join(","));
    return args;
  }

  // The parameters of a link that repeats a run, from the keys the program kept (a key script
  // whose first word is its seed): the seed, the run's pace (?fps=) if it had one, the language
  // it showed, and the keys.
  function runQuery(script, params, lang) {
    const words = script.replace(/#[^\n]*/g, "").trim().split(/\s+/);
    const seed = words[0] === "seed" ? words[1] : "";
    const out = new URLSearchParams();
    if (seed) out.set("seed", seed);
    const fps = params.get("fps");
    if (fps !== null) out.set("fps", fps);
    out.set("lang", lang);
    out.set("keys", (seed ? words.slice(2) : words).join(" "));
    return out.toString();
  }

  // `text` as the value of an HTML attribute in double quotes.
  function attribute(text) {
    return text.replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/</g, "&lt;");
  }

  return { runParameters, programArguments, runQuery, attribute };
})();
if (typeof module === "object") module.exports = pageAddress;
