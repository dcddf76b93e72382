// The program's entry: the command line, the key script, the display, then the program itself.
#include <cstdio>
#include <string>

#include "host/keyscript.h"
#include "host/options.h"
#include "host/runtime.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    const host::parse_result r = host::parse_options(argc, argv);
    if (r.action == host::parse_result::done) {
        std::fputs(r.message.c_str(), stdout);
        return 0;
    }
    if (r.action == host::parse_result::bad) {
        std::fprintf(stderr, "brownian: %s\n", r.message.c_str());
        return 2;
    }
    if (!r.opts.keys.empty()) {
        std::string error;
        if (!host::load_script(r.opts.keys, error)) {
            std::fprintf(stderr, "brownian: %s\n", error.c_str());
            return 2;
        }
    }
    host::start(r.opts);
    program_main();
    host::quit(0);
}
