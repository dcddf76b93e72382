// SPDX-License-Identifier: MIT
// brownian --check-language FILE.po: the native program reads the file, checks it and writes
// its sheet beside it.
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <ios>
#include <string>
#include <vector>

#include "files/png.h"
#include "host/check_language.h"

namespace host {

namespace {

// The largest catalogue the check reads: far above any language's (a few kilobytes).
constexpr std::size_t most_bytes = 16 << 20;

} // namespace

int check_language(const std::string& path, std::FILE* out, std::FILE* err) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in.is_open()) {
        // No more than one byte beyond the largest catalogue read.
        text.resize(most_bytes + 1);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (!in.is_open() || in.bad()) {
        std::fprintf(err, "brownian: cannot read the catalogue %s\n", path.c_str());
        return 2;
    }
    if (text.size() > most_bytes) {
        std::fprintf(err, "brownian: %s: larger than 16 MiB: no catalogue\n", path.c_str());
        return 2;
    }

    const checked_catalogue c = check_catalogue(text, path);
    const std::vector<std::string>& lines = c.lines;
    for (const std::string& l : lines)
        std::fprintf(out, "%s\n", l.c_str());
    std::fflush(out);

    if (!c.read) return 1;
    std::string sheet = path;
    if (sheet.size() > 3 && sheet.substr(sheet.size() - 3) == ".po") sheet.resize(sheet.size() - 3);
    sheet += ".png";
    const screen_sheet s = sheet_of_screens();
    std::string error;
    if (!files::write_indexed_png(sheet, s.indices.data(), s.colours, s.w, s.h, error)) {
        std::fprintf(err, "brownian: the sheet of screens: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(
        err, "brownian: %s: %s; its screens: %s\n", path.c_str(),
        lines.empty()
            ? "every text fits"
            : (std::to_string(lines.size()) + (lines.size() == 1 ? " fault" : " faults")).c_str(),
        sheet.c_str());
    return lines.empty() ? 0 : 1;
}

} // namespace host
