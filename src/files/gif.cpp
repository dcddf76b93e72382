// SPDX-License-Identifier: MIT
#include "files/gif.h"

#include <algorithm>
#include <cstring>

namespace files {

namespace {

constexpr int table_entries = 1 << gif_index_bits;

// The LZW coder of GIF image data. The table is a dense one, an entry for each code; a run of
// one index goes through the codes of its repetitions in one step instead of index by index.
constexpr unsigned clear_code = 1u << gif_index_bits;
constexpr unsigned end_code = clear_code + 1;
constexpr unsigned first_code = clear_code + 2;
constexpr unsigned code_limit = 4096;
constexpr int first_bits = gif_index_bits + 1;
constexpr int last_bits = 12;
// A run of this many transparent pixels, or of pixels of one colour, starts a string of its own
// (a code more, where the table's longer strings would go on a pixel at a time): found by
// measuring the films' size and time.
constexpr std::ptrdiff_t transparent_run = 8;
constexpr std::ptrdiff_t colour_run = 32;

// What the table knows of a code's string, in one cache line: the codes of the string followed
// by each index (0: no such string yet) and, for a string of its last index repeated, how many
// times (0 for any other string).
struct alignas(64) code_entry {
    std::array<std::uint16_t, gif_indices> next;
    std::uint16_t run_count;
};

// Codes of `bits` bits each into bytes, least significant bit first.
struct bit_writer {
    std::uint8_t* out;
    std::uint64_t pending = 0; // bits not yet a whole byte
    int pending_bits = 0;
    void put(unsigned code, int bits) {
        pending |= static_cast<std::uint64_t>(code) << pending_bits;
        pending_bits += bits;
        while (pending_bits >= 8) {
            *out++ = static_cast<std::uint8_t>(pending);
            pending >>= 8;
            pending_bits -= 8;
        }
    }
};

// The coder's tables, kept from image to image only to spare making them anew: each image
// starts them afresh (reset_table and the codes as they come).
struct coder {
    std::array<code_entry, code_limit> codes;
    // repeated[s * (code_limit + 1) + n]: the code of index s repeated n times, for n from 1 to
    // longest[s]; the table holds every shorter repetition of one it holds.
    std::array<std::uint16_t, gif_indices*(code_limit + 1)> repeated;
    std::array<unsigned, gif_indices> longest;
    std::vector<std::uint8_t> bytes; // the coded image, before it is cut into sub-blocks
    std::size_t used = 0;            // of them
};
coder lzw;

// The table of a new start: the strings of one index.
void reset_table() {
    for (unsigned s = 0; s < gif_indices; ++s) {
        lzw.codes[s] = {{}, 1};
        lzw.repeated[s * (code_limit + 1) + 1] = static_cast<std::uint16_t>(s);
        lzw.longest[s] = 1;
    }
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

// Where the coder stands between rows.
struct coding {
    unsigned current = 0;       // the code of the string read so far
    std::uint8_t last = 0;      // the index it ends in
    unsigned free = first_code; // the next code the table gives
    int bits = first_bits;      // of each code now
};

// The table learns a string followed by s as `code`, which the reader gives it at the same
// point: `to` is that string's entry for s, `count` the repetitions of s the string is, or 0.
void learn(std::uint16_t& to, unsigned code, unsigned count, std::uint8_t s) {
    to = static_cast<std::uint16_t>(code);
    if (count != 0) {
        lzw.codes[code] = {{}, static_cast<std::uint16_t>(count + 1)};
        lzw.repeated[s * (code_limit + 1) + count + 1] = static_cast<std::uint16_t>(code);
        lzw.longest[s] = count + 1;
    } else {
        lzw.codes[code] = {{}, 0};
    }
}

// The indices from p to end, each after the string read so far: the longer string's code when
// the table has it, else the string's code out and a new code for the longer one (a clear code
// and a new table when the table is full).
void code_row(const std::uint8_t* p, const std::uint8_t* end, std::uint8_t transparent,
              coding& state, bit_writer& writer) {
    // Copies, which stay in registers: the bytes written could be any of the state's.
    coding c = state;
    bit_writer w = writer;
    while (p < end) {
        const std::uint8_t s = *p;
        // The repetitions of s so far: only a string that ends in s can be s repeated.
        code_entry& string = lzw.codes[c.current];
        const unsigned count = s == c.last ? string.run_count : 0;
        c.last = s;
        if (count != 0 && count < lzw.longest[s]) {
            // The run goes on as far as the table has repetitions of s.
            const std::size_t more = lzw.longest[s] - count;
            const std::size_t take =
                same_run(p, p + std::min<std::size_t>(more, static_cast<std::size_t>(end - p)), s);
            c.current = lzw.repeated[s * (code_limit + 1) + count + take];
            p += take;
            continue;
        }
        // A long run starts a string of its own, to go through the repetitions of s in one step:
        // the string before it ends here even when the table has it followed by s.
        const std::ptrdiff_t long_run = s == transparent ? transparent_run : colour_run;
        const bool run_ahead = end - p >= long_run &&
                               same_run(p, p + long_run, s) == static_cast<std::size_t>(long_run);
        ++p;
        std::uint16_t& to = string.next[s];
        if (to != 0 && !run_ahead) {
            c.current = to;
            continue;
        }
        w.put(c.current, c.bits);
        if (c.free < code_limit) {
            // The reader widens its codes when its table reaches the next power of two.
            if (c.free == (1u << c.bits)) ++c.bits;
            // The reader's new code is the string followed by s; when the table has that
            // already, the new code is never used.
            const unsigned code = c.free++;
            if (to == 0) learn(to, code, count, s);
        } else {
            w.put(clear_code, c.bits);
            reset_table();
            c.free = first_code;
            c.bits = first_bits;
        }
        c.current = s;
    }
    state = c;
    writer = w;
}

// The indices of the rows, coded: a clear code first, the end code last.
void code_image(const gif_box& box, const std::uint8_t* const* rows, std::uint8_t transparent) {
    const std::size_t w = static_cast<std::size_t>(box.w);
    // Room for the most the image can put out: a code and a clear code for each index, of at most
    // 12 bits each, and the first and the last codes.
    const std::size_t room = 3 * w * static_cast<std::size_t>(box.h) + 16;
    if (lzw.bytes.size() < room) lzw.bytes.resize(room);
    reset_table();
    coding c;
    bit_writer out{lzw.bytes.data()};
    out.put(clear_code, first_bits);
    c.current = c.last = rows[0][0];
    for (int y = 0; y < box.h; ++y) {
        const std::uint8_t* row = rows[y];
        code_row(row + (y == 0 ? 1 : 0), row + w, transparent, c, out);
    }
    out.put(c.current, c.bits);
    // The reader has counted one code more than its table holds, and may have widened.
    const int end_bits = c.free == (1u << c.bits) && c.bits < last_bits ? c.bits + 1 : c.bits;
    out.put(end_code, end_bits);
    if (out.pending_bits > 0) out.put(0, 8 - out.pending_bits);
    lzw.used = static_cast<std::size_t>(out.out - lzw.bytes.data());
}

void put16(unsigned v, gif_bytes& bytes) {
    bytes.push_back(static_cast<std::uint8_t>(v));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put_table(const gif_colours& c, gif_bytes& bytes) {
    for (int i = 0; i < table_entries; ++i) {
        const pc::rgb v = i < 16 ? c[static_cast<std::size_t>(i)] : 0;
        bytes.push_back(static_cast<std::uint8_t>(v >> 16));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
}

} // namespace

void gif_header(int w, int h, const gif_colours& table, gif_bytes& bytes) {
    // Byte by byte: GCC 12's range insert into a vector that may be empty warns, under
    // link-time optimisation, of a move of its (empty) tail into a region of size 0.
    for (const char c : {'G', 'I', 'F', '8', '9', 'a'})
        bytes.push_back(static_cast<std::uint8_t>(c));
    put16(static_cast<unsigned>(w), bytes);
    put16(static_cast<unsigned>(h), bytes);
    // A colour table of 2^gif_index_bits entries follows, of 8 bits a colour.
    bytes.push_back(static_cast<std::uint8_t>(0x80 | 7 << 4 | (gif_index_bits - 1)));
    bytes.push_back(0); // background: colour 0
    bytes.push_back(0); // square pixels
    put_table(table, bytes);
    // NETSCAPE2.0, sub-block 1 with a loop count of 0: the film plays again and again.
    static const std::uint8_t loop[] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                        'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
    bytes.insert(bytes.end(), loop, loop + sizeof loop);
}

void gif_control(std::uint64_t delay_cs, std::uint8_t transparent, gif_bytes& bytes) {
    // Disposal 1 (left in place) and a transparent index.
    const std::uint8_t control[] = {0x21,
                                    0xF9,
                                    4,
                                    1 << 2 | 1,
                                    static_cast<std::uint8_t>(delay_cs & 0xFF),
                                    static_cast<std::uint8_t>(delay_cs >> 8),
                                    transparent,
                                    0};
    bytes.insert(bytes.end(), control, control + sizeof control);
}

void gif_comment(std::string_view text, gif_bytes& bytes) {
    bytes.push_back(0x21);
    bytes.push_back(0xFE);
    bytes.push_back(static_cast<std::uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

void gif_image(const gif_box& box, const std::uint8_t* const* rows, std::uint8_t transparent,
               const gif_colours* own, gif_bytes& bytes) {
    bytes.push_back(0x2C);
    put16(static_cast<unsigned>(box.left), bytes);
    put16(static_cast<unsigned>(box.top), bytes);
    put16(static_cast<unsigned>(box.w), bytes);
    put16(static_cast<unsigned>(box.h), bytes);
    bytes.push_back(own ? static_cast<std::uint8_t>(0x80 | (gif_index_bits - 1)) : 0);
    if (own) put_table(*own, bytes);
    bytes.push_back(gif_index_bits);
    code_image(box, rows, transparent);
    // In sub-blocks of up to 255 bytes, and an empty one.
    const std::size_t used = lzw.used;
    for (std::size_t at = 0; at < used; at += 255) {
        const std::size_t n = std::min<std::size_t>(255, used - at);
        bytes.push_back(static_cast<std::uint8_t>(n));
        bytes.insert(bytes.end(), lzw.bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     lzw.bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    bytes.push_back(0);
}

void gif_trailer(gif_bytes& bytes) { bytes.push_back(0x3B); }

} // namespace files
