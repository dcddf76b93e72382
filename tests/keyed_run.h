// For the suites of the modal boxes: a routine that waits for keys is run on a key script, and
// pictures of the screen are taken by the script's shots while it waits (the only moment the
// screen of a modal box can be seen). Pictures are read back as palette indices (picture.h).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/keyscript.h"
#include "host/runtime.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "picture.h"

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
    pictures::picture picture_at(std::size_t n) const {
        return pictures::read_picture(paths_.at(n));
    }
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
inline ::testing::AssertionResult shows_text(const pictures::picture& p, pictures::box region,
                                             int x, int y, const char* text, int color) {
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
