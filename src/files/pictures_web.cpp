// SPDX-License-Identifier: MIT
// Pictures in the web page: the key script's shots and pictures and the F12 screenshots as the
// browser's downloads, encoded as PNG by the browser itself (a canvas's toBlob). The same calls as
// the native program's PNG files (png.h, screenshot.h).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "files/picture.h"
#include "files/png.h"
#include "files/screenshot.h"

// w x h RGBA bytes as a PNG download named `name` (web/seam.js: the page's one way to download).
extern "C" void brownian_download_png(const char* name, const std::uint8_t* rgba, int w, int h);

namespace files {

namespace {

void download(const std::string& name, const pc::rgb* pixels, int w, int h) {
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<std::uint8_t> rgba(count * 4);
    pc::rgb_bytes(pixels, count, rgba.data(), true);
    brownian_download_png(name.c_str(), rgba.data(), w, h);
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
    if (!save_picture(frame, raw_pictures, [&](const pc::rgb* pixels, int w, int h) {
            return write_png(file, pixels, w, h, error);
        }))
        return false;
    ++next_number;
    name = file;
    return true;
}

// A download goes wherever the browser puts it.
std::string pictures_folder() { return {}; }

} // namespace files
