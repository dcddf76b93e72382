// SPDX-License-Identifier: MIT
// The fuzzer's input as a key script. Each byte is one word: below key_count the key of that
// entry of `keys`, from key_count on a wait of (byte - key_count + 1) frames. The waits of one
// input stop counting at frame_budget frames, so that an animation run started by the input
// ends when the input does; the way out, which goes back to the menu from any screen and ends
// the program on "Kraj", follows every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace keystream {

// The keys that matter on some screen, and a few that matter on none.
inline constexpr const char* keys[] = {
    "left", "right", "up",  "down",  "enter",  "kpenter", "esc",  "backspace", "d",
    "D",    "f10",   "t",   "T",     "kpleft", "kpright", "kpup", "kpdown",    "0",
    "1",    "2",     "3",   "4",     "5",      "6",       "7",    "8",         "9",
    "kp0",  "kp1",   "kp2", "kp3",   "kp4",    "kp5",     "kp6",  "kp7",       "kp8",
    "kp9",  "a",     "x",   "space", "tab",    "f1",
};
inline constexpr int key_count = static_cast<int>(sizeof keys / sizeof keys[0]);
inline constexpr int longest_wait = 256 - key_count;
inline constexpr long frame_budget = 1500;

inline constexpr const char* way_out =
    "esc esc esc right right right enter right right right enter";

// The words of an input, in order, without the way out.
inline std::vector<std::string> words(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> out;
    long frames = 0;
    for (std::size_t n = 0; n < size; ++n) {
        const int b = data[n];
        if (b < key_count) {
            out.emplace_back(keys[b]);
            continue;
        }
        const long wait = b - key_count + 1;
        if (frames + wait > frame_budget) continue;
        frames += wait;
        out.push_back("wait " + std::to_string(wait));
    }
    return out;
}

// The key script of an input: its words, eight to a line, then the way out.
inline std::string script(const std::uint8_t* data, std::size_t size) {
    std::string text;
    int on_line = 0;
    for (const std::string& w : words(data, size)) {
        text += w;
        text += ++on_line % 8 == 0 ? '\n' : ' ';
    }
    if (on_line % 8 != 0) text += '\n';
    text += "# the way out\n";
    text += way_out;
    text += '\n';
    return text;
}

} // namespace keystream
