// A GIF film decoded as a viewer shows it: the whole screen after each frame, with the frame's
// delay, place and colour table, and the film's comments.
#pragma once

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "pc/graphics.h"
#include "png_reader.h"

namespace films {

struct shown_frame {
    pictures::rgb_picture screen; // the whole screen after this frame is drawn
    int delay_cs = 0;
    int left = 0, top = 0, width = 0, height = 0;
    bool local_colours = false;
};

struct decoded_film {
    int width = 0, height = 0;
    int table_size = 0; // entries of the global colour table
    bool loops = false;
    std::string comment; // the text of its comments
    std::vector<shown_frame> frames;
};

// Decodes the GIF at `path`; a file that cannot be read fails the test and answers false.
inline bool read_film(const std::string& path, decoded_film& film) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) {
        ADD_FAILURE() << path << ": " << GifErrorString(error);
        return false;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << path << ": " << GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return false;
    }
    film.width = gif->SWidth;
    film.height = gif->SHeight;
    film.table_size = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
    pictures::rgb_picture canvas{
        gif->SWidth, gif->SHeight,
        std::vector<pc::rgb>(static_cast<std::size_t>(gif->SWidth) * gif->SHeight, 0)};
    for (int n = 0; n < gif->ImageCount; ++n) {
        const SavedImage& image = gif->SavedImages[n];
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = image.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
                film.loops = true;
            if (b.Function == COMMENT_EXT_FUNC_CODE)
                film.comment.append(reinterpret_cast<const char*>(b.Bytes),
                                    static_cast<std::size_t>(b.ByteCount));
        }
        GraphicsControlBlock gcb;
        gcb.DelayTime = 0;
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, n, &gcb);
        const GifImageDesc& d = image.ImageDesc;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                if (index == gcb.TransparentColor) continue;
                const GifColorType c = map->Colors[index];
                canvas.px[static_cast<std::size_t>(d.Top + y) * gif->SWidth + d.Left + x] =
                    static_cast<pc::rgb>(c.Red) << 16 | static_cast<pc::rgb>(c.Green) << 8 | c.Blue;
            }
        shown_frame f;
        f.screen = canvas;
        f.delay_cs = gcb.DelayTime;
        f.left = d.Left;
        f.top = d.Top;
        f.width = d.Width;
        f.height = d.Height;
        f.local_colours = d.ColorMap != nullptr;
        film.frames.push_back(f);
        // Every frame of ours is left in place for the next one.
        EXPECT_EQ(gcb.DisposalMode, DISPOSE_DO_NOT) << "frame " << n;
    }
    DGifCloseFile(gif, &error);
    return true;
}

} // namespace films
