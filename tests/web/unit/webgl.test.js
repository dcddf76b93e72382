// SPDX-License-Identifier: MIT
// Which GL under WebGL2 draws on the processor (web/webgl.js): there the processor draws the
// page's picture itself, at less cost.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { onProcessor } = require("../../../web/webgl.js");

test("the renderers that draw on the processor, by name", () => {
  const table = [
    ["Google SwiftShader", true],
    ["ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
      true],
    ["llvmpipe (LLVM 15.0.6, 256 bits)", true],
    ["Mesa softpipe", true],
    ["Microsoft Basic Render Driver", true],
    ["ANGLE (Intel, Mesa Intel(R) UHD Graphics 620 (KBL GT2), OpenGL 4.6)", false],
    ["ANGLE (NVIDIA, NVIDIA GeForce GTX 1060 Direct3D11 vs_5_0 ps_5_0, D3D11)", false],
    ["Apple M1", false],
  ];
  for (const [name, processor] of table) assert.equal(onProcessor(name), processor, name);
});
