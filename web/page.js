// SPDX-License-Identifier: MIT
// The page around the program, run before it starts: the run's parameters as its arguments,
// the page's language, the stage's layout, full screen, the keys on screen, the focus, "Save
// this run" and "Save as page", and the lines the page shows in the program's place.
(function () {
  // The page as it came, before anything below changes it, for "Save as page": the program's
  // own script, this one, inside.
  const pageAsLoaded = "<!doctype html>\n" + document.documentElement.outerHTML;
  const $ = (id) => document.getElementById(id);
  const stage = $("stage"), screen = $("screen"), message = $("message");
  const hint = $("hint"), full = $("full"), touch = $("touch"), showKeys = $("show-keys");
  let lastError = "";

  const carried = document.querySelector('meta[name="brownian-run"]');
  const params = pageAddress.runParameters(location.search, carried && carried.content);
  const first = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  const lang = pageAddress.language(params.get("lang"), first);
  const words = pageWords[lang];
  document.documentElement.lang = lang;
  document.title = words.title;
  $("title").textContent = words.title;
  $("start").textContent = words.start;
  full.textContent = words.full;
  $("show-keys-label").textContent = words.keys;
  hint.textContent = words.hint;
  const language = $("language");
  language.textContent = words.other;
  language.lang = words.otherLang;
  language.addEventListener("click", function () {
    const p = new URLSearchParams(params);
    p.set("lang", words.otherLang);
    location.search = p.toString();
  });

  const layout = pageLayout.start({ header: document.querySelector("header"), stage,
    controls: $("controls"), touch,
    place(w, h) { if (Module.placeView) Module.placeView(w, h); } });

  function switchFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(function () {});
  }
  full.addEventListener("click", function () {
    switchFullscreen();
    screen.focus();
  });

  // The keys on screen: shown where the pointer is a finger, or when asked for.
  showKeys.checked = window.matchMedia("(pointer: coarse)").matches;
  function showTouch() {
    touch.hidden = !showKeys.checked;
    layout();
  }
  showKeys.addEventListener("change", showTouch);
  pageKeys.keysOnScreen(touch);
  const showHint = pageKeys.hintInFrame(screen, hint);

  // The page says `text` in the program's place.
  function say(text) {
    screen.style.display = "none";
    // Looked up again: the picture's canvas is a new one once WebGL was lost.
    $("view").style.display = "none";
    hint.hidden = true;
    message.style.display = "block";
    message.textContent = text;
  }

  // The program's end unwinds it with an ExitStatus, which no caller is left to take (a
  // rejected promise, or in some browsers an exception).
  window.addEventListener("unhandledrejection", function (e) {
    if (e.reason && e.reason.name === "ExitStatus") e.preventDefault();
  });
  window.addEventListener("error", function (e) {
    if (e.error && e.error.name === "ExitStatus") e.preventDefault();
  });

  // "Save this run" and "Save as page": the keys taken so far as a key script (its first word
  // the seed), a link that repeats it, and a copy of the page with the run inside.
  function runQuery() {
    return pageAddress.runQuery(Module.keptKeys ? Module.keptKeys() : "", params, lang);
  }
  const link = $("run-link");
  $("save-run").addEventListener("click", function () {
    this.blur();
    const script = Module.keptKeys ? Module.keptKeys() : "";
    pageDownloads.download("brownian-run.keys", new Blob([script], { type: "text/plain" }));
    link.value = location.href.split(/[?#]/)[0] + "?" + runQuery();
    link.hidden = false;
    if (navigator.clipboard) navigator.clipboard.writeText(link.value).catch(function () {});
    layout();
  });
  $("save-page").addEventListener("click", function () {
    this.blur();
    const page = pageAsLoaded.replace(/<meta name="brownian-run"[^>]*>\n?/, "").replace("<head>",
      '<head>\n<meta name="brownian-run" content="' + pageAddress.attribute(runQuery()) + '">');
    pageDownloads.download("brownian-run.html", new Blob([page], { type: "text/html" }));
  });

  Module.arguments = pageAddress.programArguments(params, lang);
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) {
    console.warn(text);
    lastError = text;
  };
  Module.switchFullscreen = switchFullscreen;
  Module.layout = layout;
  // A bad address: one line in plain words, and the program does not start.
  Module.refuse = function (line) {
    Module.refused = true;
    say(line);
  };
  // The program has ended ("Kraj"), or stopped on a fault it named in its last line: the
  // button that starts it again has the focus.
  Module.onEnd = function () {
    Module.ended = true;
    document.title = words.title;
    say(lastError ? words.stopped + lastError : words.ended);
    const again = document.createElement("button");
    again.type = "button";
    again.textContent = words.again;
    again.addEventListener("click", function () { location.reload(); });
    message.append(" ", again);
    // The focus goes to it once the key that ended the program is up, so that key does not
    // press it too.
    let given = false;
    const give = function () {
      if (!given) again.focus();
      given = true;
    };
    window.addEventListener("keyup", give, { once: true });
    setTimeout(give, 500);
  };
  showTouch();
  screen.focus();
  showHint();
})();
