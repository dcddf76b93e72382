// SPDX-License-Identifier: MIT
// A film of the animation: the pictures of a seeded run at 100 molecules with the panel, one
// every 20 ms (each becomes a frame of its own), written to a file: a GIF at 4:3 and as raw
// pictures, and the videos at 4:3. Reported: the time of a frame and the bytes it adds to the
// film (a video's coder works on threads of its own besides: the time is the program's wait).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "figures.h"
#include "files/film.h"
#include "model/model.h"
#include "pc/graphics.h"
#include "render/render.h"
#include "scene.h"
#include "state/state.h"

namespace {

constexpr std::size_t screen_size = static_cast<std::size_t>(pc::screen_w) * pc::screen_h;
constexpr int pictures_kept = 100;
constexpr std::uint64_t picture_ms = 20;

// Consecutive visual pages of the animation, as the runtime hands them to the film: the frames
// of simulacija without its look at the keyboard.
std::vector<std::vector<std::uint8_t>> animation_pictures() {
    running_scene(100);
    pr = 1;
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int n = 0; n < pictures_kept; ++n) {
        move_molecules();
        crtanje();
        const std::uint8_t* page = pc::page_pixels(pc::getvisualpage());
        pictures.emplace_back(page, page + screen_size);
    }
    return pictures;
}

void film(benchmark::State& state, bool raw_pictures, const char* name) {
    const std::vector<std::vector<std::uint8_t>> pictures = animation_pictures();
    pc::rgb palette[16];
    for (int i = 0; i < 16; ++i)
        palette[i] = pc::palette_rgb(i);
    char folder[] = "/tmp/brownian-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(folder) + "/" + name;
    std::string error;
    if (!files::film_open(path, 0, raw_pictures, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Forth and back through the pictures, so that each frame follows one next to it in time.
    std::uint64_t now_ms = 0;
    long shown = 0;
    int n = 0;
    int step = 1;
    for (auto _ : state) {
        files::film_frame(pictures[static_cast<std::size_t>(n)].data(), palette, now_ms);
        now_ms += picture_ms;
        ++shown;
        if (n + step < 0 || n + step >= pictures_kept) step = -step;
        n += step;
    }
    files::film_close(now_ms);
    struct stat st {};
    const bool written = ::stat(path.c_str(), &st) == 0;
    ::unlink(path.c_str());
    ::rmdir(folder);
    if (!written || shown == 0) {
        state.SkipWithError("no film written");
        return;
    }
    state.counters["bytes_per_frame"] =
        static_cast<double>(st.st_size) / static_cast<double>(shown);
}
void film_4x3(benchmark::State& state) { film(state, false, "film.gif"); }
void film_raw(benchmark::State& state) { film(state, true, "film.gif"); }
void film_webm(benchmark::State& state) { film(state, false, "film.webm"); }
void film_mp4(benchmark::State& state) { film(state, false, "film.mp4"); }
BENCHMARK(film_4x3)->ComputeStatistics("min", fastest)->Unit(benchmark::kMicrosecond);
BENCHMARK(film_raw)->ComputeStatistics("min", fastest)->Unit(benchmark::kMicrosecond);
BENCHMARK(film_webm)->ComputeStatistics("min", fastest)->Unit(benchmark::kMicrosecond);
BENCHMARK(film_mp4)->ComputeStatistics("min", fastest)->Unit(benchmark::kMicrosecond);

} // namespace
