// SPDX-License-Identifier: MIT
// Drawing by the processor: the program's RGBA bytes (views of its own memory) put on the
// canvas `screen`, the page as it is (640 x 350, which tests read back), and on the canvas
// `view`, the picture at the page's size, with no copy a frame.
/* exported pageCanvas */
const pageCanvas = (function () {
  // An ImageData of w x h RGBA pixels over `bytes`, made again only when `image` is not already
  // over those bytes (the program's memory grown, another place or size).
  function imageOver(image, bytes, w, h) {
    const d = image && image.data;
    if (d && d.buffer === bytes.buffer && d.byteOffset === bytes.byteOffset &&
      image.width === w && image.height === h)
      return image;
    return new ImageData(new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, w * h * 4), w, h);
  }

  let screen = null, screenImage = null;
  let view = null, viewImage = null;

  // The canvas `screen` at 640 x 350; false if the page has none. Module.presents counts the
  // frames put on it.
  function openScreen() {
    const canvas = document.getElementById("screen");
    if (!canvas) return false;
    canvas.width = 640;
    canvas.height = 350;
    screen = canvas.getContext("2d", { alpha: false });
    screenImage = null;
    Module.presents = 0;
    return true;
  }

  // The frame, 640 x 350 RGBA bytes, onto the canvas `screen`: its `count` rows from `first`
  // on, the others as they are.
  function putFrame(rgba, first, count) {
    screenImage = imageOver(screenImage, rgba, 640, 350);
    if (count > 0) screen.putImageData(screenImage, 0, 0, 0, first, 640, count);
    Module.presents++;
  }

  // From here on the processor draws the picture on the canvas `view`: on a fresh canvas in the
  // same place where this one had a WebGL context, which never gives a 2D one.
  function openView() {
    let canvas = document.getElementById("view");
    view = canvas.getContext("2d", { alpha: false });
    if (!view) {
      const fresh = canvas.cloneNode(false);
      canvas.replaceWith(fresh);
      canvas = fresh;
      view = canvas.getContext("2d", { alpha: false });
    }
    viewImage = null;
  }

  // The picture, w x h RGBA bytes, onto the canvas `view`: its `count` rows from `first` on.
  function putView(rgba, w, h, first, count) {
    viewImage = imageOver(viewImage, rgba, w, h);
    if (count > 0) view.putImageData(viewImage, 0, 0, 0, first, w, count);
  }

  // The canvas `view`'s w x h RGBA pixels, top row first.
  function viewPixels(w, h) {
    return view.getImageData(0, 0, w, h).data;
  }

  return { openScreen, putFrame, openView, putView, viewPixels };
})();
