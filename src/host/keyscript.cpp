// SPDX-License-Identifier: MIT
#include "host/keyscript.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "exit/exit.h"
#include "files/picture.h"
#include "files/png.h"
#include "host/number.h"
#include "host/options.h"
#include "pc/graphics.h"
#include "pc/keymap.h"
#include "state/texts.h"

namespace host {

namespace {

using pc::keycode;
using pc::native_key;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool is_line_end(char c) { return c == '\n' || c == '\r'; }

// The words of a script one at a time; a quoted text is one word and may hold spaces and #. A
// line ends at LF, CR or CR LF.
class words {
  public:
    explicit words(std::string_view s) : s_(s) {}

    struct word {
        std::string_view text; // without the quotes of a quoted text
        int line = 0;
        bool quoted = false;
    };
    enum result { got, none, fault };

    result next(word& w, script_error& error) {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (is_line_end(c)) {
                end_line();
            } else if (is_space(c)) {
                ++i_;
            } else if (c == '#') {
                while (i_ < s_.size() && !is_line_end(s_[i_]))
                    ++i_;
            } else if (c == '"') {
                std::size_t end = i_ + 1;
                while (end < s_.size() && s_[end] != '"' && !is_line_end(s_[end]))
                    ++end;
                if (end == s_.size() || s_[end] != '"') {
                    error = {line_, std::string(s_.substr(i_, end - i_)), "has no closing quote"};
                    return fault;
                }
                w = {s_.substr(i_ + 1, end - i_ - 1), line_, true};
                i_ = end + 1;
                return got;
            } else {
                const std::size_t start = i_;
                while (i_ < s_.size() && s_[i_] != '#' && !is_space(s_[i_]) && !is_line_end(s_[i_]))
                    ++i_;
                w = {s_.substr(start, i_ - start), line_, false};
                return got;
            }
        }
        return none;
    }

  private:
    void end_line() {
        if (s_[i_] == '\r' && i_ + 1 < s_.size() && s_[i_ + 1] == '\n') ++i_;
        ++i_;
        ++line_;
    }
    std::string_view s_;
    std::size_t i_ = 0;
    int line_ = 1;
};

struct named_key {
    const char* name;
    keycode code;
    bool num_lock;
};

constexpr named_key named_keys[] = {
    {"left", keycode::left, false},
    {"right", keycode::right, false},
    {"up", keycode::up, false},
    {"down", keycode::down, false},
    {"enter", keycode::enter, false},
    {"esc", keycode::esc, false},
    {"backspace", keycode::backspace, false},
    {"tab", keycode::tab, false},
    {"space", keycode::space, false},
    {"kpenter", keycode::kp_enter, true},
    {"kp0", keycode::kp0, true},
    {"kp1", keycode::kp1, true},
    {"kp2", keycode::kp2, true},
    {"kp3", keycode::kp3, true},
    {"kp4", keycode::kp4, true},
    {"kp5", keycode::kp5, true},
    {"kp6", keycode::kp6, true},
    {"kp7", keycode::kp7, true},
    {"kp8", keycode::kp8, true},
    {"kp9", keycode::kp9, true},
    {"kpleft", keycode::kp4, false},
    {"kpright", keycode::kp6, false},
    {"kpup", keycode::kp8, false},
    {"kpdown", keycode::kp2, false},
    {"f1", keycode::f1, false},
    {"f2", keycode::f2, false},
    {"f3", keycode::f3, false},
    {"f4", keycode::f4, false},
    {"f5", keycode::f5, false},
    {"f6", keycode::f6, false},
    {"f7", keycode::f7, false},
    {"f8", keycode::f8, false},
    {"f9", keycode::f9, false},
    {"f10", keycode::f10, false},
};

// The largest script read: a script is typed, and 16 MiB is more than any typist's.
constexpr std::size_t largest_script = 16u << 20;

// The longest wait a script may ask for: over five months of frames at 70 a second.
constexpr long max_wait = 999'999'999;

// Four hexadecimal digits, either case: a key's BIOS word.
bool parse_hex_word(std::string_view s, long& out) {
    if (s.size() != 4) return false;
    long v = 0;
    for (char c : s) {
        int d = 0;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            return false;
        }
        v = v * 16 + d;
    }
    out = v;
    return true;
}

