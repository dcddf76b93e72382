// SPDX-License-Identifier: MIT
// The live region: what the screen says, in words, for screen readers (the page's polite region
// `described`, which the program fills).
/* exported pageLive */
const pageLive = {
  say(text) {
    const region = document.getElementById("described");
    if (region) region.textContent = text;
  },
};
