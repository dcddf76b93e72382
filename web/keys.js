// SPDX-License-Identifier: MIT
// The keys and the focus. The picture's keydown events wait in a queue until the program takes
// them, in order, each in the same time however many wait; a wait for a key ends when one comes.
// Keys are the program's while the canvas `screen` has the focus; elsewhere on the page every
// key is the browser's. The keys on screen type the same keys; in a frame without the focus, a
// hint asks for a click on the picture.
/* exported pageKeys */
const pageKeys = (function () {
  // Where a keydown on the picture goes: to the program (queued for it) and to the browser (its
  // own action left to it). Tab moves the focus on and is the browser's alone; F11 and keys held
  // with Ctrl, Alt or Meta reach the browser's own shortcuts and the program both; every other
  // key is the program's alone. Once the program has ended every key is the browser's.
  function route(e, ended) {
    if (ended || e.code === "Tab") return { program: false, browser: true };
    const shortcut = e.ctrlKey || e.altKey || e.metaKey;
    return { program: true, browser: e.code === "F11" || shortcut === true };
  }

  // A key as the program reads it: its code, its key, and its shift, lock and modifier state as
  // bits (shift 1, CapsLock 2, NumLock 4, Ctrl 8, Alt 16, held down and repeating 32).
  function keyOf(e) {
    const state = (name) => (e.getModifierState && e.getModifierState(name) ? 1 : 0);
    return { code: e.code, key: e.key,
      bits: (e.shiftKey ? 1 : 0) | (state("CapsLock") << 1) | (state("NumLock") << 2) |
        (e.ctrlKey ? 8 : 0) | (e.altKey ? 16 : 0) | (e.repeat ? 32 : 0) };
  }

  // The key a key on screen types, from its DOM code: KeyD types d, Digit5 types 5, any other
  // key is named by its code.
  function tappedKey(code) {
    if (code.startsWith("Key")) return code.slice(3).toLowerCase();
    if (code.startsWith("Digit")) return code.slice(5);
    return code;
  }

  // A queue read from its head, never an array shifted: each key taken in the same time however
  // many wait.
  function makeQueue() {
    let items = [], head = 0;
    return {
      get size() { return items.length - head; },
      push(k) { items.push(k); },
      take() {
        if (head >= items.length) return null;
        const k = items[head];
        items[head++] = undefined;
        if (head === items.length) {
          items = [];
          head = 0;
        }
        return k;
      },
    };
  }

  let wake = null; // ends the program's wait for a key

  function queue(k) {
    Module.keyQueue.push(k);
    if (wake) wake();
  }

  // Listens for the picture's keys (Module.keyQueue holds them) and the keys on screen
  // (Module.tapKey types one).
  function listen(screen) {
    Module.keyQueue = makeQueue();
    screen.addEventListener("keydown", function (e) {
      const to = route(e, Module.ended);
      if (!to.browser) e.preventDefault();
      if (to.program) queue(keyOf(e));
    });
    Module.tapKey = function (code, key) {
      if (!Module.ended) queue({ code, key, bits: 0 });
    };
  }

  // The next key for the program, or null.
  function take() {
    return Module.keyQueue.take();
  }

  // Waits until a key comes, or `ms` milliseconds (-1: no bound). Module.waits counts the
  // waits, Module.firstWaitMs is when the first began (the page ready for its first key).
  async function waitForKey(ms) {
    if (Module.keyQueue.size > 0) return;
    Module.waits = (Module.waits || 0) + 1;
    if (Module.firstWaitMs === undefined) Module.firstWaitMs = performance.now();
    await new Promise(function (resolve) {
      wake = resolve;
      if (ms >= 0) setTimeout(resolve, ms);
    });
    wake = null;
  }

  // The keys on screen (buttons with data-code) type their keys; a tap leaves the focus where it
  // was, so on the picture the keyboard still types.
  function keysOnScreen(touch) {
    for (const b of touch.querySelectorAll("button[data-key]")) {
      b.addEventListener("pointerdown", function (e) { e.preventDefault(); });
      b.addEventListener("click", function () {
        Module.tapKey(b.dataset.code, tappedKey(b.dataset.code));
      });
    }
  }

  // In a frame, the hint shows while the picture has not the focus (and the program runs).
  function hintInFrame(screen, hint) {
    const framed = window.self !== window.top;
    function show() {
      hint.hidden = !framed || Module.ended || Module.refused ||
        (document.hasFocus() && document.activeElement === screen);
    }
    for (const target of [screen, window]) {
      target.addEventListener("focus", show);
      target.addEventListener("blur", show);
    }
    return show;
  }

  return { route, keyOf, tappedKey, makeQueue, listen, take, waitForKey, keysOnScreen,
    hintInFrame };
})();
if (typeof module === "object") module.exports = pageKeys;
