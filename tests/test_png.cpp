// SPDX-License-Identifier: MIT
// PNG files of the screen: the pixels written, and a file that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/png.h"
#include "fixture.h"
#include "pc/graphics.h"

namespace {

using pictures::read_png;
using pictures::rgb_picture;
using png_test = fixtures::folder_fixture;

TEST_F(png_test, PngHoldsThePixelsAndAFaultSaysWhy) {
    // Two rows of three, row by row. 0x123456 has three different bytes, so a swap of any two
    // channels shows.
    const pc::rgb pixels[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
    const std::string six = path("six.png");
    std::string error;
    // Stops the test on failure, since the checks below need the file.
    ASSERT_TRUE(files::write_png(six.c_str(), pixels, 3, 2, error)) << error;
    const rgb_picture written = read_png(six);
    // Index n is column n % 3 of row n / 3: n = 5 is (2, 1), the black pixel.
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(written.at(n % 3, n / 3), static_cast<int>(pixels[n])) << n;
    EXPECT_EQ(written.width, 3);
    EXPECT_EQ(written.height, 2);

    // The test makes no folder "no", so the file cannot be created there.
    const std::string nowhere = path("no/such.png");
    EXPECT_FALSE(files::write_png(nowhere.c_str(), pixels, 3, 2, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

} // namespace
