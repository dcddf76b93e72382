// SPDX-License-Identifier: MIT
// The film as a video (--record FILE.webm, FILE.mp4), through FFmpeg's libraries: VP9 in WebM
// or H.264 in MP4, each frame at the time the film gives it in hundredths of a second from its
// start and lasting until the next (a variable frame rate), so that the video has the GIF's
// frames and times. The 16 colours are turned into BT.709 luma and colour difference (limited
// range, as players expect) exactly, each colour sample the mean of its 2 x 2 pixels.
//
// The coder writes into a scratch file of no name beside the film (or in TMPDIR for a film that
// goes to a pipe or a terminal), where the formats go back to put their lengths and index once
// they are known; at the end the whole video is copied into the film's output (output.h), which
// gets its name only then. A WebM's index holds its key frames alone; an MP4's holds every frame
// (FFmpeg keeps 64 bytes of each in memory until the end) and is put before the frames, so that
// a browser knows the film's length and plays it while it downloads: its fragmented form, which
// keeps less, leaves the browsers guessing the length from the first fragments.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "files/output.h"
#include "pc/graphics.h"

namespace files {

enum class video_kind { webm, mp4 };

// The start's check of --record: true when this build's FFmpeg has the kind's coder; false with
// the words of what is missing in `error`.
bool video_available(video_kind kind, std::string& error);

// The film's first picture is due: a video of w x h pixels (both even) in a scratch file in
// `folder`. False with the reason in `error` (nothing is then left anywhere).
bool video_begin(video_kind kind, int w, int h, const std::string& folder, std::string& error);
// The next frame: rows[0] to rows[h - 1], top to bottom, each w palette indices (rows may be the
// same row), in `colours`, shown from start_cs for length_cs hundredths of a second. False with
// the reason in `error` (the video is then given up).
bool video_frame(const std::uint8_t* const* rows, const std::array<pc::rgb, 16>& colours,
                 std::uint64_t start_cs, std::uint64_t length_cs, std::string& error);
// The last frame has been given: the video completed and copied into `out` (not finished: the
// caller finishes or abandons it). False with the reason in `error`; the scratch file is gone
// either way.
bool video_end(output& out, std::string& error);
// Gives the video up: everything freed, the scratch file gone.
void video_drop();

} // namespace files
