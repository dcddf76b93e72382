#include "host/stats.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "model/state.h"
#include "pc/graphics.h"
#include "render/render.h"

namespace host {

namespace {

struct stats_file {
    std::FILE* file = nullptr;
    std::string path;
    int run = 0;
    long frame = 0;
    bool between_runs = true; // a look has come since the last line that no run makes
};
stats_file stats;

// A line that cannot be written (a full disk): the file ends there, the program goes on.
void stop(int error) {
    std::fprintf(stderr, "brownian: writing %s: %s; the statistics end here\n", stats.path.c_str(),
                 std::strerror(error));
    std::fclose(stats.file);
    stats.file = nullptr;
}

} // namespace

bool stats_open(const std::string& path, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f || std::fputs("run,frame,brm,brmol,vsr,ek,t\n", f) < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        if (f) std::fclose(f);
        return false;
    }
    stats = stats_file{};
    stats.file = f;
    stats.path = path;
    return true;
}

void stats_look(bool drawn) {
    if (!stats.file) return;
    // An animation run draws each frame on one page while it shows the other; the menu, the about
    // box and the dialog draw on the page they show, and the menu is read between two runs. So a
    // frame that follows a look with the two pages the same begins a run.
    if (!drawn) {
        if (pc::getactivepage() == pc::getvisualpage()) stats.between_runs = true;
        return;
    }
    if (stats.between_runs) {
        stats.between_runs = false;
        ++stats.run;
        stats.frame = 0;
    }
    ++stats.frame;
    const panel_stats s = statistike();
    if (std::fprintf(stats.file, "%d,%ld,%d,%d,%.17g,%.17g,%.17g\n", stats.run, stats.frame, brm,
                     brmol, s.Vsr, shown_ek(s.Ek), s.T) < 0)
        stop(errno);
}

void stats_close() {
    if (!stats.file) return;
    const bool failed = std::ferror(stats.file) != 0;
    if (std::fclose(stats.file) != 0 || failed)
        std::fprintf(stderr, "brownian: writing %s: %s\n", stats.path.c_str(),
                     std::strerror(errno));
    stats.file = nullptr;
}

} // namespace host
