// SPDX-License-Identifier: MIT
// The key-stream fuzzer: the whole program on the headless display, typed at by the fuzzer's
// input (keystream.h). At every look at the keyboard the program's state must keep its rules
// (invariants.h); after the input the way out must bring it back to the menu and end it on
// "Kraj", which shows it still answers keys. A fault aborts with one line saying what broke.
//
// Every input starts from the program's start (reset_program). An input ends when the program
// returns from "Kraj"; its keys running out before that is a fault, reported where the runtime
// says so (any other end of the program is a fault libFuzzer reports). The inputs run in this one
// process, where the coverage the fuzzer steers by is counted. Each input's run is filmed and
// the film read back (film_check.h).
//
// Besides libFuzzer's own flags (which start with one dash) it takes, and then ends:
//   --to-keys INPUT         prints the key script of an input (a crash file, say)
//   --from-keys FILE OUT    writes the input of a key script (the seed corpus is kept so)
//   --run-keys FILE         runs a key script as an input, with every check
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "film_check.h"
#include "fixture/invariants.h"
#include "host/keyscript.h"
#include "host/options.h"
#include "host/runtime.h"
#include "keystream.h"
#include "pc/machine.h"
#include "program/program.h"
#include "state/state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_keys: %s\n", what.c_str());
    std::abort();
}

// The runtime below the emulated PC, with the rules checked at every look.
void look(pc::look_kind kind) {
    const std::string why = invariants::broken();
    if (!why.empty()) fault(why);
    film_check::look();
    host::runtime_machine().look(kind);
}

void keys_ran_out() {
    fault("the program stopped answering keys: the way out did not end it on \"Kraj\"");
}

std::vector<host::script_step> parse(const std::string& text, const std::string& name) {
    std::vector<host::script_step> steps;
    host::script_error e;
    if (!host::parse_script(text, steps, e)) {
        std::fprintf(stderr, "fuzz_keys: %s:%d: '%s' %s\n", name.c_str(), e.line, e.word.c_str(),
                     e.what.c_str());
        std::exit(2);
    }
    return steps;
}

std::string read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fuzz_keys: cannot read %s\n", path);
        std::exit(2);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The input whose words are the script at path: keys by their place in the table, waits in
// pieces of at most the longest one byte holds.
std::vector<std::uint8_t> encode(const char* path) {
    std::vector<std::uint16_t> words(keystream::key_count);
    for (int k = 0; k < keystream::key_count; ++k)
        words[k] = parse(keystream::keys[k], "the key table").at(0).word;
    std::vector<std::uint8_t> bytes;
    for (const host::script_step& s : parse(read_file(path), path)) {
        if (s.kind == host::script_step::wait) {
            for (long left = s.count; left > 0; left -= keystream::longest_wait) {
                const long w = left < keystream::longest_wait ? left : keystream::longest_wait;
                bytes.push_back(static_cast<std::uint8_t>(keystream::key_count + w - 1));
            }
            continue;
        }
        int k = 0;
        while (k < keystream::key_count &&
               !(s.kind == host::script_step::key && words[k] == s.word))
            ++k;
        if (k == keystream::key_count) {
            std::fprintf(stderr, "fuzz_keys: %s: only keys of the table and waits\n", path);
            std::exit(2);
        }
        bytes.push_back(static_cast<std::uint8_t>(k));
    }
    return bytes;
}

// The command-line modes; false when none was asked for.
bool run_mode(int argc, char** argv) {
    for (int n = 1; n < argc; ++n) {
        const std::string arg = argv[n];
        if (arg == "--to-keys" && n + 1 < argc) {
            const std::string input = read_file(argv[n + 1]);
            std::fputs(
                keystream::script(reinterpret_cast<const std::uint8_t*>(input.data()), input.size())
                    .c_str(),
                stdout);
            return true;
        }
        if (arg == "--from-keys" && n + 2 < argc) {
            const std::vector<std::uint8_t> bytes = encode(argv[n + 1]);
            std::ofstream out(argv[n + 2], std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                std::fprintf(stderr, "fuzz_keys: cannot write %s\n", argv[n + 2]);
                std::exit(2);
            }
            return true;
        }
        if (arg == "--run-keys" && n + 1 < argc) {
            const std::vector<std::uint8_t> bytes = encode(argv[n + 1]);
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            std::printf("fuzz_keys: %s kept every rule and ended on \"Kraj\"\n", argv[n + 1]);
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    host::options opts;
    opts.headless = true;
    opts.seed = 1;
    opts.frames_per_s = 0;
    host::start(opts);
    pc::machine checked = host::runtime_machine();
    checked.look = look;
    pc::install(checked);
    film_check::install();
    if (run_mode(*argc, *argv)) std::exit(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reset_program();
    host::use_script(parse(keystream::script(data, size), "the input"));
    host::on_keys_out(keys_ran_out);
    film_check::begin();
    program_main();
    film_check::check();
    return 0;
}
