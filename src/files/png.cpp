// SPDX-License-Identifier: MIT
#include "files/png.h"

#include <png.h>

#include <cstring>

#include "files/output.h"

namespace files {

namespace {

// The image's file: first the size it needs, then its bytes. On a fault false with libpng's
// reason in `error`.
bool encode(png_image& image, const void* pixels, int row_bytes, const void* colour_map,
            std::vector<unsigned char>& bytes, std::string& error) {
    png_alloc_size_t size = 0;
    // Given no memory, libpng only measures: it leaves in size the bytes the finished file needs,
    // so the vector is grown before the second call writes into it.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels, row_bytes, colour_map)) {
        bytes.resize(size);
        if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, row_bytes,
                                      colour_map)) {
            // size now holds the bytes really written; cutting the vector to it keeps spare bytes
            // from following the file's end.
            bytes.resize(size);
            return true;
        }
    }
    error = image.message;
    png_image_free(&image);
    return false;
}

png_image image_of(int w, int h, png_uint_32 format) {
    png_image image;
    // libpng wants opaque null before its first call; zero also leaves flags and colormap_entries
    // at none, and write_indexed_png sets the latter itself.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = format;
    return image;
}

bool write_bytes(const std::string& path, const std::vector<unsigned char>& bytes,
                 std::string& error) {
    output out;
    if (!output_open(out, path, error)) return false;
    output_write(out, bytes.data(), bytes.size());
    return output_finish(out, error);
}

} // namespace

bool encode_png(const pc::rgb* pixels, int w, int h, std::vector<unsigned char>& bytes,
                std::string& error) {
    if (w <= 0 || h <= 0) {
        error = "no pixels to write";
        return false;
    }
    // Widened before multiplying, so a large picture does not overflow int: 640 x 480 gives 307200
    // pixels and 921600 bytes of rgb.
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<png_byte> rgb(count * 3);
    pc::rgb_bytes(pixels, count, rgb.data(), false);
    png_image image = image_of(w, h, PNG_FORMAT_RGB);
    return encode(image, rgb.data(), w * 3, nullptr, bytes, error);
}

bool write_png(const std::string& path, const pc::rgb* pixels, int w, int h, std::string& error) {
    std::vector<unsigned char> bytes;
    // The file is opened only after the encoding has succeeded, so a picture that cannot be
    // encoded leaves path untouched.
    return encode_png(pixels, w, h, bytes, error) && write_bytes(path, bytes, error);
}

bool write_indexed_png(const std::string& path, const std::uint8_t* indices,
                       const std::vector<pc::rgb>& colours, int w, int h, std::string& error) {
    // An index is one byte, 0 to 255, so it can name no more than 256 colours.
    if (w <= 0 || h <= 0 || colours.empty() || colours.size() > 256) {
        error = "no pixels or no colours to write";
        return false;
    }
    std::vector<png_byte> map(colours.size() * 3);
    pc::rgb_bytes(colours.data(), colours.size(), map.data(), false);
    png_image image = image_of(w, h, PNG_FORMAT_RGB_COLORMAP);
    image.colormap_entries = static_cast<png_uint_32>(colours.size());
    std::vector<unsigned char> bytes;
    // A row is w bytes here, one index a pixel: 640 for a width of 640, where encode_png passes
    // 1920.
    return encode(image, indices, w, map.data(), bytes, error) && write_bytes(path, bytes, error);
}

} // namespace files
