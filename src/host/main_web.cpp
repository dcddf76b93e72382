// SPDX-License-Identifier: MIT
// The web page's entry: the page's address as the command line (?seed=7&lang=en&keys=...), read by
// the command line's own parser and the key scripts' own, the page's display, then the program.
// The page hands the address's parameters over as the arguments name, value, name, value ...,
// then the browser's languages (browser-languages, most wanted first), among which the program's
// own rule (state/texts.h) finds the page's language where the address names none. A link passed
// on by a chat or a course platform carries parts of theirs (?fbclid=...): the page leaves alone
// every part it does not take, and starts without a value it cannot use, which it names under the
// picture; only keys that do not read stop the start, since the program would do something else
// than the link says.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/display.h"
#include "files/describe.h"
#include "host/check_language.h"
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
// The address's part `name` has a value the page cannot use: the page shows `line` under the
// picture, and the program starts as if the part were not there.
void brownian_bad_part(const char* name, const char* line);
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
// The page's words in the language of this code, "place\ttext" lines, and the languages the
// build has, "code\tname" lines; `note` (in English, or empty) says it has none in the language
// asked for.
void brownian_use_language(const char* code, const char* note, const char* words,
                           const char* languages);
// A catalogue dropped on the page, checked: its file's name, whether it could be read, its faults
// (a line each), and its sheet of screens, w x h indices into `count` colours (0x00RRGGBB).
void brownian_show_catalogue(const char* name, bool read, const char* faults,
                             const std::uint8_t* indices, int w, int h,
                             const std::uint32_t* colours, int count);
}

