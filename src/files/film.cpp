// SPDX-License-Identifier: MIT
#include "files/film.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exit/exit.h"
#include "files/aspect.h"
#include "files/gif.h"
#include "files/output.h"
#include "files/video.h"

namespace files {

namespace {

using pc::screen_h;
using pc::screen_w;

constexpr std::size_t screen_size = static_cast<std::size_t>(screen_w) * screen_h;
// A GIF frame lasts at most 65535 hundredths of a second, and here at least 2.
constexpr std::uint64_t longest_cs = 65535;
constexpr std::uint64_t shortest_cs = 2;

using colours = gif_colours;

// A frame's pixels are the 16 palette indices and one more, `unchanged`, which the frame leaves
// transparent so that the frame before shows through.
constexpr std::uint8_t unchanged = 16;
static_assert(unchanged < gif_indices);

// Eight bytes from p, the first of them the lowest.
std::uint64_t word_at(const std::uint8_t* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// One picture of the screen: the palette indices of the visual page and their colours.
struct picture {
    std::vector<std::uint8_t> pixels;
    colours shown{};
    std::uint64_t start_cs = 0; // when it was first shown, from the film's start
    // The rows that may differ from the picture before it in the film, which the film shows
    // when this one is written: every other row is the same, index for index.
    std::array<bool, screen_h> differs{};
};

enum class coding { gif, webm, mp4 };

struct film_state {
    output out;
    bool open = false;
    coding as = coding::gif;
    bool raw = false; // the page's rows as they are, not at 4:3
    int max_frames = 0;
    int frames = 0;               // frames written
    std::uint64_t written_cs = 0; // how long they last
    // The picture waiting to learn how long it lasts, and the one before it, whose time is
    // known but which stays unwritten until the waiting one has lasted 2/100 s: the last picture
    // of a film may have to take time from it, or its place.
    picture waiting;
    picture ready;
    bool has_waiting = false;
    bool has_ready = false;
    colours table{};                   // the film's colour table: the colours of the first frame
    std::vector<std::uint8_t> canvas;  // the page the frames written so far show
    colours canvas_shown{};            // in these colours
    std::uint64_t first_ms = 0;        // when the first picture was shown
    gif_bytes bytes;                   // a frame on its way to the file
    std::vector<std::uint8_t> indices; // the changed rows of the page as a frame holds them
    std::vector<const std::uint8_t*> rows; // the frame's rows, each one of those
};
film_state film;

// How a film of this name is coded: by its name's ending, or false for an ending no film has.
bool coding_of(const std::string& path, coding& as) {
    const std::size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    std::string ending = dot == std::string::npos || dot == 0 ? "" : base.substr(dot + 1);
    for (char& c : ending)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ending.empty() || ending == "gif") {
        as = coding::gif;
    } else if (ending == "webm") {
        as = coding::webm;
    } else if (ending == "mp4") {
        as = coding::mp4;
    } else {
        return false;
    }
    return true;
}

video_kind video_of(coding as) { return as == coding::webm ? video_kind::webm : video_kind::mp4; }

int film_h() { return film.raw ? screen_h : shown_h; }
int page_row(int y) { return display::page_row(y, shown_h); }
int row_of(int y) { return film.raw ? y : page_row(y); }

// The rows top to bottom and the columns left to right of the page that differ from what the
// film shows; false when nothing does.
bool changed_box(const picture& p, int& left, int& right, int& top, int& bottom) {
    left = screen_w;
    right = -1;
    top = screen_h;
    bottom = -1;
    if (film.frames == 0) {
        left = 0;
        right = screen_w - 1;
        top = 0;
        bottom = screen_h - 1;
        return true;
    }
    const bool same_colours = p.shown == film.canvas_shown;
    for (int y = 0; y < screen_h; ++y) {
        if (!p.differs[static_cast<std::size_t>(y)]) continue;
        const std::uint8_t* now = p.pixels.data() + static_cast<std::size_t>(y) * screen_w;
        const std::uint8_t* was = film.canvas.data() + static_cast<std::size_t>(y) * screen_w;
        if (same_colours) {
            if (std::memcmp(now, was, screen_w) == 0) continue;
            // The first and the last pixel that differ, eight at a time (screen_w is a multiple
            // of 8).
            int l = 0;
            std::uint64_t d = 0;
            for (;; l += 8)
                if ((d = word_at(now + l) ^ word_at(was + l)) != 0) break;
            l += __builtin_ctzll(d) >> 3;
            int r = screen_w - 8;
            for (;; r -= 8)
                if ((d = word_at(now + r) ^ word_at(was + r)) != 0) break;
            r += (63 - __builtin_clzll(d)) >> 3;
            left = std::min(left, l);
            right = std::max(right, r);
        } else {
            // Other colours: a pixel has changed when its colour has.
            bool any = false;
            for (int x = 0; x < screen_w; ++x)
                if (p.shown[now[x] & 15] != film.canvas_shown[was[x] & 15]) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    any = true;
                }
            if (!any) continue;
        }
        top = std::min(top, y);
        bottom = y;
    }
    return bottom >= 0;
}

// The indices of page row y from left to right as the frame holds them, into `out`: unchanged
// where the film already shows that colour, or the row as it is.
void frame_row(const picture& p, int y, int left, int right, std::uint8_t* out) {
    const std::uint8_t* now = p.pixels.data() + static_cast<std::size_t>(y) * screen_w;
    const std::uint8_t* was = film.canvas.data() + static_cast<std::size_t>(y) * screen_w;
    if (film.frames == 0) {
        for (int x = left; x <= right; ++x)
            *out++ = now[x] & 15;
    } else if (p.shown == film.canvas_shown) {
        for (int x = left; x <= right; ++x)
            out[x - left] = now[x] == was[x] ? unchanged : static_cast<std::uint8_t>(now[x] & 15);
        // Where so much has changed that the unchanged pixels break more runs than they save
        // (many molecules), the row is written whole: of the two, the one of fewer runs.
        int runs_whole = 0;
        int runs_marked = 0;
        for (int x = left + 1; x <= right; ++x) {
            runs_whole += now[x] != now[x - 1];
            runs_marked += out[x - left] != out[x - left - 1];
        }
        if (runs_whole < runs_marked)
            for (int x = left; x <= right; ++x)
                out[x - left] = now[x] & 15;
    } else {
        for (int x = left; x <= right; ++x)
            *out++ = p.shown[now[x] & 15] == film.canvas_shown[was[x] & 15]
                         ? unchanged
                         : static_cast<std::uint8_t>(now[x] & 15);
    }
}

// A frame of one pixel that changes nothing, lasting delay_cs.
void put_still(std::uint64_t delay_cs) {
    gif_control(delay_cs, unchanged, film.bytes);
    const std::uint8_t none = unchanged;
    const std::uint8_t* row = &none;
    gif_image({0, 0, 1, 1}, &row, unchanged, nullptr, film.bytes);
}

// The frame of picture p's changes in the rows top to bottom and the columns left to right of
// the page, lasting delay_cs: those rows' indices as the frame holds them, each once, and the
// frame's rows that show them; the canvas then shows p.
void put_changes(const picture& p, int left, int right, int top, int bottom,
                 std::uint64_t delay_cs) {
    // The rows of the frame: those that show the page's rows top to bottom.
    int first = top;
    int last = bottom;
    if (!film.raw) {
        first = 0;
        while (page_row(first) < top)
            ++first;
        last = shown_h - 1;
        while (page_row(last) > bottom)
            --last;
    }
    const int w = right - left + 1;
    film.indices.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(bottom - top + 1));
    for (int y = top; y <= bottom; ++y)
        frame_row(p, y, left, right, film.indices.data() + static_cast<std::size_t>(y - top) * w);
    film.rows.clear();
    for (int y = first; y <= last; ++y)
        film.rows.push_back(film.indices.data() + static_cast<std::size_t>(row_of(y) - top) * w);
    gif_control(delay_cs, unchanged, film.bytes);
    gif_image({left, first, w, last - first + 1}, film.rows.data(), unchanged,
              p.shown == film.table ? nullptr : &p.shown, film.bytes);
    for (int y = top; y <= bottom; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * screen_w;
        std::copy_n(p.pixels.begin() + static_cast<std::ptrdiff_t>(at), screen_w,
                    film.canvas.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

// The canvas once p is written: its indices, in its colours. Where the colours changed, a pixel
// left as it was may show its colour by another index, so the whole page is taken.
void show_on_canvas(const picture& p) {
    if (p.shown != film.canvas_shown)
        std::copy(p.pixels.begin(), p.pixels.end(), film.canvas.begin());
    film.canvas_shown = p.shown;
}

// The line of a video given up before any of it reached its file: a file of that name stays as
// it was.
std::string video_lost(const std::string& why) {
    std::string said = "writing " + film.out.name + ": " + why + "; the film was not written";
    if (output_replaces(film.out) && film.out.existed)
        said += "; " + film.out.name + " kept as it was";
    return said;
}

// A video given up on a fault of its coder or its scratch file.
void give_up_video(const std::string& why) {
    lost(video_lost(why));
    video_drop();
    output_abandon(film.out);
    film.open = false;
}

// Picture p as the video's next frame, from the end of the one before, lasting delay_cs.
bool put_video(const picture& p, std::uint64_t delay_cs) {
    film.rows.clear();
    for (int y = 0; y < film_h(); ++y)
        film.rows.push_back(p.pixels.data() + static_cast<std::size_t>(row_of(y)) * screen_w);
    std::string why;
    if (!video_frame(film.rows.data(), p.shown, film.written_cs, delay_cs, why)) {
        give_up_video(why);
        return false;
    }
    film.written_cs += delay_cs;
    ++film.frames;
    return true;
}

// Picture p as the next frame, lasting delay_cs (in a GIF, more frames of one unchanged pixel
// hold it when that is longer than a frame can last); the film's last frame comes with its
// length. False on a fault, said and the film given up.
bool put_picture(const picture& p, std::uint64_t delay_cs,
                 std::optional<std::uint64_t> length_ms = std::nullopt) {
    if (film.as != coding::gif) return put_video(p, delay_cs);
    if (film.frames == 0) {
        gif_header(screen_w, film_h(), p.shown, film.bytes);
        film.table = p.shown;
    }
    // A comment before the film's last frame: how long the screen was filmed.
    if (length_ms)
        gif_comment("brownian: " + std::to_string(*length_ms) + " ms of the screen", film.bytes);
    std::uint64_t rest = delay_cs;
    const std::uint64_t now = std::min(rest, longest_cs);
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    if (changed_box(p, left, right, top, bottom))
        put_changes(p, left, right, top, bottom, now);
    else
        put_still(now); // nothing changed (the same colours from other indices)
    show_on_canvas(p);
    ++film.frames;
    for (rest -= now; rest > 0;) {
        const std::uint64_t more = std::min(rest, longest_cs);
        put_still(more);
        rest -= more;
    }
    const bool written = output_write(film.out, film.bytes.data(), film.bytes.size());
    film.bytes.clear();
    if (written) return true;
    // Said as it is: the film's part written stays where it went directly; a film that was to
    // replace a file leaves that file as it was.
    lost(output_fault(film.out, film.out.error) + output_given_up(film.out, "film"));
    output_abandon(film.out);
    film.open = false;
    return false;
}

// The film's end: its trailer and the file complete, or, for a film of no picture at all (the
// program ended before it showed anything), nothing: a file of that name stays as it was.
void close_film() {
    film.open = false;
    if (film.frames == 0) {
        if (film.as != coding::gif) video_drop();
        output_abandon(film.out);
        return;
    }
    std::string why;
    if (film.as != coding::gif) {
        if (!video_end(film.out, why)) {
            // A fault of the film's own output came while the video was copied into it.
            lost(film.out.error != 0
                     ? output_fault(film.out, film.out.error) + output_given_up(film.out, "film")
                     : video_lost(why));
            output_abandon(film.out);
        } else if (!output_finish(film.out, why)) {
            lost(why);
        }
        return;
    }
    gif_bytes trailer;
    gif_trailer(trailer);
    if (!output_write(film.out, trailer.data(), trailer.size())) {
        why = output_fault(film.out, film.out.error) + output_given_up(film.out, "film");
        output_abandon(film.out);
        lost(why);
    } else if (!output_finish(film.out, why)) {
        lost(why);
    }
}

// Milliseconds and hundredths of a second from the first picture (rounded: boundaries between
// frames are the nearest hundredths of the true times, so the film's total stays true).
std::uint64_t film_ms(std::uint64_t now_ms) {
    return now_ms > film.first_ms ? now_ms - film.first_ms : 0;
}
std::uint64_t film_cs(std::uint64_t now_ms) { return (film_ms(now_ms) + 5) / 10; }

// The rows of picture p that differ from the one before: all of them, with changed, or those it
// names, added to the ones p already had (a picture that takes the place of the one before).
void add_differs(picture& p, const bool* changed, bool fresh) {
    for (std::size_t y = 0; y < p.differs.size(); ++y)
        p.differs[y] = (!fresh && p.differs[y]) || !changed || changed[y];
}

void keep(picture& p, const std::uint8_t* pixels, const pc::rgb* palette) {
    p.pixels.assign(pixels, pixels + screen_size);
    std::copy(palette, palette + 16, p.shown.begin());
}

} // namespace

bool film_check(const std::string& path, std::string& error) {
    coding as = coding::gif;
    if (!coding_of(path, as)) {
        error = escaped(path) +
                ": a film's name ends in .gif, .webm or .mp4 (or has no ending, for a GIF)";
        return false;
    }
    if (as == coding::gif || video_available(video_of(as), error)) return true;
    error = escaped(path) + ": " + error;
    return false;
}

bool film_open(const std::string& path, int max_frames, bool raw_pictures, std::string& error) {
    film.out = output{};
    film.open = false;
    film.has_waiting = film.has_ready = false;
    film.frames = 0;
    film.written_cs = 0;
    film.bytes.clear();
    film.raw = raw_pictures;
    if (!coding_of(path, film.as)) film.as = coding::gif;
    if (!output_open(film.out, path, error)) return false;
    if (film.as != coding::gif) {
        // The scratch file beside the film, on the disk the film will be on; a film for a pipe
        // or a terminal has it in TMPDIR.
        std::string folder = film.out.target;
        const std::size_t slash = folder.rfind('/');
        if (folder.empty()) {
            const char* tmp = std::getenv("TMPDIR");
            folder = tmp && *tmp ? tmp : "/tmp";
        } else {
            folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
        }
        std::string why;
        if (!video_begin(video_of(film.as), screen_w, film_h(), folder, why)) {
            error = "cannot write " + film.out.name + ": " + why;
            output_abandon(film.out);
            return false;
        }
    }
    film.open = true;
    film.max_frames = max_frames;
    film.canvas.assign(screen_size, 0);
    return true;
}

bool filming() { return film.open; }

void film_frame(const std::uint8_t* pixels, const pc::rgb* palette, std::uint64_t now_ms,
                const bool* changed) {
    if (!film.open) return;
    if (!film.has_waiting) {
        film.first_ms = now_ms;
        keep(film.waiting, pixels, palette);
        add_differs(film.waiting, nullptr, true);
        film.waiting.start_cs = 0;
        film.has_waiting = true;
        return;
    }
    const std::uint64_t now_cs = film_cs(now_ms);
    // The waiting picture was shown for less than 2/100 s: this one takes its place, from its
    // start.
    if (now_cs - film.waiting.start_cs < shortest_cs) {
        keep(film.waiting, pixels, palette);
        add_differs(film.waiting, changed, false);
        return;
    }
    if (film.has_ready && !put_picture(film.ready, film.waiting.start_cs - film.ready.start_cs))
        return;
    film.has_ready = false;
    // The bound's last frame: nothing after it can take its place.
    if (film.max_frames > 0 && film.frames + 1 == film.max_frames) {
        if (put_picture(film.waiting, now_cs - film.waiting.start_cs, film_ms(now_ms)))
            close_film();
        return;
    }
    std::swap(film.ready, film.waiting);
    film.has_ready = true;
    keep(film.waiting, pixels, palette);
    add_differs(film.waiting, changed, true);
    film.waiting.start_cs = now_cs;
}

void film_ended_for(std::uint64_t now_ms, void (*take)()) {
    film_state going_on = film;
    film_close(now_ms);
    take();
    film = std::move(going_on);
}

void film_close(std::uint64_t now_ms) {
    if (!film.open) return;
    if (film.has_waiting) {
        const std::uint64_t length_ms = film_ms(now_ms);
        std::uint64_t last_cs = film_cs(now_ms) - film.waiting.start_cs;
        bool written = true;
        if (film.has_ready) {
            std::uint64_t ready_cs = film.waiting.start_cs - film.ready.start_cs;
            if (last_cs < shortest_cs) {
                // The last picture, shown too briefly for a frame, takes the time it lacks from
                // the one before, or its place when that one has none to spare.
                const std::uint64_t lack = shortest_cs - last_cs;
                if (ready_cs >= shortest_cs + lack) {
                    ready_cs -= lack;
                    last_cs = shortest_cs;
                } else {
                    // The last picture follows the one before the one it replaces.
                    last_cs += ready_cs;
                    ready_cs = 0;
                    add_differs(film.waiting, film.ready.differs.data(), false);
                }
            }
            if (ready_cs > 0) written = put_picture(film.ready, ready_cs);
        } else {
            // A film of one picture: it is shown for 2/100 s at least.
            last_cs = std::max(last_cs, shortest_cs);
        }
        if (!written || !put_picture(film.waiting, last_cs, length_ms)) return;
    }
    close_film();
}

} // namespace files