// A step of a script in four bytes: its kind in the top two bits (two more for the last kind,
// one more for a key's, whose word needs 16), the rest its number: a wait's frames, a key's
// word, a pass's seed, or where in the script's text the keys of a quoted text or a file name
// begin. A script of 16 MiB is then at most 32 MiB of steps, and the text itself.
namespace step {
constexpr std::uint32_t wait = 0u << 30;
constexpr std::uint32_t key = 1u << 30;
constexpr std::uint32_t seed = 1u << 30 | 1u << 29;
constexpr std::uint32_t text = 2u << 30;
constexpr std::uint32_t pause = 3u << 30 | 0u << 28;
constexpr std::uint32_t quit = 3u << 30 | 1u << 28;
constexpr std::uint32_t shot = 3u << 30 | 2u << 28;
constexpr std::uint32_t picture = 3u << 30 | 3u << 28;
constexpr std::uint32_t kind(std::uint32_t s) {
    if ((s >> 30) == 3) return s & (15u << 28);
    return (s >> 30) == 1 ? s & (7u << 29) : s & (3u << 30);
}
constexpr std::uint32_t number(std::uint32_t s) {
    if ((s >> 30) == 3) return s & ((1u << 28) - 1);
    return (s >> 30) == 1 ? s & ((1u << 29) - 1) : s & ((1u << 30) - 1);
}
} // namespace step

// A script as it is run: its text and its steps, the run's seed (-1 without one), its pace (-1
// without one), its look (empty without one) and its language (state/texts.h, -1 without one),
// the words before its first step.
struct compiled {
    std::string text;
    std::vector<std::uint32_t> steps;
    int seed = -1;
    std::string look;
    int fps = -1;
    int lang = -1;
};

// The quoted text or file name that begins at `at` in the script's text: a quoted one (after its
// quote) ends at the closing quote, any other word at white space, a line's end or a comment.
std::string_view word_at(std::string_view text, std::size_t at) {
    const bool quoted = at > 0 && text[at - 1] == '"';
    std::size_t end = at;
    while (end < text.size() &&
           (quoted ? text[end] != '"'
                   : !is_space(text[end]) && !is_line_end(text[end]) && text[end] != '#'))
        ++end;
    return text.substr(at, end - at);
}

std::uint16_t key_word(const native_key& k) { return pc::bios_word(k); }

