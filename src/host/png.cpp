/*
 * Turns 0x00RRGGBB pixels into an 8-bit RGB PNG through libpng's simplified API, either at a path
 * or into a file already open. Both writers let prepare pack the bytes and fill the header, then
 * pass the two to libpng. When libpng refuses, its message becomes the caller's error.
 */
#include "host/png.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace host {

namespace {

// The pixels as RGB bytes, and an image header for them; false when there are none.
bool prepare(const pc::rgb* pixels, int w, int h, std::vector<png_byte>& bytes, png_image& image,
             std::string& error) {
    if (w <= 0 || h <= 0) {
        error = "no pixels to write";
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    bytes.resize(count * 3);
    for (std::size_t n = 0; n < count; ++n) {
        // The casts keep the low 8 bits: 0x00AA5500 becomes AA, 55, 00.
        bytes[3 * n] = static_cast<png_byte>(pixels[n] >> 16);
        bytes[3 * n + 1] = static_cast<png_byte>(pixels[n] >> 8);
        bytes[3 * n + 2] = static_cast<png_byte>(pixels[n]);
    }
    // libpng requires the structure zeroed, with the version set, before its first use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    return true;
}

bool failed(png_image& image, std::string& error) {
    error = image.message;
    png_image_free(&image);
    return false;
}

} // namespace

bool write_png(const char* path, const pc::rgb* pixels, int w, int h, std::string& error) {
    std::vector<png_byte> bytes;
    png_image image;
    if (!prepare(pixels, w, h, bytes, image, error)) return false;
    // libpng removes the file itself when writing fails half way.
    if (!png_image_write_to_file(&image, path, 0, bytes.data(), w * 3, nullptr))
        return failed(image, error);
    return true;
}

bool write_png(std::FILE* file, const pc::rgb* pixels, int w, int h, std::string& error) {
    std::vector<png_byte> bytes;
    png_image image;
    if (!prepare(pixels, w, h, bytes, image, error)) return false;
    // The stride w * 3 is one row without padding; the 0 says that the samples are already 8-bit.
    if (!png_image_write_to_stdio(&image, file, 0, bytes.data(), w * 3, nullptr))
        return failed(image, error);
    return true;
}

} // namespace host
