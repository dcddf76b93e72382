// SPDX-License-Identifier: MIT
// A file of lines (output.h), opened and marked as recorded the same way in the native program
// and in the page, its header written with its first line; each line is written by output.cpp's
// or memory_web.cpp's line_file_write.
#include <cstring>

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

void line_file_header(line_file& f) {
    const char* header = f.header;
    f.header = nullptr;
    if (header && *header) line_file_write(f, header, std::strlen(header));
}

void line_file_put(line_file& f, const char* line, std::size_t size) {
    line_file_header(f);
    line_file_write(f, line, size);
}

} // namespace files
