// SPDX-License-Identifier: MIT
// The page's key rules (web/keys.js): which keys on the picture are the program's and which stay
// the browser's, the bits the program reads, the keys on screen, and the queue that holds them.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const keys = require("../../../web/keys.js");

test("where a key on the picture goes: the program, the browser or both", () => {
  const table = [
    [{ code: "ArrowDown" }, false, { program: true, browser: false }],
    [{ code: "F5" }, false, { program: true, browser: false }],
    [{ code: "F1" }, false, { program: true, browser: false }],
    [{ code: "Backspace" }, false, { program: true, browser: false }],
    [{ code: "Space" }, false, { program: true, browser: false }],
    [{ code: "PageDown" }, false, { program: true, browser: false }],
    [{ code: "Tab" }, false, { program: false, browser: true }],
    [{ code: "Tab", shiftKey: true }, false, { program: false, browser: true }],
    [{ code: "F11" }, false, { program: true, browser: true }],
    [{ code: "KeyR", ctrlKey: true }, false, { program: true, browser: true }],
    [{ code: "Enter", altKey: true }, false, { program: true, browser: true }],
    [{ code: "KeyC", metaKey: true }, false, { program: true, browser: true }],
    [{ code: "ArrowDown" }, true, { program: false, browser: true }],
    [{ code: "KeyD" }, true, { program: false, browser: true }],
  ];
  for (const [e, ended, want] of table)
    assert.deepEqual(keys.route(e, ended), want, JSON.stringify(e) + (ended ? ", ended" : ""));
});

test("a key's shift, lock and modifier state as the program's bits", () => {
  const locks = (on) => (name) => on.includes(name);
  const table = [
    [{}, 0],
    [{ shiftKey: true }, 1],
    [{ getModifierState: locks(["CapsLock"]) }, 2],
    [{ getModifierState: locks(["NumLock"]) }, 4],
    [{ ctrlKey: true }, 8],
    [{ altKey: true }, 16],
    [{ repeat: true }, 32],
    [{ shiftKey: true, ctrlKey: true, altKey: true, repeat: true,
      getModifierState: locks(["CapsLock", "NumLock"]) }, 63],
  ];
  for (const [state, bits] of table) {
    const k = keys.keyOf({ code: "KeyA", key: "a", ...state });
    assert.deepEqual(k, { code: "KeyA", key: "a", bits }, JSON.stringify(state));
  }
});

test("the keys on screen type the key the program reads for their code", () => {
  for (const [code, key] of [["KeyD", "d"], ["KeyT", "t"], ["Digit0", "0"], ["Digit9", "9"],
    ["ArrowLeft", "ArrowLeft"], ["Escape", "Escape"], ["Enter", "Enter"], ["Pause", "Pause"]])
    assert.equal(keys.tappedKey(code), key, code);
});

test("the queue gives every key once, in the order it came, however pushes and takes mix", () => {
  const q = keys.makeQueue();
  assert.equal(q.take(), null);
  const taken = [];
  let next = 0;
  // Bursts of pushes between runs of takes, the queue emptied now and then.
  for (let round = 0; round < 200; ++round) {
    for (let n = 0; n < (round * 7) % 13; ++n) q.push(next++);
    for (let n = 0; n < (round * 5) % 11 && q.size > 0; ++n) taken.push(q.take());
    assert.equal(q.size, next - taken.length);
  }
  while (q.size > 0) taken.push(q.take());
  assert.equal(q.take(), null);
  assert.equal(taken.length, next);
  assert.ok(taken.every((k, i) => k === i), "in order");
  q.push("again");
  assert.equal(q.size, 1);
  assert.equal(q.take(), "again");
});
