// SPDX-License-Identifier: MIT
#include "host/progress.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "exit/exit.h"
#include "host/keyscript.h"
#include "host/options.h"

namespace host {

namespace {

using clock_type = std::chrono::steady_clock;

constexpr int mode_frames_per_s = 70;
// The line is rewritten at most this often, and the clock read once in so many frames.
constexpr auto redraw_every = std::chrono::milliseconds(200);
constexpr long frames_per_clock_read = 16;

bool shown = false;
long total = 0; // the script's frames
long done = 0;  // frames of time gone by
clock_type::time_point started;
clock_type::time_point drawn_at;
std::size_t drawn_width = 0; // the characters of the line on the terminal

// "m:ss", or "h:mm:ss" from an hour on.
std::string duration(long s) {
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

// Spaces over what is left of a longer line before, and back to the line's start, so that it
// needs nothing of the terminal but a carriage return.
void draw(const std::string& text) {
    std::string line = "\r" + text;
    if (text.size() < drawn_width) line.append(drawn_width - text.size(), ' ');
    line += '\r';
    std::fputs(line.c_str(), stderr);
    drawn_width = text.size();
}

void redraw(clock_type::time_point now) {
    drawn_at = now;
    const long percent = static_cast<long>(static_cast<long long>(done) * 100 / total);
    char text[128];
    std::snprintf(text, sizeof text, "brownian: frame %ld of %ld (%ld%%)", done, total, percent);
    std::string line = text;
    const double elapsed_s = std::chrono::duration<double>(now - started).count();
    if (done > 0 && elapsed_s >= 0.5) {
        const double left_s =
            elapsed_s * static_cast<double>(total - done) / static_cast<double>(done);
        line += ", " + duration(std::lround(left_s)) + " left";
    }
    draw(line);
}

void erase() {
    if (!shown) return;
    shown = false;
    draw("");
}

} // namespace

void progress_start(const options& opts) {
    total = opts.keys.empty() ? 0 : script_frames();
    const long frames_per_s = opts.frames_per_s > 0 ? opts.frames_per_s : mode_frames_per_s;
    if (!opts.headless || total <= 2 * frames_per_s || isatty(STDERR_FILENO) != 1) return;
    shown = true;
    done = 0;
    started = clock_type::now();
    redraw(started);
    on_quit(erase);
}

void progress_look() {
    if (!shown) return;
    done = std::min(done + 1, total);
    if (done % frames_per_clock_read != 0 && done != total) return;
    const clock_type::time_point now = clock_type::now();
    if (now - drawn_at >= redraw_every) redraw(now);
}

} // namespace host
