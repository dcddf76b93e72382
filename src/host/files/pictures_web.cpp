// SPDX-License-Identifier: MIT
// Pictures in the web page: the key script's shots and pictures and the F12 screenshots as the
// browser's downloads, encoded as PNG by the browser itself (a canvas's toBlob). The same calls as
// the native program's PNG files (png.h, screenshot.h).
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/aspect.h"
#include "files/png.h"
#include "files/screenshot.h"

namespace host {

namespace {

// clang-format off
// w x h RGBA bytes as a PNG download named `name`.
EM_JS(void, download_png, (const char* name, const std::uint8_t* rgba, int w, int h), {
    const canvas = document.createElement("canvas");
    canvas.width = w;
    canvas.height = h;
    const context = canvas.getContext("2d");
    const image = context.createImageData(w, h);
    image.data.set(HEAPU8.subarray(rgba, rgba + w * h * 4));
    context.putImageData(image, 0, 0);
    const file = UTF8ToString(name);
    canvas.toBlob(function(blob) {
        const link = document.createElement("a");
        link.href = URL.createObjectURL(blob);
        link.download = file;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    }, "image/png");
});
// clang-format on

void download(const std::string& name, const pc::rgb* pixels, int w, int h) {
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<std::uint8_t> rgba(count * 4);
    for (std::size_t n = 0; n < count; ++n) {
        rgba[4 * n] = static_cast<std::uint8_t>(pixels[n] >> 16);
        rgba[4 * n + 1] = static_cast<std::uint8_t>(pixels[n] >> 8);
        rgba[4 * n + 2] = static_cast<std::uint8_t>(pixels[n]);
        rgba[4 * n + 3] = 255;
    }
    download_png(name.c_str(), rgba.data(), w, h);
}

int next_number = 1; // a download never replaces another: the browser names a second copy

} // namespace

bool write_png(const std::string& path, const pc::rgb* pixels, int w, int h, std::string& error) {
    if (w <= 0 || h <= 0) {
        error = "no pixels to write";
        return false;
    }
    download(path, pixels, w, h);
    return true;
}

bool save_numbered(const pc::rgb* frame, bool raw_pictures, std::string& name, std::string& error) {
    char file[32];
    std::snprintf(file, sizeof file, "brownian-%04d.png", next_number);
    if (raw_pictures) {
        if (!write_png(file, frame, pc::screen_w, pc::screen_h, error)) return false;
    } else {
        // As the monitor showed the screen: 640 x 480.
        std::vector<pc::rgb> shown(static_cast<std::size_t>(pc::screen_w) * shown_h);
        stretch_rows(frame, shown.data());
        if (!write_png(file, shown.data(), pc::screen_w, shown_h, error)) return false;
    }
    ++next_number;
    name = file;
    return true;
}

} // namespace host
