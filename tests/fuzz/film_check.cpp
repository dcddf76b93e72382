// SPDX-License-Identifier: MIT
#include "film_check.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/film.h"
#include "host/runtime.h"
#include "pc/graphics.h"

namespace film_check {

namespace {

// Films one input's run and proves the film right by decoding it again. install() hands the
// runtime two callbacks: wanted() decides whether pictures are taken, and picture() passes each
// one to the film and keeps a copy. look() moves the clock that stamps them. check() then replays
// the frames of the file onto a blank screen and compares the result with that copy. All of them
// share `film`, so each input needs begin(), its run and check(), in that order.
constexpr std::size_t screen_size = static_cast<std::size_t>(pc::screen_w) * pc::screen_h;
// The pictures of an input filmed, at most: a film costs the fuzzer more than the run it shows.
constexpr int most_pictures = 100;

struct state {
    std::string path;
    std::uint64_t looks = 0;
    int pictures = 0;
    std::vector<std::uint8_t> last;    // the last picture shown, its palette indices
    std::array<pc::rgb, 16> colours{}; // and their colours
};
state film;

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_keys: the film: %s\n", what.c_str());
    std::abort();
}

// Whole milliseconds, rounded down from the total count, so the rounding never adds up: 1 look
// gives 14, 7 looks give 100, 70 give 1000.
std::uint64_t now_ms() { return film.looks * 1000 / 70; }

bool wanted() { return files::filming() && film.pictures < most_pictures; }

void picture(const std::uint8_t* pixels, const pc::rgb* palette, std::uint64_t,
             const bool* changed) {
    ++film.pictures;
    film.last.assign(pixels, pixels + screen_size);
    std::copy_n(palette, 16, film.colours.begin());
    files::film_frame(pixels, palette, now_ms(), changed);
}

} // namespace

void look() { ++film.looks; }

void install() {
    // The process id keeps fuzzers running side by side off each other's file; the inputs of one
    // process reuse the name.
    film.path = "/tmp/brownian-fuzz-" + std::to_string(::getpid()) + ".gif";
    host::keep_records({nullptr, wanted, picture});
}

void begin() {
    film.looks = 0;
    film.pictures = 0;
    film.last.clear();
    std::string error;
    if (!files::film_open(film.path, 0, true, error)) fault(error);
}

void check() {
    files::film_close(now_ms());
    // An input that showed no picture leaves nothing to compare.
    if (film.last.empty()) return;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(film.path.c_str(), &error);
    if (!gif) fault(GifErrorString(error));
    // The message is a string of its own before the call, so closing `gif` can't spoil text taken
    // from gif->Error.
    const auto broke = [&](const std::string& what) {
        DGifCloseFile(gif, &error);
        fault(what);
    };
    if (gif->SWidth != pc::screen_w || gif->SHeight != pc::screen_h || !gif->SColorMap)
        broke("not a film of the 640 x 350 page with a colour table");
    std::vector<pc::rgb> screen(screen_size, 0);
    std::vector<GifPixelType> row(pc::screen_w);
    // No pixel index equals -1, so every pixel is drawn until an extension names a transparent
    // one.
    int transparent = -1;
    int frames = 0;
    for (GifRecordType record = UNDEFINED_RECORD_TYPE; record != TERMINATE_RECORD_TYPE;) {
        if (DGifGetRecordType(gif, &record) != GIF_OK) broke(GifErrorString(gif->Error));
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK) broke(GifErrorString(gif->Error));
            if (code == GRAPHICS_EXT_FUNC_CODE && block) {
                GraphicsControlBlock gcb;
                // block[0] is the length of the block; its data start at block + 1.
                DGifExtensionToGCB(block[0], block + 1, &gcb);
                transparent = gcb.TransparentColor;
            }
            while (block)
                if (DGifGetExtensionNext(gif, &block) != GIF_OK) broke(GifErrorString(gif->Error));
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) != GIF_OK) broke(GifErrorString(gif->Error));
            const GifImageDesc& d = gif->Image;
            // Checked before any pixel is read, since `row` holds one screen width and the writes
            // to `screen` rely on these bounds.
            if (d.Left < 0 || d.Top < 0 || d.Width < 1 || d.Height < 1 ||
                d.Left + d.Width > pc::screen_w || d.Top + d.Height > pc::screen_h)
                broke("frame " + std::to_string(frames) + " lies outside the screen");
            const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
            for (int y = 0; y < d.Height; ++y) {
                if (DGifGetLine(gif, row.data(), d.Width) != GIF_OK)
                    broke(GifErrorString(gif->Error));
                for (int x = 0; x < d.Width; ++x) {
                    // A transparent pixel keeps what earlier frames drew there.
                    if (row[static_cast<std::size_t>(x)] == transparent) continue;
                    const GifColorType c = map->Colors[row[static_cast<std::size_t>(x)]];
                    screen[static_cast<std::size_t>(d.Top + y) * pc::screen_w + d.Left + x] =
                        static_cast<pc::rgb>(c.Red) << 16 | static_cast<pc::rgb>(c.Green) << 8 |
                        c.Blue;
                }
            }
            ++frames;
        }
    }
    DGifCloseFile(gif, &error);
    ::unlink(film.path.c_str());
    if (frames == 0) fault("no frame");
    // Colours are compared, not indices, as the film's colour tables may number them differently;
    // & 15 keeps the index within the 16 colours.
    for (std::size_t n = 0; n < screen_size; ++n)
        if (screen[n] != film.colours[film.last[n] & 15])
            fault("the screen after the last frame is not the last picture shown");
}

} // namespace film_check