// Parses the whole text into steps; on a fault answers false with the first fault in `error`.
bool compile(std::string_view full, compiled& out, script_error& error) {
    out.steps.clear();
    out.seed = -1;
    out.look.clear();
    out.fps = -1;
    out.lang = -1;
    // Each step takes a word of at least one byte and a separator, or a quoted text.
    out.steps.reserve(full.size() / 2 + 1);
    std::string_view text = full;
    // A byte-order mark that an editor put at the start is no word.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const auto offset = [&](std::string_view w) {
        return static_cast<std::uint32_t>(w.data() - full.data());
    };
    words in(text);
    words::word t;
    for (;;) {
        const words::result r = in.next(t, error);
        if (r == words::fault) return false;
        if (r == words::none) return true;
        if (t.quoted) {
            for (char c : t.text) {
                native_key k;
                if (!pc::key_for_char(c, k)) {
                    error = {t.line, '"' + std::string(t.text) + '"',
                             "holds a character no key types"};
                    return false;
                }
            }
            if (!t.text.empty()) out.steps.push_back(step::text | offset(t.text));
            continue;
        }
        if (t.text == "lang") {
            // The run's language, once, before the first step, as --lang names it.
            if (!out.steps.empty() || out.lang >= 0) {
                error = {t.line, std::string(t.text),
                         "must come once, before the script's first key"};
                return false;
            }
            words::word arg;
            const words::result got_arg = in.next(arg, error);
            if (got_arg == words::fault) return false;
            const int language =
                got_arg == words::got && !arg.quoted ? find_language(arg.text) : -1;
            if (language < 0) {
                if (got_arg == words::none) arg = t;
                error = {arg.line, std::string(arg.text),
                         "is not a language of this program (" + language_codes() + ")"};
                return false;
            }
            out.lang = language;
            continue;
        }
        if (t.text == "look") {
            // The look says how the whole run is shown: it comes once, before the first key.
            words::word arg;
            const words::result got_arg = in.next(arg, error);
            if (got_arg == words::fault) return false;
            if (!out.steps.empty() || !out.look.empty()) {
                error = {t.line, "look", "must come once, before the script's first key"};
                return false;
            }
            if (got_arg == words::none || arg.quoted ||
                (arg.text != "default" && arg.text != "contrast")) {
                if (got_arg == words::none) arg = t;
                error = {arg.line, std::string(arg.text), "is not a look (default or contrast)"};
                return false;
            }
            out.look = std::string(arg.text);
            continue;
        }
        if (t.text == "seed" || t.text == "key" || t.text == "fps") {
            const bool seed = t.text == "seed";
            const bool fps = t.text == "fps";
            // Before the first step, the run's seed and its pace, each once; a seed after a step
            // is the seed of the next pass of the menu to begin. The pace is the whole run's.
            const bool leading = out.steps.empty();
            if ((fps && !leading) ||
                ((seed || fps) && leading && (seed ? out.seed : out.fps) >= 0)) {
                error = {t.line, std::string(t.text),
                         fps ? "must come once, before the script's first key"
                             : "must not come twice before the script's first key"};
                return false;
            }
            words::word arg;
            const words::result got_arg = in.next(arg, error);
            if (got_arg == words::fault) return false;
            long value = 0;
            const bool good = got_arg == words::got && !arg.quoted &&
                              (seed  ? parse_decimal(arg.text, 0, 65535, value)
                               : fps ? parse_decimal(arg.text, 0, 1000, value)
                                     : parse_hex_word(arg.text, value));
            if (!good) {
                if (got_arg == words::none) arg = t;
                error = {arg.line, std::string(arg.text),
                         seed  ? "is not a seed (0 to 65535)"
                         : fps ? "is not a pace (0 to 1000 frames a second)"
                               : "is not a key word (four hexadecimal digits)"};
                return false;
            }
            if (fps)
                out.fps = static_cast<int>(value);
            else if (seed && leading)
                out.seed = static_cast<int>(value);
            else
                out.steps.push_back((seed ? step::seed : step::key) |
                                    static_cast<std::uint32_t>(value));
            continue;
        }
        if (t.text == "wait" || t.text == "shot" || t.text == "picture") {
            const bool wait = t.text == "wait";
            words::word arg;
            const words::result got_arg = in.next(arg, error);
            if (got_arg == words::fault) return false;
            if (got_arg == words::none) {
                error = {t.line, std::string(t.text),
                         wait ? "needs a number" : "needs a file name"};
                return false;
            }
            if (wait) {
                long count = 0;
                if (arg.quoted || !parse_decimal(arg.text, 0, max_wait, count)) {
                    error = {arg.line, std::string(arg.text),
                             "is not a number of looks (0 to 999999999)"};
                    return false;
                }
                out.steps.push_back(step::wait | static_cast<std::uint32_t>(count));
            } else {
                if (arg.text.empty()) {
                    error = {arg.line, "\"\"", "is not a file name"};
                    return false;
                }
                // The system would take the name only up to it: another file.
                if (arg.text.find('\0') != std::string_view::npos) {
                    error = {arg.line, std::string(arg.text),
                             "is not a file name: it holds a NUL byte"};
                    return false;
                }
                out.steps.push_back((t.text == "shot" ? step::shot : step::picture) |
                                    offset(arg.text));
            }
            continue;
        }
        if (t.text == "quit" || t.text == "pause") {
            out.steps.push_back(t.text == "quit" ? step::quit : step::pause);
            continue;
        }
        bool found = false;
        for (const named_key& nk : named_keys) {
            if (t.text == nk.name) {
                native_key k;
                k.code = nk.code;
                k.num_lock = nk.num_lock;
                out.steps.push_back(step::key | key_word(k));
                found = true;
                break;
            }
        }
        if (found) continue;
        native_key k;
        if (t.text.size() == 1 && pc::key_for_char(t.text[0], k)) {
            out.steps.push_back(step::key | key_word(k));
            continue;
        }
        error = {t.line, std::string(t.text), "is not a key script word"};
        return false;
    }
}

