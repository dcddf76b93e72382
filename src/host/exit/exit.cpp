#include "exit/exit.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace host {

namespace {

std::vector<void (*)()> clean_ups;
bool quitting = false;
bool output_lost = false; // a file could not be written: the program's status is 1

} // namespace

void lost(const std::string& why) {
    std::fprintf(stderr, "brownian: %s\n", why.c_str());
    output_lost = true;
}

void quit(int status) {
    if (quitting) std::exit(status); // a clean-up that quits ends the clean-ups
    quitting = true;
    while (!clean_ups.empty()) {
        void (*fn)() = clean_ups.back();
        clean_ups.pop_back();
        fn();
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        lost("writing standard output: " + std::string(std::strerror(errno)));
    // Output that could not be written is never a success.
    if (status == 0 && output_lost) status = 1;
    std::exit(status);
}

void fatal(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::fputs("brownian: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
    quit(1);
}

void on_quit(void (*fn)()) { clean_ups.push_back(fn); }

} // namespace host
