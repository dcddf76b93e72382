// The program's entry: the command line, the key script, the display, then the program itself.
#include <csignal>
#include <cstdio>
#include <string>

#include "host/keyscript.h"
#include "host/options.h"
#include "host/runtime.h"
#include "program/program.h"
#include "state/texts.h"

int main(int argc, char** argv) {
    // A reader that goes away (a pipe closed) is lost output like any other, not an end.
    std::signal(SIGPIPE, SIG_IGN);
    const host::parse_result r = host::parse_options(argc, argv);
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
    std::string error;
    if (!r.opts.keys.empty() && !host::load_script(r.opts.keys, error)) {
        std::fprintf(stderr, "brownian: %s\n", error.c_str());
        return 2;
    }
    screen_language = r.opts.lang == "en" ? language::en : language::sr;
    host::start(r.opts);
    program_main();
    host::quit(0);
}
