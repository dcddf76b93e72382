// SPDX-License-Identifier: MIT
// The GIF coder against giflib's reader: rows of indices come back exactly wherever the data
// ends, at every width the codes take, across the table made afresh when it is full; and the
// parts of the file (box, colour tables, control, comment) come back as they were given.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "files/gif.h"

namespace {

using files::gif_bytes;

// Indices below 17 without long runs: the table's strings stay short, so it fills soon.
std::vector<std::uint8_t> scattered(std::size_t n, std::uint32_t seed) {
    std::vector<std::uint8_t> v(n);
    for (std::uint8_t& i : v) {
        seed = seed * 1103515245u + 12345u;
        i = static_cast<std::uint8_t>((seed >> 16) % files::gif_indices);
    }
    return v;
}

// Runs of every length from 1 to 300 of the transparent index and of colours, between single
// pixels.
std::vector<std::uint8_t> runs(std::size_t n) {
    std::vector<std::uint8_t> v;
    std::uint32_t seed = 99;
    for (std::size_t len = 1; v.size() < n; len = len % 300 + 1) {
        seed = seed * 1103515245u + 12345u;
        const auto s = static_cast<std::uint8_t>((seed >> 16) % files::gif_indices);
        v.insert(v.end(), len, s);
        v.push_back(static_cast<std::uint8_t>((s + 1) % files::gif_indices));
    }
    v.resize(n);
    return v;
}

// A file of one image at `box` (its place on a screen just large enough) of these rows, with a
// comment before it when one is given.
gif_bytes file_of(const files::gif_box& box, const std::vector<const std::uint8_t*>& rows,
                  std::uint8_t transparent, const files::gif_colours* own = nullptr,
                  std::string_view comment = {}) {
    files::gif_colours table{};
    for (int i = 0; i < 16; ++i)
        table[static_cast<std::size_t>(i)] = 0x010101u * static_cast<pc::rgb>(i);
    gif_bytes bytes;
    files::gif_header(box.left + box.w, box.top + box.h, table, bytes);
    if (!comment.empty()) files::gif_comment(comment, bytes);
    files::gif_control(7, transparent, bytes);
    files::gif_image(box, rows.data(), transparent, own, bytes);
    files::gif_trailer(bytes);
    return bytes;
}

// giflib's reader over bytes in memory.
struct memory {
    const gif_bytes* bytes;
    std::size_t at = 0;
};
int read_memory(GifFileType* gif, GifByteType* to, int n) {
    auto* m = static_cast<memory*>(gif->UserData);
    const std::size_t take =
        std::min<std::size_t>(static_cast<std::size_t>(n), m->bytes->size() - m->at);
    std::memcpy(to, m->bytes->data() + m->at, take);
    m->at += take;
    return static_cast<int>(take);
}

// The file as giflib reads it; nullptr (the test failed) when it cannot.
GifFileType* decoded(const gif_bytes& bytes, memory& m) {
    m = {&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&m, read_memory, &error);
    if (!gif) {
        ADD_FAILURE() << GifErrorString(error);
        return nullptr;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return nullptr;
    }
    return gif;
}

// What a reader's count of codes makes of the first image's data: how often the table was made
// afresh after the first time, and the widths of the last code and of the end code. The reader
// counts one code ahead of its table and widens when its count passes a power of two, up to 12
// bits.
struct code_widths {
    int resets = 0;
    int end_bits = 0;
    int last_bits = 0; // of the last code before the end code
};
code_widths widths_of(const gif_bytes& bytes) {
    std::size_t at = 6 + 7 + 3 * (std::size_t{2} << (bytes[10] & 7));
    const auto skip_blocks = [&] {
        while (bytes.at(at) != 0)
            at += bytes[at] + 1u;
        ++at;
    };
    while (bytes.at(at) == 0x21) {
        at += 2;
        skip_blocks();
    }
    EXPECT_EQ(bytes.at(at), 0x2C);
    const bool own = (bytes.at(at + 9) & 0x80) != 0;
    at += 10 + (own ? 3 * (std::size_t{2} << (bytes[at + 9] & 7)) : 0);
    const int min_bits = bytes.at(at++);
    std::vector<std::uint8_t> data;
    for (; bytes.at(at) != 0; at += bytes[at] + 1u)
        data.insert(data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 1),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at + 1 + bytes[at]));
    const unsigned clear = 1u << min_bits;
    code_widths out;
    int bits = min_bits + 1;
    unsigned count = clear + 2;
    bool first = true;
    for (std::size_t bit = 0; bit + static_cast<std::size_t>(bits) <= 8 * data.size();) {
        unsigned code = 0;
        for (int b = 0; b < bits; ++b, ++bit)
            code |= ((data[bit / 8] >> (bit % 8)) & 1u) << b;
        if (code == clear) {
            out.resets += first ? 0 : 1;
            first = false;
            bits = min_bits + 1;
            count = clear + 2;
            continue;
        }
        if (code == clear + 1) {
            out.end_bits = bits;
            return out;
        }
        out.last_bits = bits;
        if (count < 4097 && ++count > (1u << bits) && bits < 12) ++bits;
    }
    ADD_FAILURE() << "no end code";
    return out;
}

