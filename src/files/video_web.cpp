// SPDX-License-Identifier: MIT
// The page has no FFmpeg: its films are GIFs, and a film's name is refused at start for any
// other ending (film_check asks video_available), so that no video is ever begun there.
#include "files/video.h"

namespace files {

namespace {
constexpr const char* none = "the page makes its films as GIFs alone";
} // namespace

bool video_available(video_kind, std::string& error) {
    error = none;
    return false;
}

bool video_begin(video_kind, int, int, const std::string&, std::string& error) {
    error = none;
    return false;
}

bool video_frame(const std::uint8_t* const*, const std::array<pc::rgb, 16>&, std::uint64_t,
                 std::uint64_t, std::string& error) {
    error = none;
    return false;
}

bool video_end(output&, std::string& error) {
    error = none;
    return false;
}

void video_drop() {}

} // namespace files
