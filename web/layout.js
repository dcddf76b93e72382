// SPDX-License-Identifier: MIT
// Where the picture goes: the keys on screen under the stage or beside it, the stage's height in
// the page, the stage begun on a whole device pixel, and the two canvases placed over the
// picture's box with each corner on a whole device pixel. The program chooses the box itself
// (fit_view) from the stage's size in device pixels.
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
  // on a window wider than high and low (a phone held sideways), down to the window's foot, so
  // that the whole picture shows without scrolling.
  function stageHeight({ windowW, windowH, stageTop, stageW, below }) {
    const picture = Math.ceil((stageW * 3) / 4);
    if (windowH < 500 && windowW > windowH)
      return Math.min(picture, Math.max(120, Math.floor(windowH - stageTop)));
    const room = Math.max(240, Math.floor(windowH - stageTop - below));
    return Math.min(room, picture);
  }

  // Whether the keys on screen go beside the picture rather than under it: in full screen on a
  // screen wider than high; in the page on a window wider than high where the picture is larger
  // so (not tall enough for both one above the other). `under` is the height the keys take under
  // the picture, `beside` the width they take beside it.
  function keysBeside({ windowW, windowH, stageTop, full, under, beside }) {
    if (windowW <= windowH) return false;
    if (full) return true;
    const room = windowH - stageTop;
    const stacked = Math.min((windowW * 3) / 4, room - under);
    const apart = Math.min(((windowW - beside) * 3) / 4, room);
    return apart > stacked;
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
  function start({ header, player, stage, notes, controls, touch, place }) {
    function layout() {
      const ratio = window.devicePixelRatio || 1;
      const full = document.fullscreenElement === player;
      header.style.paddingBottom = "0px";
      let beside = false;
      if (!touch.hidden) {
        player.classList.remove("beside");
        const under = touch.offsetHeight;
        player.classList.add("beside");
        beside = keysBeside({ windowW: window.innerWidth, windowH: window.innerHeight,
          stageTop: full ? 0 : stage.getBoundingClientRect().top + window.scrollY, full, under,
          beside: touch.offsetWidth });
      }
      player.classList.toggle("beside", beside);
      if (!full) {
        const top = stage.getBoundingClientRect().top + window.scrollY;
        header.style.paddingBottom = padToWhole(top, ratio) + "px";
        stage.style.height = stageHeight({ windowW: window.innerWidth,
          windowH: window.innerHeight, stageTop: stage.offsetTop, stageW: stage.clientWidth,
          below: notes.offsetHeight + controls.offsetHeight +
            (touch.hidden || beside ? 0 : touch.offsetHeight) }) +
          "px";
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

  return { padToWhole, stageHeight, keysBeside, canvasBox, start, placeCanvases };
})();
if (typeof module === "object") module.exports = pageLayout;
