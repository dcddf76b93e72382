// SPDX-License-Identifier: MIT
// The canvas `view`, which shows the picture at the page's size in device pixels: drawn by
// WebGL2 where the browser has a graphics card for it, else by the processor. Where WebGL2
// itself runs on the processor (SwiftShader, llvmpipe: school PCs, virtual machines) showing its
// picture costs the page more than drawing it by the processor, as the window does without a
// GPU. The address chooses (Module.drawWith): ?draw=canvas the processor, ?draw=webgl WebGL2
// wherever it is there. Module.viewDrawnBy says which draws the picture, Module.viewGl is
// WebGL2's drawer while it does, and Module.viewPixels() answers the picture's w x h RGBA
// pixels, top row first, as it shows them.
/* exported pageView */
const pageView = (function () {
  // From here on (and at once) the processor draws the picture.
  function onCanvas() {
    Module.viewGl = null;
    pageCanvas.openView();
    Module.viewDrawnBy = "canvas";
  }

  // WebGL2 lost: the processor draws the picture from then on, at once, since a held program
  // presents no frame.
  function lost(drawer) {
    if (Module.viewGl !== drawer) return;
    onCanvas();
    if (Module.layout) Module.layout();
  }

  // Opens the canvas `view`: 0 if the page has none, 2 if WebGL2 draws it, 1 the processor.
  // `place(w, h)` is told the stage's size in device pixels.
  function open(place) {
    const canvas = document.getElementById("view");
    if (!canvas) return 0;
    Module.placeView = place;
    Module.viewPixels = function () {
      const { width: w, height: h } = document.getElementById("view");
      return Module.viewGl ? Module.viewGl.pixels(w, h) : pageCanvas.viewPixels(w, h);
    };
    Module.viewGl = Module.drawWith === "canvas" ? null :
      pageWebgl.start(canvas, Module.drawWith === "webgl", lost);
    if (!Module.viewGl) {
      onCanvas();
      return 1;
    }
    Module.viewDrawnBy = "webgl";
    return 2;
  }

  // The picture's place in the stage, device pixels.
  function place(x, y, w, h) {
    Module.viewBox = [x, y, w, h];
    pageLayout.placeCanvases(document.getElementById("view"), document.getElementById("screen"),
      x, y, w, h);
  }

  // The view's tables into WebGL2; false if the processor draws the picture (now, or from now
  // on: WebGL lost, or a size it cannot hold).
  function tables(columns, w, rows, h) {
    const g = Module.viewGl;
    if (!g) return false;
    if (g.tables(columns, w, rows, h)) return true;
    onCanvas();
    return false;
  }

  // The picture drawn by WebGL2 (see pageWebgl's draw); false if the processor draws it.
  function drawByGl(page, colours) {
    const g = Module.viewGl;
    if (!g) return false;
    if (!g.working) {
      onCanvas();
      return false;
    }
    g.draw(page, colours);
    return true;
  }

  return { open, place, tables, drawByGl, putView: pageCanvas.putView };
})();
