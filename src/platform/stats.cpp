/*
 * Appends CSV rows to a file kept in one static record, whose non-null file pointer means
 * statistics are on. Until stats_open succeeds, and again after a failed write or stats_close,
 * stats_line returns without effect.
 */
#include "platform/stats.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/graphics.h"

namespace pc {

namespace {

struct stats_file {
    std::FILE* file = nullptr;
    std::string path;
    int run = 0;
    long frame = 0;
    int starts = -1; // graphics_starts() at the last line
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
    // Reached only after the header call succeeded, so a failed open leaves the earlier state as
    // it was.
    stats = stats_file{};
    stats.file = f;
    stats.path = path;
    return true;
}

bool stats_on() { return stats.file != nullptr; }

void stats_line(int brm, int brmol, double vsr, double ek, double t) {
    if (!stats.file) return;
    // Only a difference counts, so several starts between two rows make one new run. From -1 to a
    // count of 1, run goes 0 to 1 and the row begins 1,1.
    if (graphics_starts() != stats.starts) {
        stats.starts = graphics_starts();
        ++stats.run;
        stats.frame = 0;
    }
    ++stats.frame;
    if (std::fprintf(stats.file, "%d,%ld,%d,%d,%.17g,%.17g,%.17g\n", stats.run, stats.frame, brm,
                     brmol, vsr, ek, t) < 0)
        stop(errno);
}

void stats_close() {
    if (!stats.file) return;
    // Read before fclose, after which the stream may not be used; fclose itself can fail while
    // writing out buffered rows.
    const bool failed = std::ferror(stats.file) != 0;
    if (std::fclose(stats.file) != 0 || failed)
        std::fprintf(stderr, "brownian: writing %s: %s\n", stats.path.c_str(),
                     std::strerror(errno));
    stats.file = nullptr;
}

} // namespace pc
