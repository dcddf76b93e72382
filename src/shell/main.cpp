// The program's entry: the command line, the key script, the display, then the program itself.
#include <cstdio>
#include <string>

#include "platform/keyscript.h"
#include "platform/options.h"
#include "platform/runtime.h"
#include "shell/program.h"

// Whatever can be refused is checked before pc::start: a bad command line or a key script that
// fails to load ends with status 2, and program_main never runs.
int main(int argc, char** argv) {
    const pc::parse_result r = pc::parse_options(argc, argv);
    if (r.action == pc::parse_result::done) {
        std::fputs(r.message.c_str(), stdout);
        return 0;
    }
    if (r.action == pc::parse_result::bad) {
        std::fprintf(stderr, "brownian: %s\n", r.message.c_str());
        return 2;
    }
    // With no script named, loading is skipped and is no error.
    if (!r.opts.keys.empty()) {
        std::string error;
        if (!pc::load_script(r.opts.keys, error)) {
            std::fprintf(stderr, "brownian: %s\n", error.c_str());
            return 2;
        }
    }
    pc::start(r.opts);
    program_main();
    // There is no return after this: reaching the end of main counts as returning 0 in C++.
    pc::quit(0);
}
