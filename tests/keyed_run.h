// For the suites of the modal boxes: a routine that waits for keys is run on a key script, and
// pictures of the screen are taken by the script's shots while it waits (the only moment the
// screen of a modal box can be seen). Pictures are read back as palette indices.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/keyscript.h"
#include "host/runtime.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"

namespace keyed {

inline constexpr std::uint16_t enter = 0x1C0D; // also the keypad's Enter
inline constexpr std::uint16_t esc = 0x011B;
inline constexpr std::uint16_t backspace = 0x0E08;
inline constexpr std::uint16_t up = 0x4800;
inline constexpr std::uint16_t down = 0x5000;
// The key after the routine's last one: it must still be waiting when the routine returns.
inline constexpr std::uint16_t sentinel = 0x2C7A; // z

// The main keyboard's digit keys: scan codes 2 to 10 for 1 to 9, 11 for 0.
inline std::uint16_t digit(char c) {
    const int scan_code = c == '0' ? 0x0B : c - '0' + 1;
    return static_cast<std::uint16_t>(scan_code << 8 | c);
}

struct box {
    int left, top, right, bottom;
};

// One picture of the visual page as palette indices.
struct picture {
    std::vector<std::uint8_t> px;
    int at(int x, int y) const { return px[static_cast<std::size_t>(y * pc::screen_w + x)]; }
    int count(box b, int color) const {
        int n = 0;
        for (int y = b.top; y <= b.bottom; ++y)
            for (int x = b.left; x <= b.right; ++x)
                if (at(x, y) == color) ++n;
        return n;
    }
    // Every pixel of the box's one-pixel border has this colour.
    bool outlined(box b, int color) const {
        for (int x = b.left; x <= b.right; ++x)
            if (at(x, b.top) != color || at(x, b.bottom) != color) return false;
        for (int y = b.top; y <= b.bottom; ++y)
            if (at(b.left, y) != color || at(b.right, y) != color) return false;
        return true;
    }
};

// The palette index an RGB pixel shows, or -1 for a colour of no entry.
inline int index_of(std::uint32_t rgb) {
    for (int i = 0; i < 16; ++i)
        if (pc::palette_rgb(i) == rgb) return i;
    return -1;
}

// A PNG shot as 0x00RRGGBB pixels, row by row; empty (and a failed test) when it cannot be read.
inline std::vector<pc::rgb> read_rgb(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::vector<pc::rgb> rgb;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "no picture " << path;
        return rgb;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr);
    rgb.resize(bytes.size() / 3);
    for (std::size_t n = 0; n < rgb.size(); ++n)
        rgb[n] = static_cast<pc::rgb>(bytes[3 * n]) << 16 |
                 static_cast<pc::rgb>(bytes[3 * n + 1]) << 8 | bytes[3 * n + 2];
    return rgb;
}

inline picture read_picture(const std::string& path) {
    const std::vector<pc::rgb> rgb = read_rgb(path);
    picture p;
    if (rgb.empty()) {
        p.px.assign(static_cast<std::size_t>(pc::screen_w) * pc::screen_h, 255);
        return p;
    }
    p.px.resize(rgb.size());
    for (std::size_t n = 0; n < rgb.size(); ++n)
        p.px[n] = static_cast<std::uint8_t>(index_of(rgb[n]));
    return p;
}

// The keys of one run of a routine, with shots between them. A shot is taken at the routine's
// first read after the key before it.
class run {
  public:
    run& key(std::uint16_t word) {
        host::script_step s;
        s.kind = host::script_step::key;
        s.word = word;
        steps_.push_back(s);
        return *this;
    }
    run& keys(std::initializer_list<std::uint16_t> words) {
        for (std::uint16_t w : words)
            key(w);
        return *this;
    }
    run& type(const char* digits) {
        for (const char* c = digits; *c; ++c)
            key(digit(*c));
        return *this;
    }
    run& shot() {
        host::script_step s;
        s.kind = host::script_step::shot;
        // One name per process and shot: CTest runs the suites' tests side by side.
        s.path = ::testing::TempDir() + "keyed_" + std::to_string(getpid()) + "_" +
                 std::to_string(shots_++) + ".png";
        paths_.push_back(s.path);
        steps_.push_back(s);
        return *this;
    }
    // Hands the keys to the keyboard, followed by the sentinel and, should the routine still be
    // waiting after it, keys that close any box of the program (Esc, then Enter).
    void start() {
        host::serve();
        pc::reset_keyboard();
        key(sentinel);
        keys({esc, esc, esc, enter, esc, enter});
        host::use_script(steps_);
    }
    // After the routine: it took exactly its own keys.
    void expect_all_taken() { EXPECT_EQ(pc::bioskey(0), sentinel) << "keys taken: not its own"; }
    picture picture_at(std::size_t n) const { return read_picture(paths_.at(n)); }
    ~run() {
        for (const std::string& p : paths_)
            std::remove(p.c_str());
    }

  private:
    std::vector<host::script_step> steps_;
    std::vector<std::string> paths_;
    int shots_ = 0;
};

// Whether the pixels of `color` in `region` of `p` are exactly the ink of `text` drawn at (x, y)
// in the current text style: the text is drawn for reference on page 1, which the boxes never
// use, and page 0 stays the active page.
inline ::testing::AssertionResult shows_text(const picture& p, box region, int x, int y,
                                             const char* text, int color) {
    pc::setactivepage(1);
    pc::setfillstyle(pc::SOLID_FILL, 0);
    pc::bar(region.left, region.top, region.right, region.bottom);
    pc::setcolor(color);
    pc::outtextxy(x, y, text);
    pc::setactivepage(0);
    const std::uint8_t* ref = pc::page_pixels(1);
    int ink = 0;
    for (int py = region.top; py <= region.bottom; ++py)
        for (int px = region.left; px <= region.right; ++px) {
            const bool want = ref[py * pc::screen_w + px] == color;
            ink += want ? 1 : 0;
            if (want != (p.at(px, py) == color))
                return ::testing::AssertionFailure()
                       << "\"" << text << "\" differs at (" << px << ", " << py << ")";
        }
    if (ink == 0) return ::testing::AssertionFailure() << "\"" << text << "\" has no ink";
    return ::testing::AssertionSuccess();
}

} // namespace keyed
