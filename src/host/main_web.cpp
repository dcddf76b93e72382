// SPDX-License-Identifier: MIT
// The web page's entry: the page's address as the command line (?seed=7&lang=en&keys=...), read by
// the command line's own parser and the key scripts' own, the page's display, then the program.
// The page hands the address's parameters over as the arguments name, value, name, value ... A
// link passed on by a chat or a course platform carries parts of theirs (?fbclid=...): the page
// leaves alone every part it does not take, and starts without a value it cannot use, which it
// names under the picture; only keys that do not read stop the start, since the program would do
// something else than the link says.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/display.h"
#include "files/describe.h"
#include "host/data_web.h"
#include "host/keyscript.h"
#include "host/options.h"
#include "host/runtime.h"
#include "pc/machine.h"
#include "program/program.h"
#include "state/texts.h"

// The page's side of its entry, in web/seam.js.
extern "C" {
// One line on the page in the program's place: the program does not start.
void brownian_refuse(const char* line);
// The address's part `name` has a value the page cannot use: the page names it under the
// picture, and the program starts as if the part were not there.
void brownian_bad_part(const char* name, const char* value);
// The key script has run out: a test that drives the page knows from here on the keys are its
// own.
void brownian_keys_done();
// The program has ended: the page says so and offers to start it again.
void brownian_end();
// One more frame of the animation (the page's count, which tests read).
void brownian_count_frame();
// ?draw=canvas: the page's picture drawn by the processor even where WebGL2 is there;
// ?draw=webgl: by WebGL2 even where it runs on the processor.
void brownian_draw_with(const char* drawer);
// Pause holds the program (on) or lets it go: the page shows so on the picture.
void brownian_paused(bool on);
// The run's look, for the page's switch: the high-contrast one (true) or the program's own.
void brownian_look(bool contrast);
}

namespace {

// The parameters the address may carry and the options they stand for; keys is the key script
// itself, draw the page's own.
struct parameter {
    std::string_view name;
    const char* option;
};
constexpr parameter parameters[] = {
    {"seed", "--seed"},
    {"fps", "--fps"},
    {"lang", "--lang"},
    {"look", "--look"},
};

// The most pictures (shot, picture) an address's keys may save: each is a download, and the
// page lets them out one a second.
constexpr std::size_t most_pictures = 20;

// The address's parameters as options and a key script; false with one line in `error`, in plain
// words, where its keys do not read.
bool read_address(int argc, char** argv, host::options& opts, std::string& error) {
    std::vector<std::string> words = {"brownian"};
    std::string script;
    std::string unknown;
    for (int n = 1; n + 1 < argc; n += 2) {
        const std::string_view name = argv[n];
        const std::string value = argv[n + 1];
        if (name == "keys") {
            script = value;
            continue;
        }
        if (name == "draw") {
            if (value == "webgl" || value == "canvas")
                brownian_draw_with(value.c_str());
            else
                brownian_bad_part("draw", value.c_str());
            continue;
        }
        const parameter* p = nullptr;
        for (const parameter& q : parameters)
            if (q.name == name) p = &q;
        if (!p) {
            unknown += (unknown.empty() ? "'" : ", '") + host::shown_word(name) + "'";
            continue;
        }
        const std::string word = std::string(p->option) + "=" + value;
        const char* alone[] = {"brownian", word.c_str()};
        if (host::parse_options(2, alone).action != host::parse_result::run) {
            brownian_bad_part(std::string(name).c_str(), value.c_str());
            continue;
        }
        words.push_back(word);
    }
    if (!unknown.empty())
        std::printf("brownian: the address's parts %s are not the page's: left alone\n",
                    unknown.c_str());
    std::vector<const char*> args;
    for (const std::string& w : words)
        args.push_back(w.c_str());
    const host::parse_result r = host::parse_options(static_cast<int>(args.size()), args.data());
    if (r.action != host::parse_result::run) {
        error = r.message;
        return false;
    }
    opts = r.opts;
    if (!host::use_script_text(std::move(script), "keys", error)) {
        // "keys:LINE: WHAT" in plain words.
        const std::size_t colon = error.find(':', 5);
        if (error.starts_with("keys:") && colon != std::string::npos)
            error = "The keys, line " + error.substr(5, colon - 5) + ":" + error.substr(colon + 1) +
                    ".";
        return false;
    }
    const std::size_t pictures = host::script_outputs().size();
    if (pictures > most_pictures) {
        error = "The keys may save at most " + std::to_string(most_pictures) +
                " pictures, one a second; these save " + std::to_string(pictures) + ".";
        return false;
    }
    return true;
}

// The runtime with the page's own marks around it.
pc::machine below;

void look(pc::look_kind kind) {
    if (kind == pc::look_kind::frame) brownian_count_frame();
    below.look(kind);
    host::data_after_look();
}

void paused(bool on) {
    below.paused(on);
    brownian_paused(on);
}

void keys_done() { brownian_keys_done(); }

} // namespace

// How often the live region says the panel's values again: every ms milliseconds, 0 never.
extern "C" EMSCRIPTEN_KEEPALIVE void brownian_reading_every(int ms) {
    files::describe_reading_every(ms > 0 ? static_cast<std::uint64_t>(ms) : 0);
}

int main(int argc, char** argv) {
    host::options opts;
    std::string error;
    if (!read_address(argc, argv, opts, error)) {
        brownian_refuse(error.c_str());
        return 2;
    }
    screen_language = opts.lang == "en" ? language::en : language::sr;
    host::start_display(display::web, opts);
    brownian_look((opts.look.empty() ? host::script_look() : opts.look) == "contrast");
    on_quit(brownian_end);
    below = host::runtime_machine();
    pc::machine marked = below;
    marked.look = look;
    marked.paused = paused;
    pc::install(marked);
    host::on_keys_out(keys_done);
    host::keep_keys();
    host::data_start(opts.frames_per_s > 0);
    program_main();
    quit(0);
}
