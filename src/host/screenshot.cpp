/*
 * Saves a frame as a PNG in the working directory under the first free number, counting up from
 * one kept between calls. Creating the file is itself the test for a free name, so an existing
 * picture is not overwritten. A failure after that removes the partial file and leaves the counter
 * alone.
 */
#include "host/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/png.h"

namespace host {

namespace {

constexpr int last_number = 9999; // the four digits of NNNN
// With 0001 and 0002 on disk, the first save takes 0003 and leaves 4 here.
int next_number = 1;

} // namespace

bool save_numbered(const pc::rgb* frame, std::string& name, std::string& error) {
    for (int n = next_number; n <= last_number; ++n) {
        char candidate[32];
        std::snprintf(candidate, sizeof candidate, "brownian-%04d.png", n);
        // O_EXCL: the name is ours only if no file, not even one made a moment ago, has it.
        const int fd = ::open(candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            // Only a taken name moves on to the next number; other errors end the search.
            if (errno == EEXIST) continue;
            error = std::string("cannot create ") + candidate + ": " + std::strerror(errno);
            return false;
        }
        std::FILE* f = ::fdopen(fd, "wb");
        if (!f) {
            error = std::string("cannot write ") + candidate + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(candidate);
            return false;
        }
        std::string why;
        bool ok = write_png(f, frame, pc::screen_w, pc::screen_h, why);
        // Closing flushes buffered bytes, so a full disk may show only here; an earlier reason
        // from write_png is kept.
        if (std::fclose(f) != 0 && ok) {
            why = std::strerror(errno);
            ok = false;
        }
        if (!ok) {
            error = std::string("cannot write ") + candidate + ": " + why;
            ::unlink(candidate);
            return false;
        }
        next_number = n + 1;
        name = candidate;
        return true;
    }
    error = "every name from brownian-0001.png to brownian-9999.png is taken";
    return false;
}

} // namespace host
