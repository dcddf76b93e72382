// SPDX-License-Identifier: MIT
// The CPU a browser's processes take, from /proc: the page's tests and its benchmark
// (bench/page.js) read it.
"use strict";
const cp = require("child_process");
const fs = require("fs");

// The CPU ticks (user and system) of the browser's processes: its renderers, its GPU process,
// and all of them.
function cpuTicks(browserPid) {
  let renderer = 0, gpu = 0, all = 0;
  const parents = new Map(), ticks = new Map(), renderers = new Set(), gpus = new Set();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^[0-9]+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "latin1");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
      const cmdline = fs.readFileSync(`/proc/${entry}/cmdline`, "latin1");
      if (cmdline.includes("--type=renderer")) renderers.add(Number(entry));
      if (cmdline.includes("--type=gpu-process")) gpus.add(Number(entry));
    } catch {
      // a process that ended meanwhile
    }
  }
  for (const [pid, t] of ticks) {
    let p = pid;
    while (p > 1 && p !== browserPid) p = parents.get(p) || 0;
    if (p !== browserPid) continue;
    all += t;
    if (renderers.has(pid)) renderer += t;
    if (gpus.has(pid)) gpu += t;
  }
  return { renderer, gpu, all };
}

const clockTicks = Number(cp.execFileSync("getconf", ["CLK_TCK"]).toString().trim());

module.exports = { cpuTicks, clockTicks };
