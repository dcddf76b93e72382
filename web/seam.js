// SPDX-License-Identifier: MIT
// Every call the program's C++ makes into the page (linked with --js-library), each handing
// its arguments over from the program's memory to the page's own scripts. The web display
// (src/display/web.cpp), the page's entry (src/host/main_web.cpp) and its pictures
// (src/files/pictures_web.cpp) declare them; the three that wait are Asyncify's imports.
mergeInto(LibraryManager.library, {
  // ---- the display

  brownian_open_screen: function () {
    if (!pageCanvas.openScreen()) return false;
    pageKeys.listen(document.getElementById("screen"));
    return true;
  },
  // 0 no view, 1 drawn by the processor, 2 by WebGL2.
  brownian_open_view: function () {
    return pageView.open(function (w, h) { _brownian_view_area(w, h); });
  },
  brownian_ask_for_layout: function () {
    if (Module.layout) Module.layout();
  },
  // The next key: its code and key as text, its bits as the answer; -1 if none waits.
  brownian_take_key: function (code, codeSize, key, keySize) {
    const k = pageKeys.take();
    if (!k) return -1;
    stringToUTF8(k.code, code, codeSize);
    stringToUTF8(k.key, key, keySize);
    return k.bits;
  },
  brownian_wait_key: function (ms) {
    return Asyncify.handleAsync(function () { return pageKeys.waitForKey(ms); });
  },
  brownian_page_hidden: function () {
    return document.hidden === true;
  },
  brownian_wait_while_hidden: function () {
    return Asyncify.handleAsync(pageTurns.whileHidden);
  },
  brownian_browsers_turn: function () {
    return Asyncify.handleAsync(pageTurns.browsersTurn);
  },
  // The frame's 640 x 350 RGBA bytes, of which `count` rows from `first` on are new.
  brownian_put_frame: function (rgba, first, count) {
    pageCanvas.putFrame(HEAPU8.subarray(rgba, rgba + 640 * 350 * 4), first, count);
  },
  brownian_set_view_box: function (x, y, w, h) {
    pageView.place(x, y, w, h);
  },
  brownian_put_view: function (rgba, w, h, first, count) {
    pageView.putView(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h, first, count);
  },
  // w and h taps of four 16-bit numbers each.
  brownian_gl_tables: function (columns, w, rows, h) {
    return pageView.tables(HEAPU16.subarray(columns >> 1, (columns >> 1) + 4 * w), w,
      HEAPU16.subarray(rows >> 1, (rows >> 1) + 4 * h), h);
  },
  // The 640 x 350 palette indices (0: those WebGL has) and 16 RGBA colours.
  brownian_gl_draw: function (page, colours) {
    return pageView.drawByGl(page ? HEAPU8.subarray(page, page + 640 * 350) : null,
      HEAPU8.subarray(colours, colours + 64));
  },
  brownian_switch_fullscreen: function () {
    if (Module.switchFullscreen) Module.switchFullscreen();
  },
  brownian_set_title: function (title) {
    document.title = UTF8ToString(title);
  },
  brownian_say: function (text) {
    pageLive.say(UTF8ToString(text));
  },

  // ---- the page's entry

  // One line on the page in the program's place: the program does not start.
  brownian_refuse: function (line) {
    if (Module.refuse) Module.refuse(UTF8ToString(line));
  },
  // A part of the address with a value the program cannot use: a line under the picture.
  brownian_bad_part: function (name, line) {
    if (Module.badPart) Module.badPart(UTF8ToString(name), UTF8ToString(line));
  },
  // The run's look: the high-contrast one or the program's own.
  brownian_look: function (contrast) {
    if (Module.onLook) Module.onLook(contrast !== 0);
  },
  brownian_paused: function (on) {
    if (Module.onPaused) Module.onPaused(on !== 0);
  },
  // The key script has run out: a test that drives the page knows from here on the keys are its
  // own.
  brownian_keys_done: function () {
    document.body.dataset.keys = "done";
  },
  // The program has ended: the page says so and offers to start it again.
  brownian_end: function () {
    if (Module.onEnd) Module.onEnd();
  },
  brownian_count_frame: function () {
    Module.frames = (Module.frames || 0) + 1;
  },
  // "webgl" or "canvas" (?draw=).
  brownian_draw_with: function (drawer) {
    Module.drawWith = UTF8ToString(drawer);
  },
  // The page's language, a code of the catalogues, the line (in English, or empty) that says the
  // page has no words in the language asked for, the page's words in it ("place\ttext" lines)
  // and the languages the build has ("code\tname" lines).
  brownian_use_language: function (code, note, words, languages) {
    if (Module.useLanguage) {
      Module.useLanguage(UTF8ToString(code), UTF8ToString(note), UTF8ToString(words),
        UTF8ToString(languages));
    }
  },
  // A catalogue dropped on the page, checked: its file's name, whether it could be read, its
  // faults (a line each) and its sheet of screens, w x h palette indices into `count` colours
  // (0x00RRGGBB each).
  brownian_show_catalogue: function (name, read, faults, indices, w, h, colours, count) {
    if (!Module.showCatalogue) return;
    Module.showCatalogue(UTF8ToString(name), !!read, UTF8ToString(faults),
      w * h ? HEAPU8.subarray(indices, indices + w * h) : null, w, h,
      count ? HEAPU32.subarray(colours >> 2, (colours >> 2) + count) : null);
  },

  // ---- the run's data (src/host/data_web.cpp, src/files/memory_web.cpp)

  // A file for the page to download: its name, `size` bytes and their type (copied: the
  // program's memory may grow and move).
  brownian_hand_file: function (name, bytes, size, type) {
    if (Module.onFile)
      Module.onFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size), UTF8ToString(type));
  },
  brownian_data_held: function (frames, traced, filmMs, filmBytes, film) {
    if (Module.onDataHeld) Module.onDataHeld(frames, traced, filmMs, filmBytes, film);
  },
  brownian_file_full: function (name) {
    if (Module.onFileFull) Module.onFileFull(UTF8ToString(name));
  },

  // ---- pictures

  // w x h RGBA bytes as a PNG download named `name`.
  brownian_download_png: function (name, rgba, w, h) {
    pageDownloads.png(UTF8ToString(name), HEAPU8.subarray(rgba, rgba + w * h * 4), w, h);
  },
});
