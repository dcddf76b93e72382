// SPDX-License-Identifier: MIT
// The page's outputs (memory.h): output.h's files, each a string of the program's memory kept
// under its name from output_open on, until the name is opened again. Finishing or giving up a
// file loses nothing of it: its bytes are the page's to download.
#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "exit/exit.h"
#include "files/memory.h"
#include "files/output.h"

// The page's side (web/seam.js): a file of the page reached its bound and ends there.
extern "C" void brownian_file_full(const char* name);

namespace files {

namespace {

void memory_full(const std::string& name) { brownian_file_full(name.c_str()); }

std::map<std::string, std::string> files_by_name;
// The open files, by their number (an output's fd).
std::map<int, std::string*> open_files;
int next_number = 3;
std::size_t bound = 50'000'000;

} // namespace

std::size_t memory_bound() { return bound; }

void bound_memory(std::size_t bytes) { bound = bytes; }

const std::string& memory_bytes(const std::string& name) {
    static const std::string none;
    const auto f = files_by_name.find(name);
    return f == files_by_name.end() ? none : f->second;
}

void memory_cut(const std::string& name, std::size_t size) {
    const auto f = files_by_name.find(name);
    if (f != files_by_name.end() && f->second.size() > size) f->second.resize(size);
}

bool output_open(output& out, const std::string& path, std::string&) {
    out = output{};
    out.name = path;
    std::string& bytes = files_by_name[path];
    bytes.clear();
    out.fd = next_number++;
    open_files[out.fd] = &bytes;
    return true;
}

bool output_write(output& out, const void* bytes, std::size_t size) {
    if (out.error != 0) return false;
    const auto f = open_files.find(out.fd);
    if (f == open_files.end()) {
        out.error = EBADF;
        return false;
    }
    if (f->second->size() + size > bound) {
        out.error = EFBIG;
        return false;
    }
    f->second->append(static_cast<const char*>(bytes), size);
    return true;
}

// A file finished or given up keeps its number: a film ended for a download goes on writing.
bool output_finish(output& out, std::string& error, bool) {
    if (out.error == 0) return true;
    error = output_fault(out, out.error);
    return false;
}

void output_abandon(output&) {}

// A file of the page is written in place, as a stream is: nothing replaces a file at its end.
bool output_replaces(const output&) { return false; }

std::string output_given_up(const output&, const char* what) {
    return std::string("; the ") + what + " ends here";
}

std::string output_fault(const output& out, int code) {
    return "writing " + out.name + ": " +
           (code == EFBIG ? "it holds " + std::to_string(bound / 1'000'000) + " MB at most"
                          : std::string(std::strerror(code)));
}

// A line beyond the file's bound ends the file with its last whole line, and the page says so.
void line_file_write(line_file& f, const char* line, std::size_t size) {
    if (!f.open || output_write(f.out, line, size)) return;
    f.open = false;
    memory_full(f.out.name);
}

void line_file_close(line_file& f) {
    line_file_header(f);
    if (!f.open) return;
    f.open = false;
    std::string why;
    if (!output_finish(f.out, why)) lost(why);
}

} // namespace files
