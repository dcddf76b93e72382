// The files the program writes: films, statistics, shots and screenshots. A path that names a
// regular file, or nothing yet, is written to a temporary file in the same folder, which is renamed
// over the name only when it is complete: until then, and if anything goes wrong, the file of that
// name stays as it was. Any other path (a pipe, a terminal, a device, "-" for standard output) is
// written directly. Nothing is ever removed but the program's own temporary files.
#pragma once

#include <cstddef>
#include <string>

namespace host {

struct output {
    std::string name;   // as the user gave it, for messages
    std::string target; // where the complete file goes (a symbolic link followed); empty: direct
    std::string temp;   // the temporary file while it is written
    int fd = -1;
    bool owns_fd = true; // false for standard output, which is flushed but never closed
    int error = 0;       // errno of the first fault; nothing more is written after one
};

// What a path names, for the checks at start: true when `path` can be written as an output (a
// regular file or nothing in a folder the program may write in, or anything else it may open
// for writing); false with one line in `error` saying why not. Touches nothing.
bool output_check(const std::string& path, std::string& error);

// Opens `path` ("-": standard output) for writing as above; false with one line in `error`.
bool output_open(output& out, const std::string& path, std::string& error);
// Writes all of the bytes with as few writes as the system allows, so that a line written at
// once reaches a pipe whole. False after a fault (the first one is kept in out.error).
bool output_write(output& out, const void* bytes, std::size_t size);
// Completes the file: a temporary file is synced, given the mode the old file had (or the usual
// one for a new file) and renamed over its name; with `no_replace`, a name some other file has
// taken meanwhile is not replaced and counts as a fault (EEXIST). A direct output is flushed and
// closed. False with one line in `error` on any fault, the temporary file then removed.
bool output_finish(output& out, std::string& error, bool no_replace = false);
// Gives the output up: closes it and removes its temporary file.
void output_abandon(output& out);

// One line for a fault of `out` with errno `code`: "writing NAME: REASON".
std::string output_fault(const output& out, int code);

// A file of lines, the statistics or the trace: its header written at open, each line with one
// write (in the file whole or not at all, also in a pipe). A line that cannot be written ends
// the file, said once ("...; the <what> ends here"); the run goes on, and its status will be 1.
struct line_file {
    const char* what = ""; // for the message: "statistics", "trace"
    bool open = false;
    output out;
};
// False with one line in `error` when the file cannot be made.
bool line_file_open(line_file& f, const std::string& path, const char* header, std::string& error);
// Nothing once the file has ended.
void line_file_put(line_file& f, const char* line, std::size_t size);
// The quit path: the file complete, or one line on why not.
void line_file_close(line_file& f);

// True when two paths name the same file: by device and inode where both exist, else by their
// resolved paths ("-" is standard output, and only "-" is).
bool same_file(const std::string& a, const std::string& b);

} // namespace host