// Rows of indices of every kind come back exactly from giflib, the data ending at each width
// the codes take, just before and just after they widen, when the table has just filled, and
// with the table made afresh once and more. A table of the rows' sizes and what the reader must
// have seen of them, so that each row is known to reach what it is here for.
TEST(gif_test, RowsComeBackExactlyAtEveryCodeWidth) {
    struct row {
        const char* what;
        int w, h;
        bool scattered; // else runs
        int last_bits;  // the width of the last code before the end code
        int end_bits;   // of the end code
        int resets;     // tables made afresh after the first
    };
    const row rows[] = {
        {"one pixel", 1, 1, true, 6, 6, 0},
        // At each width: the data ends as the reader widens for a code that never comes (the end
        // code one bit wider than the last code), then ends with the first codes of that width.
        {"the end as 7 bits begin", 34, 1, true, 6, 7, 0},
        {"the first 7-bit codes", 35, 1, true, 7, 7, 0},
        {"the end as 8 bits begin", 114, 1, true, 7, 8, 0},
        {"the first 8-bit codes", 116, 1, true, 8, 8, 0},
        {"the end as 9 bits begin", 297, 1, true, 8, 9, 0},
        {"the first 9-bit codes", 299, 1, true, 9, 9, 0},
        {"the end as 10 bits begin", 735, 1, true, 9, 10, 0},
        {"the first 10-bit codes", 737, 1, true, 10, 10, 0},
        {"the end as 11 bits begin", 1747, 1, true, 10, 11, 0},
        {"the first 11-bit codes", 1750, 1, true, 11, 11, 0},
        {"the end as 12 bits begin", 4009, 1, true, 11, 12, 0},
        {"the first 12-bit codes", 4011, 1, true, 12, 12, 0},
        // 4096 codes: the reader stays at 12 bits, for the end code too.
        {"the end with the table full", 9016, 1, true, 12, 12, 0},
        {"the end with the table full, the next index its last", 9017, 1, true, 12, 12, 0},
        {"the end just after the table is made afresh", 9018, 1, true, 6, 6, 1},
        {"rows that go on from one to the next, the table made afresh twice", 640, 40, true, 12, 12,
         2},
        {"runs of every length, across rows", 640, 60, false, 11, 11, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::size_t size = static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h);
        const std::vector<std::uint8_t> indices = r.scattered ? scattered(size, 7) : runs(size);
        std::vector<const std::uint8_t*> starts;
        for (int y = 0; y < r.h; ++y)
            starts.push_back(indices.data() + static_cast<std::size_t>(y) * r.w);
        const gif_bytes bytes = file_of({0, 0, r.w, r.h}, starts, 16);
        memory m{};
        GifFileType* gif = decoded(bytes, m);
        ASSERT_NE(gif, nullptr);
        ASSERT_EQ(gif->ImageCount, 1);
        const SavedImage& image = gif->SavedImages[0];
        EXPECT_EQ(image.ImageDesc.Width, r.w);
        EXPECT_EQ(image.ImageDesc.Height, r.h);
        std::size_t first_wrong = size;
        for (std::size_t n = 0; n < size && first_wrong == size; ++n)
            if (image.RasterBits[n] != indices[n]) first_wrong = n;
        EXPECT_EQ(first_wrong, size) << "the first index that differs";
        int error = 0;
        DGifCloseFile(gif, &error);
        const code_widths seen = widths_of(bytes);
        EXPECT_EQ(seen.last_bits, r.last_bits);
        EXPECT_EQ(seen.end_bits, r.end_bits);
        EXPECT_EQ(seen.resets, r.resets);
    }
}

// One row given for several rows of the image (the 4:3 film repeats rows of the page), a box
// away from the corner, a colour table of the image's own, and the control's delay and
// transparent index, a comment.
TEST(gif_test, ThePartsComeBackAsGiven) {
    const std::vector<std::uint8_t> a = runs(50);
    const std::vector<std::uint8_t> b = scattered(50, 3);
    const std::vector<const std::uint8_t*> rows = {a.data(), a.data(), b.data(), a.data()};
    files::gif_colours own{};
    own[5] = 0x123456;
    const gif_bytes bytes = file_of({7, 9, 50, 4}, rows, 5, &own, "a comment");
    memory m{};
    GifFileType* gif = decoded(bytes, m);
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->SWidth, 57);
    EXPECT_EQ(gif->SHeight, 13);
    ASSERT_EQ(gif->ImageCount, 1);
    const SavedImage& image = gif->SavedImages[0];
    EXPECT_EQ(image.ImageDesc.Left, 7);
    EXPECT_EQ(image.ImageDesc.Top, 9);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 50; ++x)
            EXPECT_EQ(image.RasterBits[y * 50 + x], rows[static_cast<std::size_t>(y)][x])
                << x << ", " << y;
    ASSERT_NE(image.ImageDesc.ColorMap, nullptr);
    EXPECT_EQ(image.ImageDesc.ColorMap->ColorCount, 32);
    const GifColorType c = image.ImageDesc.ColorMap->Colors[5];
    EXPECT_EQ(c.Red << 16 | c.Green << 8 | c.Blue, 0x123456);
    EXPECT_EQ(gif->SColorMap->Colors[5].Red, 5);
    GraphicsControlBlock gcb{};
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, 0, &gcb), GIF_OK);
    EXPECT_EQ(gcb.DelayTime, 7);
    EXPECT_EQ(gcb.TransparentColor, 5);
    EXPECT_EQ(gcb.DisposalMode, DISPOSE_DO_NOT);
    std::string comment;
    for (int e = 0; e < image.ExtensionBlockCount; ++e)
        if (image.ExtensionBlocks[e].Function == COMMENT_EXT_FUNC_CODE)
            comment.append(reinterpret_cast<const char*>(image.ExtensionBlocks[e].Bytes),
                           static_cast<std::size_t>(image.ExtensionBlocks[e].ByteCount));
    EXPECT_EQ(comment, "a comment");
    int error = 0;
    DGifCloseFile(gif, &error);
}

} // namespace
