// The whole program run headless, for the suites that link it: the program's rooms and the host.
#pragma once

#include <string>

#include "fixtures.h"
#include "host/options.h"
#include "host/runtime.h"
#include "program/program.h"

namespace fixtures {

// Runs the whole program headless on `script` with these options; it ends as the program ends.
[[noreturn]] inline void run_program(host::options o, const std::string& script) {
    o.headless = true;
    if (o.seed < 0) o.seed = 1;
    host::use_script(parsed(script));
    host::start(o);
    program_main();
    host::quit(0);
}

} // namespace fixtures