// The script the keyboard runs and where it stands.
struct runner {
    compiled script;
    std::size_t next = 0;
    long waiting = 0;                       // frames still to answer with "none now"
    std::size_t typing = std::string::npos; // the next character of a quoted text typed
    int next_seed = -1;                     // a seed word met, for the next pass to begin
};
runner script;

// A shot: the visual page as it is; a picture: at 4:3, as the monitor showed it.
void take_shot(bool raw, const std::string& path) {
    std::vector<pc::rgb> frame(static_cast<std::size_t>(pc::screen_w) * pc::screen_h);
    pc::convert_visual(frame.data());
    std::string error;
    const bool written =
        files::save_picture(frame.data(), raw, [&](const pc::rgb* pixels, int w, int h) {
            return files::write_png(path, pixels, w, h, error);
        });
    if (!written) fatal("%s: %s", raw ? "shot" : "picture", error.c_str());
}

} // namespace

bool parse_script(std::string_view text, std::vector<script_step>& steps, script_error& error,
                  int& seed_out) {
    compiled c;
    steps.clear();
    if (!compile(text, c, error)) return false;
    seed_out = c.seed;
    for (std::uint32_t st : c.steps) {
        script_step s;
        switch (step::kind(st)) {
            case step::wait:
                s.kind = script_step::wait;
                s.count = step::number(st);
                break;
            case step::key:
                s.word = static_cast<std::uint16_t>(step::number(st));
                break;
            case step::seed:
                s.kind = script_step::seed;
                s.count = step::number(st);
                break;
            case step::text:
                for (char ch : word_at(text, step::number(st))) {
                    native_key k;
                    pc::key_for_char(ch, k);
                    s.word = key_word(k);
                    steps.push_back(s);
                }
                continue;
            case step::pause:
                s.kind = script_step::pause;
                break;
            case step::quit:
                s.kind = script_step::end_now;
                break;
            default:
                s.kind = step::kind(st) == step::shot ? script_step::shot : script_step::picture;
                s.path = word_at(text, step::number(st));
                break;
        }
        steps.push_back(std::move(s));
    }
    return true;
}

bool parse_script(std::string_view text, std::vector<script_step>& steps, script_error& error) {
    int seed = -1;
    return parse_script(text, steps, error, seed);
}

std::string shown_word(std::string_view word) { return escaped(word, 40); }

bool load_script(const std::string& path, std::string& error) {
    const bool from_stdin = path == "-";
    const std::string name = from_stdin ? "standard input" : path;
    std::FILE* f = from_stdin ? stdin : std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot read key script " + escaped(name) + ": " + std::strerror(errno);
        return false;
    }
    // A file that says its size is refused by it; any other input is read no further than the
    // largest script and one byte: enough to know it is too large, also without end.
    struct stat st {};
    const bool too_large = ::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) &&
                           static_cast<std::size_t>(st.st_size) > largest_script;
    std::string text;
    bool failed = false;
    int read_errno = 0;
    if (!too_large) {
        // Room for all of it at once: the memory the script takes, and no copy of it.
        text.reserve(largest_script + 1);
        static char chunk[65536];
        std::size_t got = 0;
        while (text.size() <= largest_script &&
               (got = std::fread(chunk, 1, std::min(sizeof chunk, largest_script + 1 - text.size()),
                                 f)) > 0)
            text.append(chunk, got);
        failed = std::ferror(f) != 0;
        read_errno = errno;
    }
    if (!from_stdin) std::fclose(f);
    if (failed) {
        error = "cannot read key script " + escaped(name) + ": " + std::strerror(read_errno);
        return false;
    }
    if (too_large || text.size() > largest_script) {
        error = "key script " + escaped(name) + " is larger than 16 MiB";
        return false;
    }
    return use_script_text(std::move(text), name, error);
}

bool use_script_text(std::string text, const std::string& name, std::string& error) {
    compiled c;
    script_error e;
    if (!compile(text, c, e)) {
        error = escaped(name) + ":" + std::to_string(e.line) + ": '" + shown_word(e.word) + "' " +
                e.what;
        return false;
    }
    c.text = std::move(text);
    script = runner{};
    script.script = std::move(c);
    return true;
}

