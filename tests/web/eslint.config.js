// SPDX-License-Identifier: MIT
// ESLint's checks of the page's scripts (web/) and of their tests (tests/web/): its recommended
// rules and a few more that catch real faults. Run from the top of the checkout:
//   tests/web/node_modules/.bin/eslint -c tests/web/eslint.config.js web tests/web
"use strict";
const js = require("@eslint/js");
const globals = require("globals");

// The names the page's scripts share: each file's one namespace, and what Emscripten's runtime
// gives the library of calls (web/seam.js) and the page.
const page = {
  pageAddress: "readonly", pageCanvas: "readonly", pageDownloads: "readonly",
  pageKeys: "readonly", pageLayout: "readonly", pageLive: "readonly", pageTurns: "readonly",
  pageView: "readonly", pageWebgl: "readonly", pageWords: "readonly",
  Module: "readonly", HEAPU8: "readonly", HEAPU16: "readonly", HEAPU32: "readonly",
  Asyncify: "readonly",
  UTF8ToString: "readonly", stringToUTF8: "readonly", mergeInto: "readonly",
  LibraryManager: "readonly", _brownian_view_area: "readonly",
};

const faults = {
  eqeqeq: "error",
  "array-callback-return": "error",
  "no-self-compare": "error",
  "no-template-curly-in-string": "error",
  "no-unmodified-loop-condition": "error",
  "no-unreachable-loop": "error",
  "no-use-before-define": ["error", { functions: false, classes: true, variables: true }],
  "no-eval": "error",
  "no-implied-eval": "error",
  "no-new-func": "error",
  // Browser globals that a slip of a name (event for e, name, status) reads without a word.
  "no-restricted-globals": ["error", "event", "name", "status", "length", "closed", "origin"],
};

module.exports = [
  js.configs.recommended,
  {
    files: ["web/**/*.js"],
    languageOptions: { sourceType: "script", ecmaVersion: 2022,
      globals: { ...globals.browser, ...page, module: "readonly" } },
    rules: {
      ...faults,
      // Each file declares its namespace (/* exported */), which the others see as a global.
      "no-redeclare": ["error", { builtinGlobals: false }],
      "no-restricted-syntax": ["error",
        // The page calls its own functions (pageDownloads.download, ...): it never changes what
        // the browser's own objects do.
        { selector: "AssignmentExpression > MemberExpression.left[object.property.name='prototype']",
          message: "A built-in's prototype is not the page's to change: call a function of its own." },
        { selector: "AssignmentExpression > MemberExpression.left[object.type='Identifier'][object.name=/^(?!Module$)[A-Z]/]",
          message: "A built-in object is not the page's to change: call a function of its own." },
        { selector: "CallExpression[callee.property.name=/^define(Propert(y|ies)|Getter|Setter)$/] > MemberExpression.arguments:first-child[property.name='prototype']",
          message: "A built-in's prototype is not the page's to change: call a function of its own." },
        // Emscripten 3.1.6's minifier prints `for (const [a, b] of ...)` as `for (; of ...)`.
        { selector: "ArrayPattern",
          message: "The page's build (Emscripten 3.1.6's minifier) breaks array destructuring." },
      ],
    },
  },
  {
    files: ["web/seam.js"],
    rules: { "no-restricted-globals": "off" }, // the calls' arguments are named as in the C++
  },
  {
    files: ["tests/web/**/*.js"],
    languageOptions: { sourceType: "commonjs", ecmaVersion: 2022,
      // The functions a test runs in the page (page.evaluate) see the page's names.
      globals: { ...globals.node, ...globals.browser, ...page, watched: "writable",
        taken: "writable", axe: "readonly", downloadMs: "writable" } },
    rules: faults,
  },
  { ignores: ["tests/web/node_modules/"] },
];
