// SPDX-License-Identifier: MIT
// The picture shown: one look at each frame finds the rows of the visual page that changed, keeps
// the one copy of the picture, and hands it with those rows to the film and the display (with
// the rows of any picture it was not shown); F12 saves it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "display/display.h"
#include "exit/exit.h"
#include "files/screenshot.h"
#include "pc/graphics.h"
#include "private/runtime.h"

namespace host {

namespace {

using pc::rgb;
using pc::screen_h;
using pc::screen_w;

// The last picture handed to the display and the film: the visual page's palette indices and the
// colours they showed as, which the display draws from and F12 saves; and the rows that differed
// from the picture before it.
display::changed_rows nothing_owed() {
    display::changed_rows r;
    r.first = screen_h;
    r.last = -1;
    return r;
}

struct shown_state {
    std::vector<std::uint8_t> page;
    rgb palette[16] = {};
    bool palette_repeats = false; // two entries of the palette are the same colour
    bool any = false;             // a picture has been shown
    display::changed_rows changes;
    // The rows changed since the display was last shown a picture: a frame not shown, to keep the
    // pace, still goes to the film, and the display draws its rows with the next one's.
    display::changed_rows owed = nothing_owed();
    bool raw_pictures = false; // F12 saves the 640 x 350 page, not the 4:3 picture
};
shown_state shown;

bool any_repeats(const rgb* palette) {
    for (int i = 0; i < 16; ++i)
        for (int j = i + 1; j < 16; ++j)
            if (palette[i] == palette[j]) return true;
    return false;
}

// Whether row y of the visual page, through `palette`, shows other colours than the picture shown.
bool other_colours(const std::uint8_t* page, const rgb* palette, int y) {
    const std::size_t at = static_cast<std::size_t>(y) * screen_w;
    for (std::size_t i = at; i < at + screen_w; ++i)
        if (palette[page[i] & 15] != shown.palette[shown.page[i] & 15]) return true;
    return false;
}

// The one look at a frame: the rows of the visual page that differ from the picture shown
// (their indices or their colours), and the picture shown brought up to date. False, and nothing
// changed, when every pixel shows the colour it showed.
bool take_changes(const std::uint8_t* page, const rgb* palette) {
    const std::size_t page_size = static_cast<std::size_t>(screen_w) * screen_h;
    // Only a display that shows frames, or a film, needs the copy (224 KB).
    if (shown.page.empty()) shown.page.assign(page_size, 0);
    const bool same_palette = std::equal(palette, palette + 16, shown.palette);
    constexpr auto row_bytes = static_cast<std::size_t>(screen_w);
    auto at = [](int y) { return static_cast<std::size_t>(y) * row_bytes; };
    display::changed_rows& c = shown.changes;
    c.first = screen_h;
    c.last = -1;
    if (shown.any && same_palette && !shown.palette_repeats) {
        // The same 16 different colours: a pixel shows another colour where its index differs.
        for (int y = 0; y < screen_h; ++y) {
            const bool differs = std::memcmp(page + at(y), &shown.page[at(y)], row_bytes) != 0;
            c.row[y] = differs;
            if (!differs) continue;
            std::memcpy(&shown.page[at(y)], page + at(y), row_bytes);
            c.first = std::min(c.first, y);
            c.last = y;
        }
        return c.last >= 0;
    }
    // The first picture, other colours, or colours that repeat: the picture has changed where a
    // pixel's colour has, and every row whose indices differ is handed on with it.
    bool other = !shown.any;
    for (int y = 0; y < screen_h; ++y) {
        const bool colours = !shown.any || other_colours(page, palette, y);
        other = other || colours;
        c.row[y] = colours || std::memcmp(page + at(y), &shown.page[at(y)], row_bytes) != 0;
        if (!c.row[y]) continue;
        c.first = std::min(c.first, y);
        c.last = y;
    }
    if (!other) return false;
    std::memcpy(shown.page.data(), page, page_size);
    std::copy(palette, palette + 16, shown.palette);
    shown.palette_repeats = any_repeats(palette);
    shown.any = true;
    return true;
}

} // namespace

void pictures_start(bool raw_pictures) { shown.raw_pictures = raw_pictures; }

void present_if_changed(bool show) {
    const display::backend* d = display_now();
    if (!d || !pc::graphics_on()) return;
    const records& kept = records_kept();
    const bool film = kept.filming && kept.picture && kept.filming();
    if ((!d->present || !show) && !film) return;
    rgb palette[16];
    for (int i = 0; i < 16; ++i)
        palette[i] = pc::palette_rgb(i);
    if (take_changes(pc::page_pixels(pc::getvisualpage()), palette)) {
        // The picture came now: a film times it before the display takes its time to show it.
        const std::uint64_t came_ms = d->ticks_ms();
        if (film) kept.picture(shown.page.data(), shown.palette, came_ms, shown.changes.row);
        // The rows a picture the display was not shown changed are the next one's too.
        display::changed_rows& owed = shown.owed;
        for (int y = 0; y < screen_h; ++y)
            owed.row[y] = owed.row[y] || shown.changes.row[y];
        owed.first = std::min(owed.first, shown.changes.first);
        owed.last = std::max(owed.last, shown.changes.last);
    }
    if (!show || !d->present || shown.owed.last < 0) return;
    d->present(shown.page.data(), shown.palette, shown.owed);
    shown.owed = nothing_owed();
}

void save_screen() {
    if (!display_now()) return;
    std::vector<rgb> frame(static_cast<std::size_t>(screen_w) * screen_h);
    if (shown.any) {
        for (std::size_t i = 0; i < frame.size(); ++i)
            frame[i] = shown.palette[shown.page[i] & 15];
    } else {
        pc::convert_visual(frame.data());
    }
    std::string name;
    std::string error;
    if (files::save_numbered(frame.data(), shown.raw_pictures, name, error)) {
        // Where the picture went, so that one saved from the desktop's menu (in the home folder)
        // can be found.
        const std::string folder = files::pictures_folder();
        const std::string path =
            folder.empty() ? name : folder + (folder.back() == '/' ? "" : "/") + name;
        title_says("saved " + escaped(path));
    } else {
        // A screenshot asked for and not saved is lost output: the status will be 1.
        lost("no screenshot: " + error);
        title_says("no screenshot: " + error);
    }
}

} // namespace host