int script_seed() { return script.script.seed; }

const std::string& script_look() { return script.script.look; }

int script_fps() { return script.script.fps; }

void take_script_pace(options& opts) {
    if (!opts.fps_named && script.script.fps >= 0) opts.frames_per_s = script.script.fps;
}

int script_language() { return script.script.lang; }

int script_pass_seed() {
    int seed = std::exchange(script.next_seed, -1);
    const std::vector<std::uint32_t>& steps = script.script.steps;
    // A seed word where the pass begins, the script standing just before it.
    if (seed < 0 && script.waiting == 0 && script.typing == std::string::npos &&
        script.next < steps.size() && step::kind(steps[script.next]) == step::seed)
        seed = static_cast<int>(step::number(steps[script.next++]));
    return seed;
}

std::string script_word(std::uint16_t word) {
    for (const named_key& nk : named_keys) {
        native_key k;
        k.code = nk.code;
        k.num_lock = nk.num_lock;
        if (pc::bios_word(k) == word) return nk.name;
    }
    // '#' would start a comment and '"' a text.
    for (char c = '!'; c <= '~'; ++c) {
        native_key k;
        if (c != '#' && c != '"' && pc::key_for_char(c, k) && pc::bios_word(k) == word)
            return std::string(1, c);
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "key %04x", word);
    return hex;
}

std::vector<script_output> script_outputs() {
    std::vector<script_output> files;
    for (std::uint32_t st : script.script.steps) {
        const bool raw = step::kind(st) == step::shot;
        if (raw || step::kind(st) == step::picture)
            files.push_back({raw ? "shot" : "picture",
                             std::string(word_at(script.script.text, step::number(st)))});
    }
    return files;
}

long script_frames() {
    long frames = 0;
    for (std::uint32_t st : script.script.steps)
        if (step::kind(st) == step::wait) frames += static_cast<long>(step::number(st));
    return frames;
}

void use_script(const std::vector<script_step>& steps) {
    compiled c;
    for (const script_step& s : steps) {
        switch (s.kind) {
            case script_step::key:
                c.steps.push_back(step::key | s.word);
                break;
            case script_step::wait:
                c.steps.push_back(step::wait |
                                  static_cast<std::uint32_t>(std::min(s.count, max_wait)));
                break;
            case script_step::shot:
            case script_step::picture:
                c.text += '"';
                c.steps.push_back((s.kind == script_step::shot ? step::shot : step::picture) |
                                  static_cast<std::uint32_t>(c.text.size()));
                c.text += s.path;
                c.text += '"';
                break;
            case script_step::pause:
                c.steps.push_back(step::pause);
                break;
            case script_step::seed:
                c.steps.push_back(step::seed | static_cast<std::uint32_t>(s.count & 0xFFFF));
                break;
            case script_step::end_now:
                c.steps.push_back(step::quit);
                break;
        }
    }
    script = runner{};
    script.script = std::move(c);
}

namespace {

// The recording of the keys taken: the script so far, and the characters typed one after
// another since its last line, which become one quoted text or, alone, their key's own word.
struct recording_state {
    std::string text;
    std::string typing;
    bool cut = false;
};
recording_state recording;

// At most this many characters in one quoted text, so that the lines stay readable.
constexpr std::size_t typed_per_line = 64;
// Room kept for the script's first lines (its comment, seed, pace and language) and its last wait:
// the recording stops before the largest script leaves less.
constexpr std::size_t ending_room = 1024;

// The character whose key in a quoted text is `word`; 0 where none is ('"' ends the text).
char typed_char(std::uint16_t word) {
    static const std::vector<std::pair<std::uint16_t, char>> typed = [] {
        std::vector<std::pair<std::uint16_t, char>> t;
        for (char c = ' '; c <= '~'; ++c) {
            native_key k;
            if (c != '"' && pc::key_for_char(c, k)) t.push_back({pc::bios_word(k), c});
        }
        return t;
    }();
    for (const auto& [w, c] : typed)
        if (w == word) return c;
    return 0;
}

// Characters typed one after another as a line of the script: a quoted text, or one alone as
// its key's own word.
std::string typed_line(const std::string& typing) {
    if (typing.size() != 1) return '"' + typing + "\"\n";
    native_key k;
    pc::key_for_char(typing[0], k);
    return script_word(pc::bios_word(k)) + '\n';
}

void end_typing() {
    if (recording.typing.empty()) return;
    recording.text += typed_line(recording.typing);
    recording.typing.clear();
}

} // namespace

