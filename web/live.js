// SPDX-License-Identifier: MIT
// The live region: what the screen says, in words, for screen readers (the page's polite region
// `described`, which the program fills with what changed). `said` keeps the last texts said.
/* exported pageLive */
const pageLive = {
  said: [],
  say(text) {
    pageLive.said.push(text);
    if (pageLive.said.length > 200) pageLive.said.shift();
    const region = document.getElementById("described");
    // The same words again (a second 0 typed) are a change a screen reader hears.
    if (region) region.textContent = region.textContent === text ? text + "\u00a0" : text;
  },
};
