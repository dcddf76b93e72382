// SPDX-License-Identifier: MIT
// Where the picture goes: the stage's height in the page, the stage begun on a whole device
// pixel, and the two canvases placed over the picture's box with each corner on a whole device
// pixel. The program chooses the box itself (fit_view) from the stage's size in device pixels.
/* exported pageLayout */
const pageLayout = (function () {
  // The fraction of a device pixel at which CSS position `v` falls, from 0 up to 1.
  function partOf(v, ratio) {
    return (((v * ratio) % 1) + 1) % 1;
  }

  // The CSS pixels to add above something at CSS position `top` so that it begins on a whole
  // device pixel.
  function padToWhole(top, ratio) {
    const part = partOf(top, ratio);
    return part > 0.001 ? (1 - part) / ratio : 0;
  }

  // The stage's height in CSS pixels: down to the foot of the window above the rows `below` it,
  // never less than 240 nor taller than the picture at the stage's width (a phone held upright);
  // on a phone held sideways the window's whole height.
  function stageHeight({ windowW, windowH, stageTop, stageW, below }) {
    if (windowH < 500 && windowW > windowH) return windowH;
    const room = Math.max(240, Math.floor(windowH - stageTop - below));
    return Math.min(room, Math.ceil((stageW * 3) / 4));
  }

  // The CSS box of a canvas that covers device pixels x, y, w, h of a stage whose top-left
  // corner is at CSS position (stageLeft, stageTop): its corners on whole device pixels however
  // the stage falls.
  function canvasBox(x, y, w, h, stageLeft, stageTop, ratio) {
    return {
      left: (x - partOf(stageLeft, ratio)) / ratio,
      top: (y - partOf(stageTop, ratio)) / ratio,
      width: w / ratio,
      height: h / ratio,
    };
  }

  // The page's layout, made again when the window, the full screen or the rows under the stage
  // change; `place(w, h)` is told the stage's size in device pixels.
  function start({ header, stage, controls, touch, place }) {
    function layout() {
      const ratio = window.devicePixelRatio || 1;
      header.style.paddingBottom = "0px";
      if (document.fullscreenElement !== stage) {
        const top = stage.getBoundingClientRect().top + window.scrollY;
        header.style.paddingBottom = padToWhole(top, ratio) + "px";
        stage.style.height = stageHeight({ windowW: window.innerWidth,
          windowH: window.innerHeight, stageTop: stage.offsetTop, stageW: stage.clientWidth,
          below: controls.offsetHeight + (touch.hidden ? 0 : touch.offsetHeight) }) + "px";
      } else {
        stage.style.height = "";
      }
      place(Math.round(stage.clientWidth * ratio), Math.round(stage.clientHeight * ratio));
    }
    window.addEventListener("resize", layout);
    document.addEventListener("fullscreenchange", layout);
    return layout;
  }

  // The canvases `view` (its drawing buffer w x h) and `screen` over device pixels x, y, w, h
  // of their stage.
  function placeCanvases(view, screen, x, y, w, h) {
    const ratio = window.devicePixelRatio || 1;
    const stage = view.parentElement.getBoundingClientRect();
    const box = canvasBox(x, y, w, h, stage.left, stage.top, ratio);
    view.width = w;
    view.height = h;
    for (const c of [view, screen]) {
      c.style.left = box.left + "px";
      c.style.top = box.top + "px";
      c.style.width = box.width + "px";
      c.style.height = box.height + "px";
    }
  }

  return { padToWhole, stageHeight, canvasBox, start, placeCanvases };
})();
if (typeof module === "object") module.exports = pageLayout;
