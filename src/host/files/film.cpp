// SPDX-License-Identifier: MIT
#include "files/film.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exit/exit.h"
#include "files/aspect.h"
#include "files/output.h"

namespace host {

namespace {

using pc::screen_h;
using pc::screen_w;

constexpr std::size_t screen_size = static_cast<std::size_t>(screen_w) * screen_h;
// A GIF frame lasts at most 65535 hundredths of a second, and here at least 2.
constexpr std::uint64_t longest_cs = 65535;
constexpr std::uint64_t shortest_cs = 2;

using colours = std::array<pc::rgb, 16>;

// A frame's pixels are the 16 palette indices and one more, `unchanged`, which the frame leaves
// transparent so that the frame before shows through: 5 bits, a colour table of 32 entries.
constexpr int index_bits = 5;
constexpr int table_entries = 1 << index_bits;
constexpr std::uint8_t unchanged = 16;
constexpr unsigned symbols = 17;

// The LZW coder of GIF image data: codes from index_bits + 1 up to 12 bits, least significant
// bit first. The table is a dense one, an entry for each code; a run of one index goes through
// the codes of its repetitions in one step instead of index by index.
constexpr unsigned clear_code = 1u << index_bits;
constexpr unsigned end_code = clear_code + 1;
constexpr unsigned first_code = clear_code + 2;
constexpr unsigned code_limit = 4096;
constexpr int first_bits = index_bits + 1;
// A run of this many unchanged pixels, or of pixels of one colour, starts a string of its own
// (a code more, where the table's longer strings would go on a pixel at a time): found by
// measuring the films' size and time.
constexpr std::ptrdiff_t unchanged_run = 8;
constexpr std::ptrdiff_t colour_run = 32;

// What the table knows of a code's string, in one cache line: the codes of the string followed
// by each index (0: no such string yet) and, for a string of its last index repeated, how many
// times (0 for any other string).
struct alignas(64) code_entry {
    std::array<std::uint16_t, symbols> next;
    std::uint16_t run_count;
};

// The tables are made afresh for each frame (reset_table and the codes as they come).
struct coder {
    std::array<code_entry, code_limit> codes;
    // repeated[s * (code_limit + 1) + n]: the code of index s repeated n times, for n from 1 to
    // longest[s]; the table holds every shorter repetition of one it holds.
    std::array<std::uint16_t, symbols*(code_limit + 1)> repeated;
    std::array<unsigned, symbols> longest;
    unsigned free = first_code; // the next code the table gives
    int bits = first_bits;      // of each code now
    unsigned current = 0;       // the code of the string read so far
    std::uint8_t last = 0;      // the index it ends in
    bool started = false;       // the frame's first index has been read
    std::uint64_t pending = 0;  // bits not yet a whole byte
    int pending_bits = 0;
    std::vector<std::uint8_t> bytes; // the coded frame, before it is cut into sub-blocks
    std::size_t used = 0;            // of them
};
coder lzw;

// The table of a new start: the strings of one index.
void reset_table() {
    for (unsigned s = 0; s < symbols; ++s) {
        lzw.codes[s] = {{}, 1};
        lzw.repeated[s * (code_limit + 1) + 1] = static_cast<std::uint16_t>(s);
        lzw.longest[s] = 1;
    }
}

// A frame's coded data begins with a clear code and a new table.
void start_coding() {
    lzw.used = 0;
    lzw.started = false;
    reset_table();
    lzw.free = first_code;
    lzw.bits = first_bits;
    lzw.pending = clear_code;
    lzw.pending_bits = first_bits;
}

// Eight bytes from p, the first of them the lowest.
std::uint64_t word_at(const std::uint8_t* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// How many of the indices from p on, at most up to end, are s.
std::size_t same_run(const std::uint8_t* p, const std::uint8_t* end, std::uint8_t s) {
    const std::uint64_t all_s = 0x0101010101010101ULL * s;
    const std::uint8_t* q = p;
    for (; end - q >= 8; q += 8) {
        const std::uint64_t w = word_at(q) ^ all_s;
        if (w != 0) return static_cast<std::size_t>(q - p) + (__builtin_ctzll(w) >> 3);
    }
    while (q < end && *q == s)
        ++q;
    return static_cast<std::size_t>(q - p);
}

// A row of the frame's indices, each after the string read so far: the longer string's code
// when the table has it, else the string's code out and a new code for the longer one (a clear
// code and a new table when the table is full).
void code_row(const std::uint8_t* p, const std::uint8_t* end) {
    if (p == end) return;
    if (!lzw.started) {
        lzw.current = *p;
        lzw.last = *p++;
        lzw.started = true;
    }
    // Room for the most this row can put out: a code and a clear code for each index, of at
    // most 12 bits each.
    const std::size_t room = 3 * static_cast<std::size_t>(end - p) + 8;
    if (lzw.bytes.size() - lzw.used < room) lzw.bytes.resize(2 * (lzw.used + room));
    std::uint8_t* out = lzw.bytes.data() + lzw.used;
    unsigned current = lzw.current;
    unsigned free = lzw.free;
    int bits = lzw.bits;
    std::uint64_t pending = lzw.pending;
    int pending_bits = lzw.pending_bits;
    std::uint8_t last = lzw.last;
    const auto put = [&](unsigned code) {
        pending |= static_cast<std::uint64_t>(code) << pending_bits;
        pending_bits += bits;
        while (pending_bits >= 8) {
            *out++ = static_cast<std::uint8_t>(pending);
            pending >>= 8;
            pending_bits -= 8;
        }
    };
    while (p < end) {
        const std::uint8_t s = *p;
        // The repetitions of s so far: only a string that ends in s can be s repeated.
        code_entry& string = lzw.codes[current];
        const unsigned count = s == last ? string.run_count : 0;
        last = s;
        if (count != 0 && count < lzw.longest[s]) {
            // The run goes on as far as the table has repetitions of s.
            const std::size_t more = lzw.longest[s] - count;
            const std::size_t take =
                same_run(p, p + std::min<std::size_t>(more, static_cast<std::size_t>(end - p)), s);
            current = lzw.repeated[s * (code_limit + 1) + count + take];
            p += take;
            continue;
        }
        // A long run starts a string of its own, to go through the repetitions of s in one step:
        // the string before it ends here even when the table has it followed by s.
        const std::ptrdiff_t long_run = s == unchanged ? unchanged_run : colour_run;
        const bool run_ahead = end - p >= long_run &&
                               same_run(p, p + long_run, s) == static_cast<std::size_t>(long_run);
        ++p;
        std::uint16_t& to = string.next[s];
        if (to != 0 && !run_ahead) {
            current = to;
            continue;
        }
        put(current);
        if (free < code_limit) {
            // The reader widens its codes when its table reaches the next power of two.
            if (free == (1u << bits)) ++bits;
            // The reader's new code is the string followed by s; when the table has that
            // already, the new code is never used.
            const unsigned c = free++;
            if (to == 0) {
                to = static_cast<std::uint16_t>(c);
                if (count != 0) {
                    lzw.codes[c] = {{}, static_cast<std::uint16_t>(count + 1)};
                    lzw.repeated[s * (code_limit + 1) + count + 1] = static_cast<std::uint16_t>(c);
                    lzw.longest[s] = count + 1;
                } else {
                    lzw.codes[c] = {{}, 0};
                }
            }
        } else {
            put(clear_code);
            reset_table();
            free = first_code;
            bits = first_bits;
        }
        current = s;
    }
    lzw.used = static_cast<std::size_t>(out - lzw.bytes.data());
    lzw.current = current;
    lzw.free = free;
    lzw.bits = bits;
    lzw.pending = pending;
    lzw.pending_bits = pending_bits;
    lzw.last = last;
}

void finish_coding() {
    std::uint64_t pending = lzw.pending;
    int pending_bits = lzw.pending_bits;
    const auto put = [&](unsigned code, int bits) {
        pending |= static_cast<std::uint64_t>(code) << pending_bits;
        pending_bits += bits;
    };
    if (lzw.started) put(lzw.current, lzw.bits);
    // The reader has counted one code more than its table holds, and may have widened.
    const int end_bits = lzw.free == (1u << lzw.bits) && lzw.bits < 12 ? lzw.bits + 1 : lzw.bits;
    put(end_code, end_bits);
    if (lzw.bytes.size() - lzw.used < 8) lzw.bytes.resize(lzw.used + 8);
    for (; pending_bits > 0; pending_bits -= 8) {
        lzw.bytes[lzw.used++] = static_cast<std::uint8_t>(pending);
        pending >>= 8;
    }
}

// One picture of the screen: the palette indices of the visual page and their colours.
struct picture {
    std::vector<std::uint8_t> pixels;
    colours shown{};
    std::uint64_t start_cs = 0; // when it was first shown, from the film's start
};

struct film_state {
    output out;
    bool open = false;
    bool raw = false; // the page's rows as they are, not at 4:3
    int max_frames = 0;
    int frames = 0; // frames written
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
    std::vector<std::uint8_t> bytes;   // a frame on its way to the file
    std::vector<std::uint8_t> indices; // one row of a frame's indices
};
film_state film;

void put16(unsigned v) {
    film.bytes.push_back(static_cast<std::uint8_t>(v));
    film.bytes.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put_table(const colours& c) {
    for (int i = 0; i < table_entries; ++i) {
        const pc::rgb v = i < 16 ? c[static_cast<std::size_t>(i)] : 0;
        film.bytes.push_back(static_cast<std::uint8_t>(v >> 16));
        film.bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        film.bytes.push_back(static_cast<std::uint8_t>(v));
    }
}

int film_h() { return film.raw ? screen_h : shown_h; }
int row_of(int y) { return film.raw ? y : page_row(y); }

void put_header(const colours& shown) {
    static const char signature[] = "GIF89a";
    film.bytes.insert(film.bytes.end(), signature, signature + 6);
    put16(screen_w);
    put16(static_cast<unsigned>(film_h()));
    // A colour table of 2^index_bits entries follows, of 8 bits a colour.
    film.bytes.push_back(static_cast<std::uint8_t>(0x80 | 7 << 4 | (index_bits - 1)));
    film.bytes.push_back(0); // background: colour 0
    film.bytes.push_back(0); // square pixels
    put_table(shown);
    film.table = shown;
    // NETSCAPE2.0, sub-block 1 with a loop count of 0: the film plays again and again.
    static const std::uint8_t loop[] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                        'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
    film.bytes.insert(film.bytes.end(), loop, loop + sizeof loop);
}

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

// The indices of page row y from left to right as the frame holds them: unchanged where the
// film already shows that colour, or the row as it is.
void frame_row(const picture& p, int y, int left, int right) {
    const std::uint8_t* now = p.pixels.data() + static_cast<std::size_t>(y) * screen_w;
    const std::uint8_t* was = film.canvas.data() + static_cast<std::size_t>(y) * screen_w;
    std::uint8_t* out = film.indices.data();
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

// The graphics control of the next frame: it lasts delay_cs, leaves unchanged pixels
// transparent and stays on the canvas under the frame after it (disposal 1).
void put_control(std::uint64_t delay_cs) {
    const std::uint8_t control[] = {0x21,
                                    0xF9,
                                    4,
                                    1 << 2 | 1,
                                    static_cast<std::uint8_t>(delay_cs & 0xFF),
                                    static_cast<std::uint8_t>(delay_cs >> 8),
                                    unchanged,
                                    0};
    film.bytes.insert(film.bytes.end(), control, control + sizeof control);
}

// The image of a frame: its place, its own colours when they are not the table's, and the coded
// indices in sub-blocks of up to 255 bytes.
void put_image(int left, int top, int w, int h, const colours& shown) {
    film.bytes.push_back(0x2C);
    put16(static_cast<unsigned>(left));
    put16(static_cast<unsigned>(top));
    put16(static_cast<unsigned>(w));
    put16(static_cast<unsigned>(h));
    const bool own = shown != film.table;
    film.bytes.push_back(own ? static_cast<std::uint8_t>(0x80 | (index_bits - 1)) : 0);
    if (own) put_table(shown);
    film.bytes.push_back(index_bits);
    for (std::size_t at = 0; at < lzw.used; at += 255) {
        const std::size_t n = std::min<std::size_t>(255, lzw.used - at);
        film.bytes.push_back(static_cast<std::uint8_t>(n));
        film.bytes.insert(film.bytes.end(), lzw.bytes.begin() + static_cast<std::ptrdiff_t>(at),
                          lzw.bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    film.bytes.push_back(0);
}

// A frame of one pixel that changes nothing, lasting delay_cs.
void put_still(std::uint64_t delay_cs) {
    put_control(delay_cs);
    start_coding();
    const std::uint8_t none = unchanged;
    code_row(&none, &none + 1);
    finish_coding();
    put_image(0, 0, 1, 1, film.table);
}

// A comment before the film's last frame: how long the screen was filmed, in milliseconds.
void put_length(std::uint64_t length_ms) {
    const std::string text = "brownian: " + std::to_string(length_ms) + " ms of the screen";
    film.bytes.push_back(0x21);
    film.bytes.push_back(0xFE);
    film.bytes.push_back(static_cast<std::uint8_t>(text.size()));
    film.bytes.insert(film.bytes.end(), text.begin(), text.end());
    film.bytes.push_back(0);
}

// Picture p as the next frame, lasting delay_cs (more frames of one unchanged pixel hold it
// when that is longer than a frame can last); the film's last frame comes with its length.
// False on a fault, said and the film given up.
bool put_picture(const picture& p, std::uint64_t delay_cs,
                 std::optional<std::uint64_t> length_ms = std::nullopt) {
    if (film.frames == 0) put_header(p.shown);
    if (length_ms) put_length(*length_ms);
    std::uint64_t rest = delay_cs;
    const std::uint64_t now = std::min(rest, longest_cs);
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    if (!changed_box(p, left, right, top, bottom)) {
        // Nothing changed (the same colours from other indices): one pixel carries the delay.
        put_still(now);
    } else {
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
        put_control(now);
        start_coding();
        const int w = right - left + 1;
        film.indices.resize(static_cast<std::size_t>(w));
        int made = -1; // the page row whose indices film.indices holds
        for (int y = first; y <= last; ++y) {
            const int r = row_of(y);
            if (r != made) frame_row(p, r, left, right);
            made = r;
            code_row(film.indices.data(), film.indices.data() + w);
        }
        finish_coding();
        put_image(left, first, w, last - first + 1, p.shown);
        for (int y = top; y <= bottom; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * screen_w;
            std::copy_n(p.pixels.begin() + static_cast<std::ptrdiff_t>(at), screen_w,
                        film.canvas.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    film.canvas_shown = p.shown;
    ++film.frames;
    for (rest -= now; rest > 0;) {
        const std::uint64_t more = std::min(rest, longest_cs);
        put_still(more);
        rest -= more;
    }
    const bool written = output_write(film.out, film.bytes.data(), film.bytes.size());
    film.bytes.clear();
    if (written) return true;
    lost(output_fault(film.out, film.out.error) + "; the film ends here");
    output_abandon(film.out);
    film.open = false;
    return false;
}

// The film's end: its trailer and the file complete, or, for a film of no picture at all (the
// program ended before it showed anything), nothing: a file of that name stays as it was.
void close_film() {
    film.open = false;
    if (film.frames == 0) {
        output_abandon(film.out);
        return;
    }
    const std::uint8_t trailer = 0x3B;
    std::string why;
    if (!output_write(film.out, &trailer, 1) || !output_finish(film.out, why)) {
        if (why.empty()) why = output_fault(film.out, film.out.error);
        output_abandon(film.out);
        lost(why);
    }
}

// Milliseconds and hundredths of a second from the first picture (rounded: boundaries between
// frames are the nearest hundredths of the true times, so the film's total stays true).
std::uint64_t film_ms(std::uint64_t now_ms) {
    return now_ms > film.first_ms ? now_ms - film.first_ms : 0;
}
std::uint64_t film_cs(std::uint64_t now_ms) { return (film_ms(now_ms) + 5) / 10; }

void keep(picture& p, const std::uint8_t* pixels, const pc::rgb* palette) {
    p.pixels.assign(pixels, pixels + screen_size);
    std::copy(palette, palette + 16, p.shown.begin());
}

} // namespace

bool film_open(const std::string& path, int max_frames, bool raw_pictures, std::string& error) {
    film.out = output{};
    film.open = false;
    film.has_waiting = film.has_ready = false;
    film.frames = 0;
    film.bytes.clear();
    if (!output_open(film.out, path, error)) return false;
    film.open = true;
    film.raw = raw_pictures;
    film.max_frames = max_frames;
    film.canvas.assign(screen_size, 0);
    return true;
}

bool filming() { return film.open; }

void film_frame(const std::uint8_t* pixels, const pc::rgb* palette, std::uint64_t now_ms) {
    if (!film.open) return;
    if (!film.has_waiting) {
        film.first_ms = now_ms;
        keep(film.waiting, pixels, palette);
        film.waiting.start_cs = 0;
        film.has_waiting = true;
        return;
    }
    const std::uint64_t now_cs = film_cs(now_ms);
    // The waiting picture was shown for less than 2/100 s: this one takes its place, from its
    // start.
    if (now_cs - film.waiting.start_cs < shortest_cs) {
        keep(film.waiting, pixels, palette);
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
    film.waiting.start_cs = now_cs;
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
                    last_cs += ready_cs;
                    ready_cs = 0;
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

} // namespace host