std::string wait_words(long frames) {
    std::string words;
    for (; frames > max_wait; frames -= max_wait)
        words += "wait " + std::to_string(max_wait) + " ";
    if (frames > 0) words += "wait " + std::to_string(frames) + " ";
    return words;
}

void recording_start() { recording = recording_state{}; }

void recording_key(long frames, std::uint16_t word, bool pause) {
    if (recording.cut) return;
    const char c = pause ? 0 : typed_char(word);
    if (c && frames == 0 && !recording.typing.empty() && recording.typing.size() < typed_per_line) {
        if (recording.text.size() + recording.typing.size() + 4 + ending_room > largest_script) {
            recording.cut = true;
            return;
        }
        recording.typing += c;
        return;
    }
    const std::string waits = wait_words(frames);
    const std::string alone = pause ? std::string("pause") : script_word(word);
    // The typed characters' line, the waits and this key's word (or its quote) still fit.
    if (recording.text.size() + recording.typing.size() + 4 + waits.size() + alone.size() + 4 +
            ending_room >
        largest_script) {
        recording.cut = true;
        return;
    }
    end_typing();
    recording.text += waits;
    if (c) {
        recording.typing += c;
        return;
    }
    recording.text += alone + '\n';
}

void recording_seed(int seed) {
    const std::string line = "seed " + std::to_string(seed) + "\n";
    if (recording.cut ||
        recording.text.size() + recording.typing.size() + 4 + line.size() + ending_room >
            largest_script) {
        recording.cut = true;
        return;
    }
    end_typing();
    recording.text += line;
}

std::string recording_script(int seed, int fps, const char* lang, long frames, bool contrast) {
    std::string text = "# brownian: the keys of a run; brownian --keys FILE repeats it\nseed " +
                       std::to_string(seed) + "\nfps " + std::to_string(fps) + "\nlang " + lang +
                       "\n" + (contrast ? "look contrast\n" : "") + recording.text;
    if (!recording.typing.empty()) text += typed_line(recording.typing);
    // A recording cut short ends where it was cut: the frames after it are not its.
    if (recording.cut)
        return text + "# the keys after this were not kept: a key script holds 16 MiB at most\n";
    std::string waits = wait_words(frames);
    if (!waits.empty()) {
        waits.back() = '\n';
        text += waits;
    }
    return text;
}

bool recording_cut() { return recording.cut; }

pc::key_answer script_next() {
    if (script.waiting > 0) {
        --script.waiting;
        return {pc::key_answer::none_now, 0};
    }
    const std::string& text = script.script.text;
    if (script.typing != std::string::npos) {
        native_key k;
        pc::key_for_char(text[script.typing++], k);
        if (text[script.typing] == '"') script.typing = std::string::npos;
        return {pc::key_answer::key, key_word(k)};
    }
    const std::vector<std::uint32_t>& steps = script.script.steps;
    while (script.next < steps.size()) {
        const std::uint32_t st = steps[script.next++];
        switch (step::kind(st)) {
            case step::key:
                return {pc::key_answer::key, static_cast<std::uint16_t>(step::number(st))};
            case step::text:
                script.typing = step::number(st);
                return script_next();
            case step::shot:
            case step::picture:
                take_shot(step::kind(st) == step::shot,
                          std::string(word_at(text, step::number(st))));
                break;
            case step::pause:
                return {pc::key_answer::pause, 0};
            case step::seed:
                script.next_seed = static_cast<int>(step::number(st));
                break;
            case step::quit:
                quit(0);
            default:                              // a wait
                if (step::number(st) == 0) break; // a wait of no frames is none
                script.waiting = static_cast<long>(step::number(st)) - 1;
                return {pc::key_answer::none_now, 0};
        }
    }
    return {pc::key_answer::none_will_come, 0};
}

} // namespace host
