// SPDX-License-Identifier: MIT
// The web page's entry: the page's address as the command line (?seed=7&lang=en&keys=...), read by
// the command line's own parser and the key scripts' own, the page's display, then the program.
// The page hands the address's parameters over as the arguments name, value, name, value ...
#include <emscripten.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/display.h"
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
// The key script has run out: a test that drives the page knows from here on the keys are its
// own.
void brownian_keys_done();
// The program has ended: the page says so and offers to start it again.
void brownian_end();
// One more frame of the animation (the page's count, which tests read).
void brownian_count_frame();
// "Save this run" may ask for the keys taken so far (brownian_kept_keys) from here on.
void brownian_offer_kept_keys();
// ?draw=canvas: the page's picture drawn by the processor even where WebGL2 is there;
// ?draw=webgl: by WebGL2 even where it runs on the processor.
void brownian_draw_with(const char* drawer);
}

namespace {

// The parameters the address may carry, the options they stand for and what a bad value is told
// in plain words; keys is the key script itself.
struct parameter {
    std::string_view name;
    const char* option;
    const char* when_bad;
};
constexpr parameter parameters[] = {
    {"seed", "--seed", "The seed must be a whole number from 0 to 65535."},
    {"fps", "--fps", "The pace, fps, must be a whole number of frames a second from 0 to 1000."},
    {"lang", "--lang", "The language, lang, must be sr (Srpski) or en (English)."},
};

// The most pictures (shot, picture) an address's keys may save: each is a download, and the
// page lets them out one a second.
constexpr std::size_t most_pictures = 20;

// The address's parameters as options and a key script; false with one line in `error`, in plain
// words.
bool read_address(int argc, char** argv, host::options& opts, std::string& error) {
    std::vector<std::string> words = {"brownian"};
    std::string script;
    for (int n = 1; n + 1 < argc; n += 2) {
        const std::string_view name = argv[n];
        const std::string value = argv[n + 1];
        if (name == "keys") {
            script = value;
            continue;
        }
        if (name == "draw") {
            if (value != "webgl" && value != "canvas") {
                error = "The drawing, draw, must be webgl (by WebGL2, wherever the browser has "
                        "it) or canvas (by the processor).";
                return false;
            }
            brownian_draw_with(value.c_str());
            continue;
        }
        const parameter* p = nullptr;
        for (const parameter& q : parameters)
            if (q.name == name) p = &q;
        if (!p) {
            error = "The address has a part the page does not know, '" + host::shown_word(name) +
                    "': it takes seed, fps, lang, draw and keys.";
            return false;
        }
        const std::string word = std::string(p->option) + "=" + value;
        const char* alone[] = {"brownian", word.c_str()};
        if (host::parse_options(2, alone).action != host::parse_result::run) {
            error = p->when_bad;
            return false;
        }
        words.push_back(word);
    }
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
    host::take_script_pace(opts);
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
}

void keys_done() { brownian_keys_done(); }

} // namespace

// The keys kept so far, for the page (offer_kept_keys); valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brownian_kept_keys() {
    static std::string text;
    text = host::kept_keys();
    return text.c_str();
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
    on_quit(brownian_end);
    below = host::runtime_machine();
    pc::machine marked = below;
    marked.look = look;
    pc::install(marked);
    host::on_keys_out(keys_done);
    host::keep_keys();
    brownian_offer_kept_keys();
    program_main();
    quit(0);
}
