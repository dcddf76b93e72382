// SPDX-License-Identifier: MIT
// The page around the program, run before it starts: the run's parameters as its arguments,
// the page's words in the language the program chooses, the list of languages, the look, the
// player's layout, full screen, the keys on screen, the focus, the lines under the picture, "Save
// this run" and "Save as page", the run's data, and the lines the page shows in the program's
// place.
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
  const word = pageWords.word;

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

  // After a press of one of the page's own controls by its user (a click, a tap, Enter or Space
  // on it), the keys go back to the picture, where they were.
  function backToPicture(e) {
    if (e && e.isTrusted) screen.focus({ preventScroll: true });
  }

  const carried = document.querySelector('meta[name="brownian-run"]');
  const params = pageAddress.runParameters(location.search, carried && carried.content);
  const browserLanguages = navigator.languages && navigator.languages.length ?
    Array.from(navigator.languages) : navigator.language ? [navigator.language] : [];

  // A catalogue of the program's words (a .po file) dropped on the page: the page starts again
  // with it, once, and the program shows what the check finds and the screens in its words.
  const droppedKey = "brownian-catalogue";
  const mostBytes = 1 << 20;
  let dropped = null;
  try {
    dropped = JSON.parse(sessionStorage.getItem(droppedKey) || "null");
    sessionStorage.removeItem(droppedKey);
  } catch {
    dropped = null;
  }
  document.addEventListener("dragover", function (e) { e.preventDefault(); });
  document.addEventListener("drop", function (e) {
    e.preventDefault();
    const file = e.dataTransfer && e.dataTransfer.files[0];
    if (!file) return;
    if (file.size > mostBytes) {
      showCatalogue(file.name, false, `larger than ${mostBytes} bytes: no catalogue`, null, 0, 0);
      return;
    }
    file.text().then(function (text) {
      try {
        sessionStorage.setItem(droppedKey, JSON.stringify({ name: file.name, text }));
        location.reload();
      } catch {
        showCatalogue(file.name, false, "the browser keeps no copy of it for the page", null, 0, 0);
      }
    });
  });

  // What the check finds in a dropped catalogue, and its sheet of screens: `indices` into
  // `colours` (0x00RRGGBB), w x h.
  function showCatalogue(file, read, faults, indices, w, h, colours) {
    const section = $("catalogue");
    const lines = faults.split("\n").filter(function (l) { return l !== ""; });
    Module.catalogueShown = { file, read, lines };
    sayCatalogue();
    const list = $("catalogue-faults");
    list.replaceChildren();
    if (read) {
      for (const l of lines) {
        const item = document.createElement("li");
        item.textContent = l;
        list.append(item);
      }
    }
    const sheet = $("sheet");
    sheet.width = w;
    sheet.height = h;
    if (indices && colours && w * h) {
      const image = sheet.getContext("2d").createImageData(w, h);
      const rgba = new Uint32Array(colours.length);
      for (let i = 0; i < colours.length; i++) {
        const c = colours[i];
        rgba[i] = 0xFF000000 | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
      }
      const out = new Uint32Array(image.data.buffer);
      for (let i = 0; i < w * h; i++) out[i] = rgba[indices[i]];
      sheet.getContext("2d").putImageData(image, 0, 0);
    }
    sheet.hidden = !read;
    section.hidden = false;
  }
  // The line over the check's faults, in the page's words (which the catalogue's own become
  // once it is read).
  function sayCatalogue() {
    const c = Module.catalogueShown;
    if (!c) return;
    $("catalogue-line").textContent = !c.read ? pageWords.fill(pageWords.word("page.catalogue_bad"),
      { file: c.file, why: c.lines[0] || "" }) : pageWords.fill(pageWords.word(c.lines.length ?
      "page.catalogue_faults" : "page.catalogue_fits"), { file: c.file });
  }
  $("catalogue-leave").addEventListener("click", function () { location.reload(); });

  // The list of languages, each in its own words; a choice starts the program again in it.
  const language = $("language");
  language.addEventListener("change", function () {
    const p = new URLSearchParams(params);
    p.set("lang", language.value);
    location.search = p.toString();
  });
  // The page's words, in the language the program chose for it (Module.useLanguage, before the
  // program starts), with one line in English where it has no words in the language asked for.
  let lang = "en";
  function useLanguage(code, languageNote, wordLines, languageLines) {
    lang = code;
    pageWords.use(code, wordLines, languageLines);
    document.documentElement.lang = code;
    if (!Module.ended && !Module.refused) document.title = pageWords.word("page.title");
    hint.textContent = pageWords.word("page.hint");
    language.replaceChildren();
    for (const l of pageWords.languages()) {
      const option = document.createElement("option");
      option.value = l.code;
      option.lang = l.code;
      option.textContent = l.name;
      language.append(option);
    }
    language.value = code;
    const line = $("note");
    line.textContent = languageNote || "";
    line.hidden = !languageNote;
    sayCatalogue();
  }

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
  const reading = $("reading");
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
        noteOnce("link", pageWords.fill(word("page.link_file"),
          { save_page: $("save-page").textContent }));
      } else if (navigator.clipboard) {
        navigator.clipboard.writeText(link.value).then(function () {
          noteOnce("link", word("page.link_copied"));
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
      filmHeld.textContent = pageWords.fill(word("page.film_held"),
        { seconds: (filmMs / 1000).toFixed(1), megabytes: (filmBytes / 1e6).toFixed(1) });
    } else if (film === 2) {
      if (!lines.film) noteOnce("film", word("page.film_full"));
      filmHeld.textContent = word("page.film_full");
      record.checked = false;
    } else {
      filmHeld.textContent = word(Module.unpaced ? "page.film_no_pace" : "page.film_off");
    }
  };
  Module.onFileFull = function (name) {
    noteOnce(name, pageWords.fill(word("page.file_full"), { file: name }));
  };

  Module.arguments = pageAddress.programArguments(params, browserLanguages);
  if (dropped && typeof dropped.text === "string")
    Module.arguments.push("catalogue", dropped.text, "catalogue-name", String(dropped.name));
  Module.unpaced = params.get("fps") === "0";
  Module.useLanguage = useLanguage;
  Module.showCatalogue = showCatalogue;
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) {
    console.warn(text);
    lastError = text;
  };
  Module.switchFullscreen = switchFullscreen;
  Module.layout = layout;
  // A part of the address the program could not use: its line under the picture, and it starts
  // as if the part were not there (nor will a link of the run have it).
  Module.badPart = function (name, line) {
    params.delete(name);
    note(line);
  };
  Module.onLook = function (highContrast) { contrast.checked = highContrast; };
  // Pause: a line on the picture while it holds the program (the live region says it too).
  Module.onPaused = function (on) {
    const line = $("paused");
    line.textContent = word("describe.paused");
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
    document.title = pageWords.word("page.title");
    say(lastError ? pageWords.fill(pageWords.word("page.stopped"), { why: lastError }) :
      pageWords.word("page.ended"));
    const again = document.createElement("button");
    again.type = "button";
    again.textContent = pageWords.word("page.again");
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