namespace {

// The parameters the address may carry, the options they stand for and the word of the page that
// names a bad value in plain words (the page starts without it); keys is the key script itself,
// lang the page's language (language_of), draw who draws the view.
struct parameter {
    std::string_view name;
    const char* option;
    const char* when_bad;
};
constexpr parameter parameters[] = {
    {"seed", "--seed", "page.bad_seed"},
    {"fps", "--fps", "page.bad_fps"},
    {"look", "--look", "page.bad_look"},
};
// The page's own arguments after the address's: the browser's languages, and a catalogue dropped
// on the page (its text and its file's name).
constexpr std::string_view browser_languages = "browser-languages";
constexpr std::string_view dropped_catalogue = "catalogue";
constexpr std::string_view dropped_name = "catalogue-name";

// A page argument's value, "" without it.
std::string argument(int argc, char** argv, std::string_view name) {
    for (int n = 1; n + 1 < argc; n += 2)
        if (std::string_view(argv[n]) == name) return argv[n + 1];
    return {};
}

// A word of the page with its %d and %s filled in by `values`, in order (the build holds each
// catalogue's to the English's).
std::string filled(const char* place, std::initializer_list<std::string> values) {
    const std::string text = tr(std::string_view(place));
    std::string out;
    auto value = values.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '%' && (next == 'd' || next == 's')) {
            if (value != values.end()) out += *value++;
            ++i;
        } else if (text[i] == '%' && next == '%') {
            out += '%';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The page's language: the address's lang= where it names one, else the best of the browser's
// languages, else English; `note` gets the line in English that says the page has no words in
// the language asked for.
int language_of(int argc, char** argv, std::string& note) {
    std::string asked, browser;
    for (int n = 1; n + 1 < argc; n += 2) {
        if (std::string_view(argv[n]) == "lang") asked = argv[n + 1];
        if (std::string_view(argv[n]) == browser_languages) browser = argv[n + 1];
    }
    const int english = find_language("en");
    if (!asked.empty()) {
        const int l = find_language(asked);
        if (l >= 0) return l;
        note = "The page has no words in '" + host::shown_word(asked) +
               "', the address's lang=: it shows them in English.";
        return english;
    }
    const int l = best_language(browser);
    if (l >= 0) return l;
    if (browser.find_first_not_of(", ") != std::string::npos)
        note = "The page has no words in the browser's languages (" + host::shown_word(browser) +
               "): it shows them in English.";
    return english;
}

// The page's words in the language in use, a "place\ttext" line each: its own and the screens' it
// names (the menu's items, the settings dialog's last row).
std::string page_words() {
    std::string out;
    for (int w = 0; w < word_table_size; ++w) {
        const std::string_view place = word_table[w].place;
        if (place.starts_with("page.") || place.starts_with("menu.") || place == "dialog.back" ||
            place == "describe.paused")
            out += std::string(place) + "\t" + tr(place) + "\n";
    }
    return out;
}

// The languages the build has, a "code\tname" line each.
std::string language_list() {
    std::string out;
    for (int l = 0; l < language_count(); ++l)
        out += std::string(language_code(l)) + "\t" + language_name(l) + "\n";
    return out;
}

// The most pictures (shot, picture) an address's keys may save: each is a download, and the
// page lets them out one a second.
constexpr std::size_t most_pictures = 20;

// The address's parameters as options and a key script; false with one line in `error`, in plain
// words, in the page's language, where its keys do not read.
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
        // The page's own (language_of, main).
        if (name == "lang" || name == browser_languages || name == dropped_catalogue ||
            name == dropped_name)
            continue;
        if (name == "draw") {
            if (value == "webgl" || value == "canvas")
                brownian_draw_with(value.c_str());
            else
                brownian_bad_part("draw",
                                  filled("page.bad_draw", {host::shown_word(value)}).c_str());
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
            const std::string line = filled(p->when_bad, {host::shown_word(value)});
            brownian_bad_part(std::string(name).c_str(), line.c_str());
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
        // "keys:LINE: WHAT", the line and what is wrong in the page's words.
        const std::size_t colon = error.find(':', 5);
        if (error.starts_with("keys:") && colon != std::string::npos) {
            std::string what = error.substr(colon + 1);
            if (what.starts_with(" ")) what.erase(0, 1);
            error = filled("page.refuse_keys", {error.substr(5, colon - 5), what});
        }
        return false;
    }
    host::take_script_pace(opts);
    const std::size_t pictures = host::script_outputs().size();
    if (pictures > most_pictures) {
        error = filled("page.refuse_pictures",
                       {std::to_string(most_pictures), std::to_string(pictures)});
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

namespace {

// A catalogue dropped on the page, for the whole run: its words are the ones in use.
host::checked_catalogue dropped;

// The catalogue dropped on the page (page.js hands it over), checked as --check-language checks a
// file: its faults and its sheet to the page, its words the page's and the program's when it can
// be read. True when they are.
bool use_dropped(int argc, char** argv) {
    const std::string text = argument(argc, argv, dropped_catalogue);
    std::string name = argument(argc, argv, dropped_name);
    if (text.empty() && name.empty()) return false;
    if (name.empty()) name = "catalogue.po";
    dropped = host::check_catalogue(text, name);
    std::string faults;
    for (const std::string& l : dropped.lines)
        faults += l + "\n";
    const host::screen_sheet sheet = dropped.read ? host::sheet_of_screens() : host::screen_sheet{};
    brownian_show_catalogue(name.c_str(), dropped.read, faults.c_str(), sheet.indices.data(),
                            sheet.w, sheet.h, sheet.colours.data(),
                            static_cast<int>(sheet.colours.size()));
    if (!dropped.read) return false;
    // The program starts afresh after the check's walk over its screens.
    reset_program();
    const std::string& code = dropped.file.language;
    brownian_use_language(code.empty() ? "und" : code.c_str(), "", page_words().c_str(),
                          language_list().c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string note;
    const int language = language_of(argc, argv, note);
    use_language(language);
    if (!use_dropped(argc, argv)) {
        use_language(language);
        brownian_use_language(language_code(language), note.c_str(), page_words().c_str(),
                              language_list().c_str());
    }
    host::options opts;
    std::string error;
    if (!read_address(argc, argv, opts, error)) {
        brownian_refuse(error.c_str());
        return 2;
    }
    // A saved run's script names the language it was shown in: the run's, where the address
    // names none and no catalogue was dropped on the page.
    int shown = language;
    if (argument(argc, argv, "lang").empty() && !dropped.read && host::script_language() >= 0) {
        shown = host::script_language();
        use_language(shown);
        brownian_use_language(language_code(shown), "", page_words().c_str(),
                              language_list().c_str());
    }
    opts.lang = language_code(shown);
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
