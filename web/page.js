// SPDX-License-Identifier: MIT
// The page around the program, run before it starts: the run's parameters as its arguments,
// the page's language and look, the player's layout, full screen, the keys on screen, the focus,
// the lines under the picture, "Save this run" and "Save as page", the run's data, and the lines
// the page shows in the program's place.
(function () {
  // The page as it came, before anything below changes it, for "Save as page": the program's
  // own script, this one, inside.
  const pageAsLoaded = "<!doctype html>\n" + document.documentElement.outerHTML;
  const $ = (id) => document.getElementById(id);
  const player = $("player"), stage = $("stage"), screen = $("screen"), message = $("message");
  const hint = $("hint"), full = $("full"), touch = $("touch"), showKeys = $("show-keys");
  const notes = $("notes");
  const framed = window.self !== window.top;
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
  $("contrast-label").textContent = words.contrast;
  $("reading-label").textContent = words.reading;
  const reading = $("reading");
  reading.querySelectorAll("option").forEach(function (o, n) { o.textContent = words.readings[n]; });
  $("data-label").textContent = words.data;
  $("get-stats").textContent = words.stats;
  $("get-trace").textContent = words.trace;
  $("get-plot").textContent = words.plot;
  $("get-film").textContent = words.film;
  $("record-label").textContent = words.record;
  hint.textContent = words.hint;
  screen.setAttribute("aria-label", words.picture);

  // A line under the picture, in the page's language (the status region says it too).
  function note(line) {
    const p = document.createElement("p");
    p.textContent = line;
    notes.append(p);
  }
  // The lines that a later one of the same kind takes the place of.
  const lines = {};
  function noteOnce(kind, line) {
    if (lines[kind]) lines[kind].remove();
    note(line);
    lines[kind] = notes.lastChild;
  }
  // A value of the address in a line: cut to a readable length.
  const shown = (v) => (v.length > 40 ? v.slice(0, 40) + "\u2026" : v);
  const asked = params.get("lang");
  if (asked !== null && asked !== lang) note(words.bad.lang(shown(asked)));

  // After a press of one of the page's own buttons by its user (a click, a tap, Enter or Space
  // on it), the keys go back to the picture, where they were.
  function backToPicture(e) {
    if (e && e.isTrusted) screen.focus({ preventScroll: true });
  }

  const language = $("language");
  language.textContent = words.other;
  language.lang = words.otherLang;
  language.addEventListener("click", function () {
    const p = new URLSearchParams(params);
    p.set("lang", words.otherLang);
    location.search = p.toString();
  });

  const layout = pageLayout.start({ header: document.querySelector("header"), player, stage, notes,
    controls: $("controls"), touch,
    place(w, h) { if (Module.placeView) Module.placeView(w, h); } });

  // Full screen holds the player: the picture and, when they are shown, the keys on screen.
  function switchFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (player.requestFullscreen) player.requestFullscreen().catch(function () {});
  }
  full.addEventListener("click", function (e) {
    switchFullscreen();
    // Pressed by a script, not a person, the button still gives the keys to the picture.
    if (e.isTrusted) backToPicture(e);
    else screen.focus({ preventScroll: true });
  });

  // The keys on screen: shown where the pointer is a finger, or when asked for.
  showKeys.checked = window.matchMedia("(pointer: coarse)").matches;
  function showTouch() {
    touch.hidden = !showKeys.checked;
    layout();
  }
  showKeys.addEventListener("change", function (e) {
    showTouch();
    backToPicture(e);
  });
  pageKeys.keysOnScreen(touch);
  const showHint = pageKeys.hintInFrame(screen, hint);

  // The high-contrast look: the run again in it, or in the program's own colours.
  const contrast = $("contrast");
  contrast.addEventListener("change", function () {
    const p = new URLSearchParams(params);
    p.set("look", contrast.checked ? "contrast" : "default");
    location.search = p.toString();
  });
  // The live region's pace for the panel's values (WCAG 2.2.2: the user can change it or stop).
  reading.addEventListener("change", function (e) {
    if (Module._brownian_reading_every) Module._brownian_reading_every(Number(reading.value));
    backToPicture(e);
  });

  // The page says `text` in the program's place.
  function say(text) {
    screen.style.display = "none";
    // Looked up again: the picture's canvas is a new one once WebGL was lost.
    $("view").style.display = "none";
    hint.hidden = true;
    $("paused").hidden = true;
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

  // ---- the run's files: its keys ("Save this run", "Save as page") and its data, all made by
  // the program at its next look, so that those asked for together are of one moment.

  const wanted = { run: false, page: false };
  function ask(files) {
    if (!Module._brownian_ask) return;
    Module._brownian_ask(files);
    // A program that has ended makes them at once; one that waits for a key is woken for them.
    if (Module.ended) Module._brownian_serve_now();
    else pageKeys.rouse();
  }
  const keysFile = 1;

  const link = $("run-link");
  function savedRun(script) {
    const query = pageAddress.runQuery(script, params, lang);
    if (wanted.run) {
      wanted.run = false;
      pageDownloads.download("brownian-run.keys", new Blob([script], { type: "text/plain" }));
      link.value = location.href.split(/[?#]/)[0] + "?" + query;
      link.hidden = false;
      if (location.protocol === "file:") {
        // A file's address opens nothing on another machine.
        noteOnce("link", words.fileLink($("save-page").textContent));
      } else if (navigator.clipboard) {
        navigator.clipboard.writeText(link.value).then(function () {
          noteOnce("link", words.copied);
        }, function () {});
      }
      layout();
    }
    if (wanted.page) {
      wanted.page = false;
      const page = pageAsLoaded.replace(/<meta name="brownian-run"[^>]*>\n?/, "").replace("<head>",
        '<head>\n<meta name="brownian-run" content="' + pageAddress.attribute(query) + '">');
      pageDownloads.download("brownian-run.html", new Blob([page], { type: "text/html" }));
    }
  }
  Module.onFile = function (name, bytes, type) {
    if (name === "brownian-run.keys") savedRun(new TextDecoder().decode(bytes));
    else pageDownloads.download(name, new Blob([bytes], { type }));
  };
  $("save-run").addEventListener("click", function (e) {
    wanted.run = true;
    ask(keysFile);
    backToPicture(e);
  });
  $("save-page").addEventListener("click", function (e) {
    wanted.page = true;
    ask(keysFile);
    backToPicture(e);
  });
  for (const b of $("data").querySelectorAll("button[data-file]")) {
    b.addEventListener("click", function (e) {
      ask(Number(b.dataset.file));
      backToPicture(e);
    });
  }
  const record = $("record");
  record.addEventListener("change", function (e) {
    if (Module._brownian_record) Module._brownian_record(record.checked ? 1 : 0);
    pageKeys.rouse();
    backToPicture(e);
  });
  // What the data hold, about once a second: the trace's button once a molecule was marked, the
  // film's length and size.
  const filmHeld = $("film-held");
  Module.onDataHeld = function (frames, traced, filmMs, filmBytes, film) {
    $("get-trace").hidden = traced === 0;
    if (film === 1) {
      filmHeld.textContent = words.filmHeld((filmMs / 1000).toFixed(1),
        (filmBytes / 1e6).toFixed(1));
    } else if (film === 2) {
      if (!lines.film) noteOnce("film", words.filmFull);
      filmHeld.textContent = words.filmFull;
      record.checked = false;
    } else {
      filmHeld.textContent = Module.unpaced ? words.filmNoPace : words.filmOff;
    }
  };
  Module.onFileFull = function (name) { noteOnce(name, words.full50(name)); };

  Module.arguments = pageAddress.programArguments(params, lang);
  Module.unpaced = params.get("fps") === "0";
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) {
    console.warn(text);
    lastError = text;
  };
  Module.switchFullscreen = switchFullscreen;
  Module.layout = layout;
  // A part of the address the program could not use: one line under the picture, and it starts
  // as if the part were not there (nor will a link of the run have it).
  Module.badPart = function (name, value) {
    params.delete(name);
    if (words.bad[name]) note(words.bad[name](shown(value)));
  };
  Module.onLook = function (highContrast) { contrast.checked = highContrast; };
  // Pause: a line on the picture while it holds the program (the live region says it too).
  Module.onPaused = function (on) {
    const line = $("paused");
    line.textContent = words.paused;
    line.hidden = !on || Module.ended === true;
  };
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
  // In a frame the page waits its turn: the course page keeps the focus and its place until the
  // picture is clicked or tapped.
  if (!framed) screen.focus({ preventScroll: true });
  showHint();
})();
