// SPDX-License-Identifier: MIT
#include "host/options.h"

#include "exit/exit.h"
#include "host/number.h"
#include "state/texts.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

namespace {

// --help: these lines, then the outputs table's, then the rest.
constexpr const char* help_start =
    "usage: brownian [options]\n"
    "Brownian motion of gas molecules on an emulated 640 x 350, 16-colour PC screen.\n"
    "\n"
    "  --headless          no window; end (status 0) when the key script has run out\n"
    "  --keys FILE         read keys from the key script FILE (- for standard input) first\n"
    "  --seed N            seed the random generator with N (0 to 65535) instead of the clock\n"
    "  --fps N             frames a second (default 70; 0: as fast as possible)\n"
    "  --scale N           the window's first size, N x 640 by N x 480 (1 to 8, default 1)\n"
    "  --fullscreen        start in full screen (F11 or Alt+Enter switches)\n";
// ... then these, then --lang's, then the last.
constexpr const char* help_after_outputs =
    "  --record-frames N   end the film after N frames (1 to 9999999)\n"
    "  --raw-pictures      films and F12 screenshots of the 640 x 350 page as it is, not\n"
    "                      at the monitor's 4:3 (640 x 480)\n";
constexpr const char* help_end =
    "  --look LOOK         the colours: default (the program's own) or contrast (the grey\n"
    "                      under every text nearly white: each text at least 4.5:1)\n"
    // An option too long for the column has its words on the lines below.
    "  --check-language FILE\n"
    "                      draw every screen in the language of the catalogue FILE\n"
    "                      (LANG.po) into its sheet, LANG.png, and name each text that\n"
    "                      does not fit its room, each letter the font lacks, each word\n"
    "                      missing; status 1 if any\n"
    "  --help              print this and end\n"
    "  --version           print the version and end\n";
// Where the words of an option begin in --help.
constexpr std::size_t help_column = 22;

// Characters of UTF-8 text, as a terminal shows them side by side.
std::size_t shown_width(std::string_view s) {
    // Counts each byte that does not have the form 10xxxxxx, since those continue a UTF-8
    // character already counted: a two-byte letter such as é adds 1, not 2. Combining or
    // double-width characters are not treated specially.
    std::size_t n = 0;
    for (char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// --lang's lines: every language the build has, its code and its name in its own words, the
// program's own marked, then where the language comes from without --lang.
std::string lang_help() {
    // The list is wrapped greedily, one language at a time, in characters rather than bytes. The
    // opening text below is spaced by hand so that its words begin at help_column; a change of
    // that constant must be made there too.
    const std::string indent(help_column, ' ');
    std::string out = "  --lang LANG         the screens' and the files' words in LANG:";
    std::size_t column = shown_width(out);
    for (int i = 0; i < language_count(); ++i) {
        std::string item = std::string(" ") + language_code(i) + " " + language_name(i);
        if (i == program_language()) item += " (the program's own)";
        // The comma belongs to the item, so that the width test counts it and it cannot be pushed
        // past the edge on its own.
        item += i + 1 < language_count() ? "," : "";
        // With column at 70 and an item of 12 characters, 82 exceeds 78: a new indented line
        // begins, the item loses its leading space and becomes 11, and column goes on from 22 to
        // 33.
        if (column + shown_width(item) > 78) {
            out += "\n" + indent;
            item.erase(0, 1);
            column = indent.size();
        }
        out += item;
        column += shown_width(item);
    }
    return out + "\n" + indent + "(without it, a key script's lang word, else the desktop's:\n" +
           indent + "LANGUAGE, LC_ALL, LC_MESSAGES, LANG as gettext reads them; sr\n" + indent +
           "for C, POSIX or none, en for a language this build lacks)\n";
}

// Joins the fixed parts with one entry for each row, in the table's order. An empty table just
// leaves out the output options.
std::string help_text(std::span<const output_row> rows) {
    std::string text = help_start;
    for (const output_row& r : rows) {
        std::string line = std::string("  ") + r.option + " FILE";
        // Pads to the help column, yet keeps at least two spaces after a long option: "
        // --save-keys FILE" has 18 characters and is filled to 22, while one of 24 would get 26.
        line.resize(std::max(help_column, line.size() + 2), ' ');
        for (const char* c = r.help; *c; ++c) {
            line += *c;
            // Every further line of a row's words is indented to the same column, so the table
            // holds bare line breaks only.
            if (*c == '\n') line.append(help_column, ' ');
        }
        text += line + "\n";
    }
    return text + help_after_outputs + lang_help() + help_end;
}
// A row ties an option to the options member it sets, so the parser needs no branch of its own for
// a new number. Both bounds are inclusive.
struct number_option {
    const char* name;
    int low, high;
    int options::*field;
};

// Lower bounds must not be negative, because parse_decimal compares them as unsigned; upper bounds
// must fit an int, because the parsed long is cast to one.
constexpr number_option numbers[] = {
    {"--seed", 0, 65535, &options::seed},
    {"--fps", 0, 1000, &options::frames_per_s},
    {"--scale", 1, 8, &options::scale},
    {"--record-frames", 1, 9999999, &options::record_frames},
};

struct path_option {
    const char* name;
    const char* value; // what the value must be
    std::string options::*field;
};

// Options whose value is one word of a short list.
struct word_option {
    const char* name;
    // Exactly two: the parser compares the value with both and names both in its message.
    const char* words[2];
    std::string options::*field;
};

constexpr word_option words[] = {
    {"--look", {"default", "contrast"}, &options::look},
};

constexpr path_option paths[] = {
    {"--keys", "a file name, or -", &options::keys},
    {"--check-language", "a catalogue file, LANG.po", &options::check_language},
};

// The result carries fresh options, so nothing taken from earlier arguments reaches the caller
// along with an error.
parse_result fail(std::string message) {
    parse_result r;
    r.action = parse_result::bad;
    r.message = std::move(message);
    return r;
}

// A word of the command line in a message: escaped, and cut to a readable length.
std::string quoted(std::string_view s) { return "'" + escaped(s, 40) + "'"; }

} // namespace

std::string options::output_path(std::string_view option) const {
    for (const output& o : outputs)
        if (option == o.row->option) return o.path;
    return {};
}

// Keeps outputs sorted by row address and holds one entry at most for a row. With rows 0 and 4
// named, row 2 goes in between them; naming row 4 again only replaces its path. The addresses are
// comparable only within one table, so every call must pass the same one, n must be below its
// size, and the table must outlive these options, which keep pointers into it.
void options::name_output(std::span<const output_row> rows, std::size_t n, std::string path) {
    auto at = outputs.begin();
    while (at != outputs.end() && at->row < &rows[n])
        ++at;
    if (at != outputs.end() && at->row == &rows[n])
        at->path = std::move(path);
    else
        outputs.insert(at, output{&rows[n], std::move(path)});
}

parse_result parse_options(int argc, const char* const* argv, std::span<const output_row> rows) {
    return parse_options(std::vector<std::string>(argv, argv + argc), rows);
}

// Goes through the arguments once, left to right: flags first, then the options with a value,
// looked up in the tables. The first fault ends the parse. Rules that involve several options wait
// until the loop is over, so the order on the command line does not matter to them.
parse_result parse_options(const std::vector<std::string>& argv, std::span<const output_row> rows) {
    parse_result r;
    const int argc = static_cast<int>(argv.size());
    int others = 0; // options besides --check-language, which runs alone
    for (int n = 1; n < argc; ++n) {
        const std::string_view arg = argv[static_cast<std::size_t>(n)];
        const std::size_t eq = arg.find('=');
        // Without a '=' eq is npos and the name is the whole argument. Only the first '=' splits,
        // so --keys=a=b gives the path a=b.
        const std::string_view name = arg.substr(0, eq);
        const bool has_value = eq != std::string_view::npos && arg.starts_with("--");

        bool* flag = nullptr;
        if (name == "--headless") flag = &r.opts.headless;
        if (name == "--fullscreen") flag = &r.opts.fullscreen;
        if (name == "--raw-pictures") flag = &r.opts.raw_pictures;
        if (name == "--help" || name == "--version" || flag) {
            if (has_value) return fail("option " + quoted(name) + " takes no value");
            if (flag) {
                *flag = true;
                ++others;
                continue;
            }
            // Answers at once: arguments after --help or --version are not looked at, but a fault
            // before them has already been reported.
            parse_result done;
            done.action = parse_result::done;
            done.message = name == "--help" ? help_text(rows)
                                            : std::string("brownian ") + BROWNIAN_VERSION + "\n";
            return done;
        }

        const number_option* number = nullptr;
        for (const number_option& o : numbers)
            if (name == o.name) number = &o;
        const path_option* path = nullptr;
        for (const path_option& o : paths)
            if (name == o.name) path = &o;
        const bool lang = name == "--lang";
        const word_option* word = nullptr;
        for (const word_option& o : words)
            if (name == o.name) word = &o;
        // The table's size stands for "not an output option".
        std::size_t file = rows.size();
        for (std::size_t at = 0; at < rows.size(); ++at)
            if (name == rows[at].option) file = at;
        if (!number && !path && !lang && !word && file == rows.size()) {
            // A lone "-" is a misplaced value rather than an option, hence the other message.
            if (arg.starts_with("-") && arg != "-") return fail("unknown option " + quoted(arg));
            return fail("unexpected argument " + quoted(arg));
        }

        std::string_view value;
        if (has_value) {
            // This form admits a value that begins with "--", as in --keys=--odd. It may also be
            // empty, as in --seed=, which the number, word and path branches refuse.
            value = arg.substr(eq + 1);
        } else {
            // A value of its own word must not look like the next option.
            if (n + 1 == argc || argv[static_cast<std::size_t>(n) + 1].starts_with("--"))
                return fail("option " + quoted(name) + " needs a value");
            // Advancing n here keeps the loop from reading the value as an argument of its own.
            value = argv[static_cast<std::size_t>(++n)];
        }
        if (name != "--check-language") ++others;
        if (number) {
            long v = 0;
            if (parse_decimal(value, number->low, number->high, v)) {
                r.opts.*number->field = static_cast<int>(v);
                // Set even when the value equals the default, so that --fps 70 can be told from no
                // --fps at all.
                if (number->field == &options::frames_per_s) r.opts.fps_named = true;
            } else
                return fail("bad value " + quoted(value) + " for " + number->name + " (" +
                            std::to_string(number->low) + " to " + std::to_string(number->high) +
                            ")");
        } else if (lang) {
            const int language = find_language(value);
            if (language < 0)
                return fail("bad value " + quoted(value) + " for --lang (" + language_codes() +
                            ")");
            // Stores the code from the language table, not the word as typed.
            r.opts.lang = language_code(language);
            r.opts.lang_named = true;
        } else if (word) {
            if (value != word->words[0] && value != word->words[1])
                return fail("bad value " + quoted(value) + " for " + word->name + " (" +
                            word->words[0] + " or " + word->words[1] + ")");
            r.opts.*word->field = std::string(value);
        } else if (path) {
            // A name the system would take only up to its NUL byte is another file.
            if (value.empty() || value.find('\0') != std::string_view::npos)
                return fail("bad value " + quoted(value) + " for " + path->name + " (" +
                            path->value + ")");
            r.opts.*path->field = std::string(value);
        } else {
            // A name the system would take only up to its NUL byte is another file.
            if (value.empty() || value.find('\0') != std::string_view::npos)
                return fail("bad value " + quoted(value) + " for " + rows[file].option +
                            " (a file name, or -)");
            r.opts.name_output(rows, file, std::string(value));
        }
    }
    // Checked after the loop, so --record-frames 10 may come before --record. Zero can only mean
    // the option was not given, since its lowest value is 1.
    if (r.opts.record_frames > 0 && r.opts.output_path("--record").empty())
        return fail("option '--record-frames' bounds a film: it needs --record");
    // A repeated --check-language is not counted in others, so it passes and the last file wins.
    if (!r.opts.check_language.empty() && others > 0)
        return fail("option '--check-language' takes no other option");
    return r;
}

std::string language_codes() {
    std::string out;
    for (int i = 0; i < language_count(); ++i)
        out += std::string(i ? ", " : "") + language_code(i);
    return out;
}

} // namespace host
