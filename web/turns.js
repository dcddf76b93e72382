// SPDX-License-Identifier: MIT
// The program's turns with the browser: a hidden page (another tab in front, the window
// minimised) holds the program until it is shown again, and a program that never waits gives
// the browser a turn of its own work (drawing the page, its events) now and then.
/* exported pageTurns */
const pageTurns = (function () {
  // Waits while the page is hidden, until it is shown. Module.held says so meanwhile.
  async function whileHidden() {
    Module.held = true;
    await new Promise(function (resolve) {
      const shown = function () {
        if (document.hidden) return;
        document.removeEventListener("visibilitychange", shown);
        resolve();
      };
      document.addEventListener("visibilitychange", shown);
      shown(); // shown again meanwhile
    });
    Module.held = false;
  }

  // A turn of the browser's own work with no delay: a zero timeout would be held to 4 ms after
  // a few in a row.
  function browsersTurn() {
    return new Promise(function (resolve) {
      const channel = new MessageChannel();
      channel.port1.onmessage = function () { resolve(); };
      channel.port2.postMessage(0);
    });
  }

  return { whileHidden, browsersTurn };
})();
