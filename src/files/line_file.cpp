// SPDX-License-Identifier: MIT
// A file of lines (output.h), opened and marked as recorded the same way in the native program
// and in the page; its header and lines are written by output.cpp's or memory_web.cpp's
// line_file_put.
#include "files/output.h"

namespace files {

bool line_file_open(line_file& f, const std::string& path, const char* header, std::string& error) {
    f.open = false;
    f.recorded = false;
    f.header = nullptr;
    if (!output_open(f.out, path, error)) return false;
    f.open = true;
    f.header = header;
    return true;
}

void line_file_frame(line_file& f) { f.recorded = true; }

} // namespace files
