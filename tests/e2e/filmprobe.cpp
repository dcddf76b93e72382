// SPDX-License-Identifier: MIT
// filmprobe: a video film's last frame, decoded by FFmpeg, against the program's last picture,
// for the end-to-end tests.
//
//   filmprobe FILM SHOT.png [--raw] [--mean M] [--ink F] [--box NAME=L,T,R,B]...
//     SHOT.png    the 640 x 350 page the film ends on (a key script's shot), which the film
//                 shows at 4:3 (each row the page row under its centre), or as it is with --raw
//     --mean M    the mean difference of a channel may be at most M (default 4)
//     --ink F     at least the share F of the ink, the pixels with another colour beside them
//                 (the strokes of texts), must be nearest to their own colour (default 0.75)
//     --box       the same measures held to a box of the film's pixels as well (a text), named
//                 in the output
//
// Prints one line for the whole frame and one for each box: "NAME: mean M, right R, ink I of N".
// Exit status: 0 every measure holds, 1 one does not, 2 bad usage or a file that cannot be read.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/view.h"
#include "fixture/png_reader.h"
#include "fixture/video_reader.h"

namespace {

struct box {
    std::string name;
    int l = 0, t = 0, r = -1, b = -1;
};

int usage() {
    std::fputs("usage: filmprobe FILM SHOT.png [--raw] [--mean M] [--ink F] "
               "[--box NAME=L,T,R,B]...\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string film = argv[1];
    const std::string shot_path = argv[2];
    bool raw = false;
    double most_mean = 4;
    double least_ink = 0.75;
    std::vector<box> boxes{{"frame"}};
    for (int n = 3; n < argc; ++n) {
        const std::string a = argv[n];
        if (a == "--raw") {
            raw = true;
        } else if (a == "--mean" && n + 1 < argc) {
            most_mean = std::atof(argv[++n]);
        } else if (a == "--ink" && n + 1 < argc) {
            least_ink = std::atof(argv[++n]);
        } else if (a == "--box" && n + 1 < argc) {
            const std::string v = argv[++n];
            const std::size_t eq = v.find('=');
            box b;
            if (eq == std::string::npos ||
                std::sscanf(v.c_str() + eq + 1, "%d,%d,%d,%d", &b.l, &b.t, &b.r, &b.b) != 4)
                return usage();
            b.name = v.substr(0, eq);
            boxes.push_back(b);
        } else {
            return usage();
        }
    }
    pictures::rgb_picture page;
    std::string error;
    if (!pictures::load_png(shot_path, page, error)) {
        std::fprintf(stderr, "filmprobe: %s: %s\n", shot_path.c_str(), error.c_str());
        return 2;
    }
    pictures::rgb_picture truth = page;
    if (!raw) {
        truth.height = 480;
        truth.px.resize(static_cast<std::size_t>(truth.width) * truth.height);
        for (int y = 0; y < truth.height; ++y)
            for (int x = 0; x < truth.width; ++x)
                truth.px[static_cast<std::size_t>(y) * truth.width + x] =
                    static_cast<std::uint32_t>(page.at(x, display::page_row(y, truth.height)));
    }
    videos::video_facts facts;
    pictures::rgb_picture last;
    if (!videos::read_video(film, facts, error,
                            [&](const videos::video_frame& f) { last = f.picture; })) {
        std::fprintf(stderr, "filmprobe: %s\n", error.c_str());
        return 2;
    }
    if (last.width != truth.width || last.height != truth.height) {
        std::printf("%s: its frames are %d x %d, the picture %d x %d\n", film.c_str(), last.width,
                    last.height, truth.width, truth.height);
        return 1;
    }
    int status = 0;
    for (const box& b : boxes) {
        const videos::likeness l = videos::compare(last, truth, b.l, b.t, b.r, b.b);
        const bool ok = l.mean <= most_mean && l.ink_right >= least_ink;
        std::printf("%s%s: mean %.2f, right %.4f, ink %.4f of %d\n", ok ? "" : "FAIL ",
                    b.name.c_str(), l.mean, l.right, l.ink_right, l.ink);
        if (!ok) status = 1;
    }
    return status;
}
