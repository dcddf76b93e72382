// SPDX-License-Identifier: MIT
// Pictures a person saves of the screen, the same in every build: the key script's shot and
// picture, F12, the page's downloads.
#pragma once

#include <functional>

#include "pc/graphics.h"

namespace files {

// The build's encoder of a picture (png.h: a PNG file natively, the browser's download in the
// page): its w x h pixels (0x00RRGGBB, row by row); true when it was saved.
using picture_encoder = std::function<bool(const pc::rgb* pixels, int w, int h)>;

// The screen_w x screen_h pixels of `frame` as it is with `raw`, else at 4:3 as the monitor
// showed it (640 x 480, aspect.h), handed to `encode`; answers what encode answers.
bool save_picture(const pc::rgb* frame, bool raw, const picture_encoder& encode);

} // namespace files
