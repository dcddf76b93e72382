#include "host/film.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/output.h"
#include "host/runtime.h"

namespace host {

namespace {

using pc::screen_h;
using pc::screen_w;

constexpr std::size_t screen_size = static_cast<std::size_t>(screen_w) * screen_h;
// A GIF frame lasts at most 65535 hundredths of a second.
constexpr std::uint64_t longest_cs = 65535;

using colours = std::array<pc::rgb, 16>;

struct film_state {
    GifFileType* gif = nullptr;
    output out;
    int max_frames = 0;
    int frames = 0;                    // frames written
    bool pending = false;              // a picture waits to learn how long it lasts
    std::vector<std::uint8_t> picture; // that picture: the palette indices of the visual page
    colours shown{};                   // the colours of that picture's indices
    colours table{};                   // the film's colour table: the colours of the first picture
    std::vector<pc::rgb> canvas;       // what the film shows after the frames written so far
    std::uint64_t first_ms = 0;        // when the first picture was shown
    std::uint64_t written_cs = 0;      // hundredths of a second of film written
};
film_state film;

ColorMapObject* colour_map(const colours& c) {
    GifColorType entries[16];
    for (int i = 0; i < 16; ++i)
        entries[i] = {static_cast<GifByteType>(c[i] >> 16), static_cast<GifByteType>(c[i] >> 8),
                      static_cast<GifByteType>(c[i])};
    return GifMakeMapObject(16, entries);
}

bool put_header() {
    // The graphics control and the looping extensions are GIF89a's.
    EGifSetGifVersion(film.gif, true);
    ColorMapObject* map = colour_map(film.shown);
    if (!map) return false;
    const int put = EGifPutScreenDesc(film.gif, screen_w, screen_h, 8, 0, map);
    GifFreeMapObject(map);
    if (put != GIF_OK) return false;
    film.table = film.shown;
    // NETSCAPE2.0, sub-block 1 with a loop count of 0: the film plays again and again.
    static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A',
                                              'P', 'E', '2', '.', '0'};
    static const GifByteType loop[] = {1, 0, 0};
    return EGifPutExtensionLeader(film.gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(film.gif, sizeof application, application) == GIF_OK &&
           EGifPutExtensionBlock(film.gif, sizeof loop, loop) == GIF_OK &&
           EGifPutExtensionTrailer(film.gif) == GIF_OK;
}

// One frame: the rectangle left, top, w x h of the picture, shown for delay_cs. Each frame stays
// on the canvas under the next (disposal 1), so the next needs only what has changed.
bool put_frame(int left, int top, int w, int h, std::uint64_t delay_cs) {
    const GifByteType control[4] = {1 << 2, static_cast<GifByteType>(delay_cs & 0xFF),
                                    static_cast<GifByteType>(delay_cs >> 8), 0};
    if (EGifPutExtension(film.gif, GRAPHICS_EXT_FUNC_CODE, sizeof control, control) != GIF_OK)
        return false;
    // Colours other than the table's (a palette changed since the first picture) come with the
    // frame.
    ColorMapObject* map = nullptr;
    if (film.shown != film.table) {
        map = colour_map(film.shown);
        if (!map) return false;
    } else if (film.gif->Image.ColorMap) {
        // giflib forgets the copy it keeps of the last frame's own colours, without freeing it,
        // when a frame comes without them.
        GifFreeMapObject(film.gif->Image.ColorMap);
        film.gif->Image.ColorMap = nullptr;
    }
    const int put = EGifPutImageDesc(film.gif, left, top, w, h, false, map);
    if (map) GifFreeMapObject(map);
    if (put != GIF_OK) return false;
    std::vector<GifPixelType> row(static_cast<std::size_t>(w));
    for (int y = top; y < top + h; ++y) {
        const std::uint8_t* from = film.picture.data() + static_cast<std::size_t>(y) * screen_w;
        std::copy(from + left, from + left + w, row.begin());
        if (EGifPutLine(film.gif, row.data(), w) != GIF_OK) return false;
    }
    return true;
}

// The waiting picture as the next frame, lasting delay_cs.
bool put_picture(std::uint64_t delay_cs) {
    const bool first = film.frames == 0;
    if (first && !put_header()) return false;
    int left = screen_w;
    int right = -1;
    int top = screen_h;
    int bottom = -1;
    for (int y = 0; y < screen_h; ++y)
        for (int x = 0; x < screen_w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * screen_w + x;
            const pc::rgb c = film.shown[film.picture[i] & 15];
            if (!first && c == film.canvas[i]) continue;
            film.canvas[i] = c;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    // Nothing changed on the canvas (the same colours from other indices): one pixel of it
    // carries the delay.
    if (right < 0) left = right = top = bottom = 0;
    std::uint64_t rest = delay_cs;
    const std::uint64_t now = std::min(rest, longest_cs);
    if (!put_frame(left, top, right - left + 1, bottom - top + 1, now)) return false;
    ++film.frames;
    // A picture shown for longer than a frame can last is held by one unchanged pixel more.
    for (rest -= now; rest > 0;) {
        const std::uint64_t more = std::min(rest, longest_cs);
        if (!put_frame(0, 0, 1, 1, more)) return false;
        rest -= more;
    }
    return true;
}

// giflib's writes, into the film's output.
int write_bytes(GifFileType* gif, const GifByteType* bytes, int size) {
    output& out = *static_cast<output*>(gif->UserData);
    return output_write(out, bytes, static_cast<std::size_t>(size)) ? size : 0;
}

// The film's end: its trailer and the file complete, or, for a film of no picture at all (the
// program ended before it showed anything), nothing: a file of that name stays as it was.
void close_film(bool empty) {
    int error = 0;
    const bool closed = EGifCloseFile(film.gif, &error) == GIF_OK;
    film.gif = nullptr;
    if (empty) {
        output_abandon(film.out);
        return;
    }
    std::string why;
    if (!closed && film.out.error == 0) {
        output_abandon(film.out);
        lost("recording " + film.out.name + ": " + GifErrorString(error));
    } else if (!output_finish(film.out, why)) {
        lost(why);
    }
}

// The waiting picture, lasting until now_ms; closes the film at its bound or on a fault.
void finish_picture(std::uint64_t now_ms) {
    film.pending = false;
    const std::uint64_t end_cs = (now_ms - film.first_ms + 5) / 10;
    const std::uint64_t delay_cs = end_cs - film.written_cs;
    film.written_cs = end_cs;
    if (!put_picture(delay_cs)) {
        // A write that failed says why itself; giflib names no fault when only a colour map could
        // not be made.
        const char* gif_why = GifErrorString(film.gif->Error);
        const std::string why = film.out.error != 0 ? output_fault(film.out, film.out.error)
                                                    : "recording " + film.out.name + ": " +
                                                          (gif_why ? gif_why : "out of memory");
        int ignored = 0;
        EGifCloseFile(film.gif, &ignored);
        film.gif = nullptr;
        output_abandon(film.out);
        lost(why + "; the film ends here");
        return;
    }
    if (film.max_frames > 0 && film.frames >= film.max_frames) close_film(false);
}

} // namespace

bool film_open(const std::string& path, int max_frames, std::string& error) {
    film = film_state{};
    if (!output_open(film.out, path, error)) return false;
    int gif_error = 0;
    GifFileType* gif = EGifOpen(&film.out, write_bytes, &gif_error);
    if (!gif) {
        output_abandon(film.out);
        error = "cannot write " + path + ": " + GifErrorString(gif_error);
        return false;
    }
    film.gif = gif;
    film.max_frames = max_frames;
    film.picture.resize(screen_size);
    film.canvas.resize(screen_size);
    return true;
}

bool filming() { return film.gif != nullptr; }

void film_frame(const std::uint8_t* pixels, const pc::rgb* palette, std::uint64_t now_ms) {
    if (!film.gif) return;
    if (film.pending) {
        finish_picture(now_ms);
        if (!film.gif) return;
    } else if (film.frames == 0) {
        film.first_ms = now_ms;
    }
    std::copy(pixels, pixels + screen_size, film.picture.begin());
    std::copy(palette, palette + 16, film.shown.begin());
    film.pending = true;
}

void film_close(std::uint64_t now_ms) {
    if (!film.gif) return;
    if (film.pending) finish_picture(now_ms);
    if (film.gif) close_film(film.frames == 0);
}

} // namespace host
