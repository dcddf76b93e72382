// SPDX-License-Identifier: MIT
// The native program's video films in a browser's <video>: Debian's Chromium over the DevTools
// protocol and Firefox ESR over WebDriver BiDi, each loading a WebM (VP9) and an MP4 (H.264)
// from a server of the test's own on this machine (a canvas takes no pixels from a file://
// video): the length the browser reads is the film's, and the last frame, drawn on a canvas
// and read back, is the program's last picture at 4:3 within the measures the native test
// holds a decoded frame to (a channel's mean difference, the share of the ink nearest its own
// colour). A film a browser cannot play fails.
// Usage: node video_test.js NATIVE_BROWNIAN WORK_DIR
"use strict";
const cp = require("child_process");
const fs = require("fs");
const http = require("http");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { readPng } = require("./png");

const [nativePath, workDir] = process.argv.slice(2).map((p) => p && path.resolve(p));
if (!nativePath || !workDir) {
  console.error("usage: node video_test.js NATIVE_BROWNIAN WORK_DIR");
  process.exit(2);
}
fs.rmSync(workDir, { recursive: true, force: true });
fs.mkdirSync(workDir, { recursive: true });

let passed = 0, failed = 0;
function check(name, ok, detail = "") {
  if (ok) ++passed; else ++failed;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail ? ": " + detail : ""}`);
}

// The films: the menu, then the about box (its thin texts on grey); the animation with the panel,
// then paused; each last picture shown for a second, with the run's last picture at 4:3 and the length ffprobe reads.
const runs = {
  about: "wait 35 enter wait 70 picture last.png",
  panel: "right right enter wait 20 d wait 40 pause wait 70 picture last.png",
};
const films = [];
for (const [name, keys] of Object.entries(runs)) {
  for (const kind of ["webm", "mp4"]) {
    const dir = path.join(workDir, `${name}-${kind}`);
    fs.mkdirSync(dir);
    fs.writeFileSync(path.join(dir, "run.keys"), keys + "\n");
    cp.execFileSync(nativePath, ["--headless", "--seed", "7", "--keys", "run.keys", "--record",
      `film.${kind}`], { cwd: dir, stdio: ["ignore", "ignore", "inherit"] });
    const probe = (entries) => cp.execFileSync("ffprobe", ["-v", "error", "-show_entries",
      entries, "-of", "csv=p=0", path.join(dir, `film.${kind}`)]).toString();
    const seconds = Number(probe("format=duration"));
    const lastStart = Math.max(...probe("packet=pts_time").trim().split("\n").map(Number));
    films.push({ name: `${name}.${kind}`, file: `${name}-${kind}/film.${kind}`, seconds,
      lastStart, last: readPng(fs.readFileSync(path.join(dir, "last.png"))) });
  }
}

// The measures of fixture/video_reader.h: `got` RGBA, `truth` RGB, both 640 x 480.
function likeness(got, truth) {
  const w = 640, h = 480;
  const colour = (p, i, step) => (p[i * step] << 16) | (p[i * step + 1] << 8) | p[i * step + 2];
  const colours = [...new Set(Array.from({ length: w * h }, (_, i) => colour(truth, i, 3)))];
  let sum = 0, ink = 0, inkRight = 0;
  for (let y = 0; y < h; ++y) {
    for (let x = 0; x < w; ++x) {
      const i = y * w + x, t = colour(truth, i, 3);
      let best = 0, bestD = Infinity;
      for (const k of colours) {
        let d = 0;
        for (let c = 0; c < 3; ++c) {
          const diff = got[4 * i + c] - ((k >> (16 - 8 * c)) & 255);
          d += diff * diff;
        }
        if (d < bestD) { bestD = d; best = k; }
      }
      for (let c = 0; c < 3; ++c) sum += Math.abs(got[4 * i + c] - truth[3 * i + c]);
      const edge = [[1, 0], [-1, 0], [0, 1], [0, -1]].some(([dx, dy]) => {
        const xx = x + dx, yy = y + dy;
        return xx >= 0 && yy >= 0 && xx < w && yy < h && colour(truth, yy * w + xx, 3) !== t;
      });
      if (edge) { ++ink; if (best === t) ++inkRight; }
    }
  }
  return { mean: sum / (3 * w * h), ink: inkRight / ink };
}

const server = http.createServer((request, response) => {
  const file = path.join(workDir, decodeURIComponent(new URL(request.url, "http://x").pathname));
  if (!file.startsWith(path.resolve(workDir)) || !fs.existsSync(file)) {
    response.writeHead(404);
    response.end();
    return;
  }
  const type = file.endsWith(".webm") ? "video/webm" : file.endsWith(".mp4") ? "video/mp4"
    : "text/html";
  response.writeHead(200, { "Content-Type": type });
  response.end(fs.readFileSync(file));
});
fs.writeFileSync(path.join(workDir, "blank.html"), "<!doctype html><title>films</title>\n");

async function launch(engine) {
  if (engine === "firefox") {
    return puppeteer.launch({ browser: "firefox", executablePath: "/usr/bin/firefox-esr",
      headless: true });
  }
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: false, args });
}

// The film at `url` in a <video>: its size and length, and its last frame (shown from
// `lastStart`) drawn on a canvas, as RGBA bytes, the film played from its start. Headless
// Chromium paints a video's frames only while it plays, and may end before it paints the last:
// the frame is drawn as it is presented, the film played slowly and its end again if need be. Firefox draws a frame before the one it says it
// presents: the frame is drawn once the film has ended, showing its last.
async function lastFrame(page, url, lastStart, engine) {
  return page.evaluate(async (src, lastStart, presenting) => {
    const video = document.createElement("video");
    video.muted = true;
    video.preload = "auto";
    document.body.appendChild(video);
    const loaded = await new Promise((resolve) => {
      video.onloadeddata = () => resolve("");
      video.onerror = () => resolve(`error ${video.error && video.error.code}: ` +
        `${video.error && video.error.message}`);
      setTimeout(() => resolve("not loaded in 20 s"), 20000);
      video.src = src;
    });
    if (loaded) return { error: loaded };
    const canvas = document.createElement("canvas");
    canvas.width = video.videoWidth;
    canvas.height = video.videoHeight;
    const context = canvas.getContext("2d");
    const shown = await new Promise((resolve) => {
      setTimeout(() => resolve(`its last frame not shown in 60 s, at ${video.currentTime} s`),
        60000);
      if (!presenting) {
        video.onended = () => {
          context.drawImage(video, 0, 0);
          resolve("");
        };
        video.play().catch((e) => resolve(`does not play: ${e}`));
        return;
      }
      let done = false;
      const presented = (now, frame) => {
        if (frame.mediaTime < lastStart - 0.001) {
          video.requestVideoFrameCallback(presented);
          return;
        }
        context.drawImage(video, 0, 0);
        done = true;
        resolve("");
      };
      video.requestVideoFrameCallback(presented);
      // Slowly, so that a loaded machine drops no frame; ended before it presented the last one,
      // it plays the end again.
      video.playbackRate = 0.25;
      let tries = 0;
      video.onended = () => {
        if (done || ++tries > 4) return;
        video.currentTime = Math.max(0, lastStart - 0.1);
        video.play().catch((e) => resolve(`does not play: ${e}`));
      };
      video.play().catch((e) => resolve(`does not play: ${e}`));
    });
    video.remove();
    if (shown) return { error: shown };
    const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
    return { width: video.videoWidth, height: video.videoHeight, duration: video.duration,
      pixels: Array.from(pixels) };
  }, url, lastStart, engine === "chromium");
}

(async () => {
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const base = `http://127.0.0.1:${server.address().port}/`;
  for (const engine of ["chromium", "firefox"]) {
    const browser = await launch(engine);
    try {
      const page = await browser.newPage();
      await page.goto(base + "blank.html");
      for (const film of films) {
        const name = `[${engine}] ${film.name}`;
        const got = await lastFrame(page, base + film.file, film.lastStart, engine);
        if (got.error) {
          check(`${name} plays`, false, got.error);
          continue;
        }
        check(`${name} is 640 x 480`, got.width === 640 && got.height === 480,
          `${got.width} x ${got.height}`);
        check(`${name} lasts the film's ${film.seconds} s`,
          Math.abs(got.duration - film.seconds) < 0.0015, `${got.duration} s`);
        const l = likeness(got.pixels, film.last.rgb);
        check(`${name}'s last frame is the program's last picture`, l.mean <= 4 && l.ink >= 0.7,
          `mean ${l.mean.toFixed(2)}, ink ${l.ink.toFixed(4)} nearest its own colour`);
      }
    } finally {
      await browser.close();
    }
  }
  server.close();
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
