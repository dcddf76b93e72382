// SPDX-License-Identifier: MIT
#include "files/screenshot.h"

#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "files/output.h"
#include "files/picture.h"
#include "files/png.h"

namespace files {

namespace {

constexpr int last_number = 9999; // the four digits of NNNN
int next_number = 1;

} // namespace

bool save_numbered(const pc::rgb* frame, bool raw_pictures, std::string& name, std::string& error) {
    std::vector<unsigned char> bytes;
    if (!save_picture(frame, raw_pictures, [&](const pc::rgb* pixels, int w, int h) {
            return encode_png(pixels, w, h, bytes, error);
        }))
        return false;
    for (int n = next_number; n <= last_number; ++n) {
        char candidate[32];
        std::snprintf(candidate, sizeof candidate, "brownian-%04d.png", n);
        // Neither a file there nor one the run writes (a film or statistics named so are
        // written at the end).
        struct stat st {};
        if (::lstat(candidate, &st) == 0 || output_of_run(candidate)) continue;
        output out;
        if (!output_open(out, candidate, error)) return false;
        output_write(out, bytes.data(), bytes.size());
        // The name is ours only if no file, not even one made a moment ago, has it.
        if (!output_finish(out, error, true)) {
            if (out.error == EEXIST) continue;
            return false;
        }
        next_number = n + 1;
        name = candidate;
        return true;
    }
    error = "every name from brownian-0001.png to brownian-9999.png is taken";
    return false;
}

std::string pictures_folder() {
    std::vector<char> path(256);
    while (::getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) return {};
        path.resize(path.size() * 2);
    }
    std::string folder(path.data());
    const char* home_env = std::getenv("HOME");
    std::string home = home_env ? home_env : "";
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    // A home of "/" or none would make every folder "~/...".
    if (home.size() < 2 || home.front() != '/') return folder;
    if (folder == home) return "~";
    if (folder.compare(0, home.size(), home) == 0 && folder[home.size()] == '/')
        return "~" + folder.substr(home.size());
    return folder;
}

} // namespace files
