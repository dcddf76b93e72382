// SPDX-License-Identifier: MIT
// The keys and the focus. The picture's keydown events wait in a queue until the program takes
// them, in order, each in the same time however many wait; a wait for a key ends when one comes.
// Keys are the program's while the canvas `screen` has the focus; elsewhere on the page every
// key is the browser's. The keys on screen type the same keys; in a frame without the focus, a
// hint asks for a click on the picture.
/* exported pageKeys */
const pageKeys = (function () {
  // The browser's own keys, which stay its alone on the picture: Tab (the focus moves on), F5
  // and F11 (reload, full screen), Ctrl with a letter, a digit, a page key or the zoom's keys
  // (Ctrl+R, Ctrl+L, Ctrl+F, Ctrl+D, Ctrl+0, Ctrl+PageDown, Ctrl+Plus ...), Alt with an arrow
  // (the history), any key with Meta (the PC had no such key; Cmd+R, Cmd+[ ...), and the
  // modifiers and locks pressed alone, which the program reads only as a key's state.
  const browsers = new Set(["Tab", "F5", "F11", "CapsLock", "NumLock", "ScrollLock",
    "ContextMenu", "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft",
    "AltRight", "MetaLeft", "MetaRight", "OSLeft", "OSRight"]);
  const withCtrl = /^(Key[A-Z]|Digit[0-9]|Numpad[0-9]|PageUp|PageDown|Minus|Equal|NumpadAdd|NumpadSubtract)$/;
  function browsersOwn(e) {
    if (browsers.has(e.code) || e.metaKey === true) return true;
    if (e.ctrlKey === true && withCtrl.test(e.code)) return true;
    return e.altKey === true && e.ctrlKey !== true && /^Arrow/.test(e.code);
  }

  // Whether a keydown on the picture is the program's (queued for it, the browser's action
  // prevented) rather than the browser's (its own action left to it): never both, so a key the
  // browser acts on is neither given to the program nor kept in a saved run. Every key but the
  // browser's own is the program's: function keys, Ctrl and Alt with the keys it reads (Ctrl+F7,
  // Ctrl+Right, Alt+Enter, which switches the page's full screen). Once the program has ended
  // every key is the browser's.
  function programs(e, ended) {
    return !ended && !browsersOwn(e);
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
      if (programs(e, Module.ended)) {
        e.preventDefault();
        queue(keyOf(e));
      }
    });
    Module.tapKey = function (code, key) {
      if (!Module.ended) queue({ code, key, bits: 0 });
    };
  }

  // Ends the program's wait for a key without one: the page has asked it for something (its
  // files) that it does at its next look.
  function rouse() {
    if (wake) wake();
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

  return { programs, keyOf, tappedKey, makeQueue, listen, take, waitForKey, rouse, keysOnScreen,
    hintInFrame };
})();
if (typeof module === "object") module.exports = pageKeys;
