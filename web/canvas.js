// SPDX-License-Identifier: MIT
// Drawing by the processor: the program's RGBA bytes (views of its own memory) put on the
// canvas `view`, the picture at the page's size, with no copy a frame, only the boxes of it that
// changed; and the canvas `screen`, the page as it is (640 x 350), filled only when something
// reads it: the browser's menu on the picture (save or copy the image), the page's tests
// (Module.showScreen, Module.screenPixels, Module.onPresent).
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
  // The last frame's 640 x 350 RGBA bytes, made when asked for; null while the canvas `screen`
  // shows it.
  let frameBytes = null;

  // The canvas `screen` shows the last frame.
  function showScreen() {
    if (!frameBytes) return;
    screenImage = imageOver(screenImage, frameBytes(), 640, 350);
    screen.putImageData(screenImage, 0, 0);
    frameBytes = null;
  }

  // The canvas `screen` at 640 x 350; false if the page has none. Module.presents counts the
  // frames presented.
  function openScreen() {
    const canvas = document.getElementById("screen");
    if (!canvas) return false;
    canvas.width = 640;
    canvas.height = 350;
    screen = canvas.getContext("2d", { alpha: false });
    screenImage = null;
    Module.presents = 0;
    Module.showScreen = showScreen;
    // The last frame's RGBA bytes, a view of the program's memory until the next frame.
    Module.screenPixels = function () {
      showScreen();
      return screenImage ? screenImage.data : new Uint8ClampedArray(640 * 350 * 4);
    };
    // The browser's own menu on the picture can save or copy the canvas.
    canvas.addEventListener("contextmenu", showScreen);
    return true;
  }

  // A new frame: `bytes()` makes its RGBA bytes when something reads the canvas `screen`.
  function newFrame(bytes) {
    frameBytes = bytes;
    Module.presents++;
    if (Module.onPresent) Module.onPresent();
  }

  // From here on the processor draws the picture on the canvas `view`: on a fresh canvas in the
  // same place where this one had a WebGL context, which never gives a 2D one. Its frames go
  // to the screen as they are drawn (desynchronized): the browser then has no copy of the whole
  // canvas to make each time a box of it changes.
  function openView() {
    const options = { alpha: false, desynchronized: true };
    let canvas = document.getElementById("view");
    view = canvas.getContext("2d", options);
    if (!view) {
      const fresh = canvas.cloneNode(false);
      canvas.replaceWith(fresh);
      canvas = fresh;
      view = canvas.getContext("2d", options);
    }
    viewImage = null;
  }

  // The picture, w x h RGBA bytes, onto the canvas `view`: the boxes of it in `boxes`, four
  // numbers each (left, top, width, height).
  function putView(rgba, w, h, boxes) {
    viewImage = imageOver(viewImage, rgba, w, h);
    for (let i = 0; i + 3 < boxes.length; i += 4)
      view.putImageData(viewImage, 0, 0, boxes[i], boxes[i + 1], boxes[i + 2], boxes[i + 3]);
  }

  // The canvas `view`'s w x h RGBA pixels, top row first.
  function viewPixels(w, h) {
    return view.getImageData(0, 0, w, h).data;
  }

  return { openScreen, newFrame, openView, putView, viewPixels };
})();
