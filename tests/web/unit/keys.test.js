// SPDX-License-Identifier: MIT
// The page's key rules (web/keys.js): which keys on the picture are the program's and which stay
// the browser's, the bits the program reads, the keys on screen, and the queue that holds them.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const keys = require("../../../web/keys.js");

test("a key on the picture is the program's or the browser's, never both", () => {
  const program = [
    { code: "ArrowDown" }, { code: "F1" }, { code: "F3" }, { code: "F6" }, { code: "F7" },
    { code: "F12" }, { code: "Backspace" }, { code: "Space" }, { code: "PageDown" },
    { code: "Enter", altKey: true }, { code: "F7", ctrlKey: true },
    { code: "ArrowRight", ctrlKey: true }, { code: "F1", shiftKey: true },
    { code: "KeyD", altKey: true }, { code: "Escape", ctrlKey: true },
    { code: "ArrowLeft", ctrlKey: true, altKey: true },
  ];
  const browser = [
    { code: "Tab" }, { code: "Tab", shiftKey: true }, { code: "Tab", ctrlKey: true },
    { code: "F5" }, { code: "F11" }, { code: "F5", ctrlKey: true },
    { code: "KeyR", ctrlKey: true }, { code: "KeyL", ctrlKey: true },
    { code: "KeyF", ctrlKey: true }, { code: "KeyD", ctrlKey: true },
    { code: "KeyT", ctrlKey: true, shiftKey: true }, { code: "Digit1", ctrlKey: true },
    { code: "PageUp", ctrlKey: true }, { code: "Equal", ctrlKey: true },
    { code: "Minus", ctrlKey: true }, { code: "Digit0", ctrlKey: true },
    { code: "ArrowLeft", altKey: true }, { code: "ArrowRight", altKey: true },
    { code: "KeyR", metaKey: true }, { code: "BracketLeft", metaKey: true },
    { code: "ArrowLeft", metaKey: true },
    { code: "ControlLeft", ctrlKey: true }, { code: "AltLeft", altKey: true },
    { code: "ShiftRight", shiftKey: true }, { code: "CapsLock" },
  ];
  for (const e of program) {
    assert.equal(keys.programs(e, false), true, JSON.stringify(e));
    assert.equal(keys.programs(e, true), false, JSON.stringify(e) + ", ended");
  }
  for (const e of browser) assert.equal(keys.programs(e, false), false, JSON.stringify(e));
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
