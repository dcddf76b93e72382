// SPDX-License-Identifier: MIT
// The page's downloads, all through `download`: the program's pictures (F12, a key script's
// shot and picture), "Save this run" and "Save as page". They go out one at a time, a second
// apart at least, however many are asked for at once, since browsers block or question a burst
// of downloads; each file's object URL is let go ten seconds after its download began.
/* exported pageDownloads */
const pageDownloads = (function () {
  const gapMs = 1000;
  const keepMs = 10000;

  // The pacing: a function that sends `url` as file `name` by `click(url, name)` once its turn
  // comes, on the clock `now()` and timers `later(fn, ms)`, and `revoke(url)`s it after.
  function pacer({ now, later, click, revoke }) {
    const waiting = [];
    let lastMs = -Infinity, timer = null;
    function next() {
      if (timer !== null || waiting.length === 0) return;
      const wait = lastMs + gapMs - now();
      if (wait > 0) {
        timer = later(function () {
          timer = null;
          next();
        }, wait);
        return;
      }
      const d = waiting.shift();
      click(d.url, d.name);
      lastMs = now();
      later(function () { revoke(d.url); }, keepMs);
      next();
    }
    return function (url, name) {
      waiting.push({ url, name });
      next();
    };
  }

  let send = null;

  // `blob` downloaded as a file named `name`.
  function download(name, blob) {
    if (!send) {
      send = pacer({ now: () => performance.now(), later: (fn, ms) => setTimeout(fn, ms),
        revoke: (url) => URL.revokeObjectURL(url),
        click(url, file) {
          const link = document.createElement("a");
          link.href = url;
          link.download = file;
          document.body.append(link);
          link.click();
          link.remove();
        } });
    }
    send(URL.createObjectURL(blob), name);
  }

  // w x h RGBA bytes downloaded as a PNG file named `name`, encoded by the browser itself.
  function png(name, rgba, w, h) {
    const canvas = document.createElement("canvas");
    canvas.width = w;
    canvas.height = h;
    const context = canvas.getContext("2d");
    const image = context.createImageData(w, h);
    image.data.set(rgba);
    context.putImageData(image, 0, 0);
    canvas.toBlob(function (blob) {
      if (blob) download(name, blob);
    }, "image/png");
  }

  return { pacer, download, png };
})();
if (typeof module === "object") module.exports = pageDownloads;
