// SPDX-License-Identifier: MIT
// ESLint over the page's scripts and their tests (tests/web/eslint.config.js): no message; and
// the faults its rules are there for, each refused in a file of the page.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const path = require("path");

// ESLint comes with the page test's packages (npm ci --prefix tests/web); without them these
// tests say they are skipped.
let ESLint = null;
try {
  ({ ESLint } = require("eslint"));
} catch {
  // not installed
}
const skip = ESLint ? false : "ESLint is not installed: npm ci --prefix tests/web";

const top = path.resolve(__dirname, "../../..");
const eslint = ESLint &&
  new ESLint({ cwd: top, overrideConfigFile: path.join(__dirname, "../eslint.config.js") });

test("ESLint: the page's scripts and their tests without a message", { skip }, async () => {
  const results = await eslint.lintFiles(["web", "tests/web"]);
  const messages = results.flatMap((r) => r.messages.map((m) =>
    `${path.relative(top, r.filePath)}:${m.line}:${m.column} ${m.message} (${m.ruleId})`));
  assert.ok(results.length >= 12, `${results.length} files`);
  assert.deepEqual(messages, []);
});

test("ESLint refuses a page that patches the browser's own objects, and other faults", { skip },
  async () => {
  const table = [
    ["const click = HTMLAnchorElement.prototype.click;\n" +
      "HTMLAnchorElement.prototype.click = function () { click.call(this); };", "no-restricted-syntax"],
    ["URL.revokeObjectURL = function () {};", "no-restricted-syntax"],
    ["Object.defineProperty(Navigator.prototype, \"languages\", { get: () => [] });",
      "no-restricted-syntax"],
    ["for (const [a, b] of [[1, 2]]) console.log(a, b);", "no-restricted-syntax"],
    ["document.addEventListener(\"keydown\", function () { console.log(event.code); });",
      "no-restricted-globals"],
    ["pageKeyz.take();", "no-undef"],
    ["if (Module.frames == \"1\") console.log(1);", "eqeqeq"],
  ];
  for (const [text, rule] of table) {
    const [result] = await eslint.lintText(text, { filePath: path.join(top, "web/fault.js") });
    assert.ok(result.messages.some((m) => m.ruleId === rule), `${text}: ${JSON.stringify(
      result.messages.map((m) => m.ruleId))}`);
  }
  // The page's own object and its own functions are the page's to set.
  const [fine] = await eslint.lintText("Module.frames = 1;\npageDownloads.download(\"a\", null);\n",
    { filePath: path.join(top, "web/fine.js") });
  assert.deepEqual(fine.messages, []);
});
