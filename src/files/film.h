// SPDX-License-Identifier: MIT
// --record: a film of everything the screen shows, as an animated GIF that loops or, where the
// name ends in .webm or .mp4, as a video (video.h), 640 x 480 as the monitor showed the screen
// (aspect.h) or, for raw pictures, the 640 x 350 page. One frame for each picture the screen
// shows, lasting until the next one, in hundredths of a second (the GIF's unit) rounded so that
// the film's total time stays true. No frame lasts less than
// 2/100 s, which browsers would show for longer: a picture that follows sooner takes the place
// of the one before, for the time of both, and a last picture shown more briefly takes the time
// it lacks from the one before. Each frame holds the box of what changed since the one before,
// the pixels that did not change left transparent; the palette is the colour table. A comment
// before the last frame says how long the screen was filmed. The file's parts and their coding
// are gif.h's. A video has the same frames at the same times, each the whole picture (a GIF's
// frame longer than 655.35 s, the most one can last, is a video's one frame).
#pragma once

#include <cstdint>
#include <string>

#include "pc/graphics.h"

namespace files {

// The start's check of --record FILE: true for a name that ends in .gif (or has no ending at
// all: a GIF), .webm or .mp4, in capitals or not, whose coder this build has; false with one
// line in `error`.
bool film_check(const std::string& path, std::string& error);

// start() (its outputs table), once every check of the run has passed and the display is open:
// creates the file at path (replacing one there) for a film of at most max_frames frames (0: no
// bound), of the raw page with raw_pictures. On a fault answers false with one line in `error`.
bool film_open(const std::string& path, int max_frames, bool raw_pictures, std::string& error);
// True from film_open until the film is closed (by its bound, a fault or film_close).
bool filming();
// The runtime, each time the screen shows a new picture: the screen_w x screen_h palette indices
// of the visual page and the 16 colours they show as, at now_ms on the display's clock, and which
// of its rows differ from the picture before (screen_h flags; null: any may). The pictures before
// are written when their times are known.
void film_frame(const std::uint8_t* pixels, const pc::rgb* palette, std::uint64_t now_ms,
                const bool* changed = nullptr);
// The page's download of a film that goes on (its output in memory, memory.h): the film is ended
// at now_ms as film_close ends it, `take` is called with the file complete, and the film then goes
// on as it was before; its caller cuts the file back to what it was.
void film_ended_for(std::uint64_t now_ms, void (*take)());
// The quit path: the last picture is written, lasting up to now_ms, and the file is closed. A
// film of no picture at all is removed: the program ended before it showed anything.
void film_close(std::uint64_t now_ms);

} // namespace files
