// SPDX-License-Identifier: MIT
#include "host/progress.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// The columns of the terminal, less one: a line that filled the last column would wrap on some
// terminals, and the carriage return would then go back to the start of its second row.
std::size_t room() {
    struct winsize size {};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col < 2) return 79;
    return static_cast<std::size_t>(size.ws_col) - 1;
}

// The text cut to the terminal's width, spaces over what is left of a longer line before, and
// back to the line's start, so that it needs nothing of the terminal but a carriage return.
void draw(std::string text) {
    const std::size_t width = room();
    if (text.size() > width) text.resize(width);
    std::string line = "\r" + text;
    const std::size_t before = std::min(drawn_width, width);
    if (text.size() < before) line.append(before - text.size(), ' ');
    line += '\r';
    std::fputs(line.c_str(), stderr);
    drawn_width = text.size();
}

// Whether an output of the run writes to the terminal standard error is: its lines would mix
// with the progress line.
bool shares_terminal(const std::string& path) {
    struct stat mine {};
    struct stat st {};
    if (::fstat(STDERR_FILENO, &mine) != 0) return true;
    const bool known =
        path == "-" ? ::fstat(STDOUT_FILENO, &st) == 0 : ::stat(path.c_str(), &st) == 0;
    if (!known || !S_ISCHR(st.st_mode)) return false;
    // /dev/tty is whichever terminal the run has.
    return st.st_rdev == mine.st_rdev || st.st_rdev == makedev(5, 0);
}

bool terminal_shared(const options& opts) {
    for (const options::output& o : opts.outputs)
        if (shares_terminal(o.path)) return true;
    for (const script_output& o : script_outputs())
        if (shares_terminal(o.path)) return true;
    return false;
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
    if (!opts.headless || total <= 2 * frames_per_s || isatty(STDERR_FILENO) != 1 ||
        terminal_shared(opts))
        return;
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
