// SPDX-License-Identifier: MIT
#include "files/picture.h"

#include <vector>

#include "files/aspect.h"

namespace files {

// Hands the encoder the caller's own frame, uncopied, or a stretched copy freed on return, so an
// encoder must not keep the pointer.
bool save_picture(const pc::rgb* frame, bool raw, const picture_encoder& encode) {
    if (raw) return encode(frame, pc::screen_w, pc::screen_h);
    std::vector<pc::rgb> shown(static_cast<std::size_t>(pc::screen_w) * shown_h);
    stretch_rows(frame, shown.data());
    return encode(shown.data(), pc::screen_w, shown_h);
}

} // namespace files
