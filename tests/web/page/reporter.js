// SPDX-License-Identifier: MIT
// The page's tests reported a line a check, as "ok   PART: CHECK: what was seen", "FAIL PART:
// CHECK: what was seen" or "skip PART: CHECK: why", the figures as they come, the time each file's
// tests took, and at the end "web: N passed, N failed, N skipped" (a reporter for Node's test
// runner, --test-reporter).
"use strict";

// The first line of an error, and of its cause where it has one ("Waiting failed: ...").
function firstLine(e) {
  const text = (x) => String(x && x.message ? x.message : x).split("\n")[0];
  return e && e.cause ? `${text(e)}: ${text(e.cause)}` : text(e);
}

module.exports = async function* reporter(source) {
  let passed = 0, failed = 0, skipped = 0;
  const names = []; // the names of the tests open at each depth
  const parents = new Set(); // the depths whose test has tests inside
  let held = null; // a check's line, until what it saw comes after it
  const flush = function* () {
    if (held) yield held.line + "\n";
    held = null;
  };
  for await (const event of source) {
    const data = event.data || {};
    if (event.type === "test:start") {
      names[data.nesting] = data.name;
      names.length = data.nesting + 1;
      parents.delete(data.nesting);
      if (data.nesting > 0) parents.add(data.nesting - 1);
    } else if (event.type === "test:diagnostic") {
      // What a check saw; the runner's own tally (depth 0) is counted here instead.
      if (data.nesting === 0) continue;
      if (held && held.passed && data.nesting === held.nesting) held.line += ": " + data.message;
      yield* flush();
    } else if (event.type === "test:stdout" || event.type === "test:stderr") {
      yield* flush();
      yield data.message;
    } else if (event.type === "test:pass" || event.type === "test:fail") {
      yield* flush();
      const details = data.details || {};
      const parent = parents.has(data.nesting);
      parents.delete(data.nesting);
      if (details.type === "suite") {
        if (data.nesting === 0) yield `time: ${data.name}, ${(details.duration_ms / 1000).toFixed(1)} s\n`;
        continue;
      }
      const name = names.slice(1, data.nesting).concat(data.name).join(": ");
      // Left out by --grep (--test-name-pattern): not run, nor counted.
      if (data.skip === "test name does not match pattern") continue;
      if (data.skip !== undefined) {
        ++skipped;
        yield `skip ${name}: ${data.skip}\n`;
      } else if (event.type === "test:pass") {
        if (parent) continue;
        ++passed;
        held = { line: `ok   ${name}`, nesting: data.nesting, passed: true };
      } else {
        const error = details.error;
        // A part whose checks failed has said so in theirs; one that stopped says why.
        if (parent && error && error.failureType === "subtestsFailed") continue;
        ++failed;
        const cause = error && error.cause !== undefined ? error.cause : error;
        held = { line: `FAIL ${name}${parent ? ": ran to its end" : ""}: ${firstLine(cause)}`,
          nesting: data.nesting };
      }
    }
  }
  yield* flush();
  yield `web: ${passed} passed, ${failed} failed, ${skipped} skipped\n`;
};
