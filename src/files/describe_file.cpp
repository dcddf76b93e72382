// SPDX-License-Identifier: MIT
// --describe FILE: the blocks of describe.cpp, each with one write.
#include "files/describe.h"
#include "files/output.h"
#include "pc/graphics.h"
#include "state/texts.h"

namespace files {

namespace {

line_file described{"description", false, false, {}};
// The file's first line, written with its first block (the line file keeps only its address).
std::string header;

} // namespace

bool describe_open(const std::string& path, std::string& error) {
    const int language = current_language();
    header =
        std::string("# brownian: what the screen says, a block each time it changes (language ") +
        (language >= 0 ? language_code(language) : "und") + ", look " +
        (pc::current_look() == pc::look::contrast ? "contrast" : "default") + ")\n\n";
    return line_file_open(described, path, header.c_str(), error);
}

void describe_put(const std::string& block) {
    line_file_frame(described); // a run that showed a text has recorded something
    const std::string with_end = block + "\n";
    line_file_put(described, with_end.data(), with_end.size());
}

void describe_close() { line_file_close(described); }

} // namespace files
