// SPDX-License-Identifier: MIT
// The program's entry: the command line, the key script, the display, then the program itself.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/check_language.h"
#include "host/keyscript.h"
#include "host/language.h"
#include "host/options.h"
#include "host/outputs.h"
#include "host/runtime.h"
#include "program/program.h"
#include "state/texts.h"

namespace {

// Descriptors 0, 1 and 2 closed by the shell (`>&-`) are opened on /dev/null before any file is,
// so that no file of the run is given one of them and then written as a standard stream.
void open_standard_streams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int null = ::open("/dev/null", O_RDWR);
        if (null != fd) std::_Exit(2); // nothing can be said: not even standard error is there
    }
}

} // namespace

int main(int argc, char** argv) {
    open_standard_streams();
    // A reader that goes away (a pipe closed) or a file-size limit reached (ulimit -f) is lost
    // output of that one file like any other, not an end: the other files are finished.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    const host::parse_result r = host::parse_options(argc, argv, host::output_rows());
    if (r.action == host::parse_result::done) {
        std::fputs(r.message.c_str(), stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::perror("brownian: writing standard output");
            return 1;
        }
        return 0;
    }
    if (r.action == host::parse_result::bad) {
        std::fprintf(stderr, "brownian: %s\n", r.message.c_str());
        return 2;
    }
    if (!r.opts.check_language.empty()) return host::check_language(r.opts.check_language);
    std::string error;
    if (!r.opts.keys.empty() && !host::load_script(r.opts.keys, error)) {
        std::fprintf(stderr, "brownian: %s\n", error.c_str());
        return 2;
    }
    host::options opts = r.opts;
    host::take_script_pace(opts);
    host::choose_language(opts);
    use_language(find_language(opts.lang));
    host::start(opts);
    program_main();
    quit(0);
}
