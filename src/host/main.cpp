// The program's entry: the command line, the key script, the display, then the program itself.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "host/keyscript.h"
#include "host/options.h"
#include "host/output.h"
#include "host/runtime.h"
#include "model/texts.h"
#include "shell/program.h"

namespace {

// One path for two files the run writes, or for the key script and one of them, would lose one
// of them: refused before anything runs. Shots and pictures may share a path with each other (a
// later one replaces an earlier one), with no other file.
bool paths_apart(const host::options& opts, std::string& error) {
    struct named {
        std::string what;
        std::string path;
    };
    std::vector<named> files;
    if (!opts.keys.empty() && opts.keys != "-") files.push_back({"--keys", opts.keys});
    if (!opts.record.empty()) files.push_back({"--record", opts.record});
    if (!opts.stats.empty()) files.push_back({"--stats", opts.stats});
    if (!opts.trace.empty()) files.push_back({"--trace", opts.trace});
    const std::size_t options_end = files.size();
    for (const host::script_output& o : host::script_outputs())
        files.push_back({o.word, o.path});
    for (std::size_t a = 0; a < options_end; ++a)
        for (std::size_t b = a + 1; b < files.size(); ++b)
            if (host::same_file(files[a].path, files[b].path)) {
                error = files[a].what + " and " + files[b].what + " name the same file " +
                        files[b].path;
                return false;
            }
    for (std::size_t n = options_end; n < files.size(); ++n)
        if (!host::output_check(files[n].path, error)) {
            error = files[n].what + ": " + error;
            return false;
        }
    return true;
}

} // namespace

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
    if (!paths_apart(r.opts, error)) {
        std::fprintf(stderr, "brownian: %s\n", error.c_str());
        return 2;
    }
    jezik = r.opts.lang == "en" ? language::en : language::sr;
    host::start(r.opts);
    program_main();
    host::quit(0);
}
