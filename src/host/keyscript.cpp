#include "host/keyscript.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "exit/exit.h"
#include "files/aspect.h"
#include "files/png.h"
#include "host/number.h"
#include "pc/graphics.h"
#include "pc/keymap.h"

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

script_step key_step(const native_key& k) {
    script_step s;
    s.kind = script_step::key;
    s.word = pc::bios_word(k);
    return s;
}

// The script the keyboard runs and where it stands.
struct runner {
    std::vector<script_step> steps;
    std::size_t next = 0;
    long waiting = 0; // looks still to answer with "no key"
};
runner script;

// A shot: the visual page as it is; a picture: at 4:3, as the monitor showed it.
void take_shot(const script_step& s) {
    std::vector<pc::rgb> frame(static_cast<std::size_t>(pc::screen_w) * pc::screen_h);
    pc::convert_visual(frame.data());
    std::string error;
    bool written = false;
    if (s.kind == script_step::shot) {
        written = write_png(s.path, frame.data(), pc::screen_w, pc::screen_h, error);
    } else {
        std::vector<pc::rgb> shown(static_cast<std::size_t>(pc::screen_w) * shown_h);
        stretch_rows(frame.data(), shown.data());
        written = write_png(s.path, shown.data(), pc::screen_w, shown_h, error);
    }
    if (!written) fatal("%s: %s", s.kind == script_step::shot ? "shot" : "picture", error.c_str());
}

} // namespace

bool parse_script(std::string_view text, std::vector<script_step>& steps, script_error& error) {
    // A byte-order mark that an editor put at the start is no word.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    words in(text);
    steps.clear();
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
                steps.push_back(key_step(k));
            }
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
            script_step s;
            if (wait) {
                s.kind = script_step::wait;
                if (arg.quoted || !parse_decimal(arg.text, 0, max_wait, s.count)) {
                    error = {arg.line, std::string(arg.text),
                             "is not a number of looks (0 to 999999999)"};
                    return false;
                }
            } else {
                s.kind = t.text == "shot" ? script_step::shot : script_step::picture;
                s.path = arg.text;
                if (s.path.empty()) {
                    error = {arg.line, "\"\"", "is not a file name"};
                    return false;
                }
            }
            steps.push_back(std::move(s));
            continue;
        }
        if (t.text == "quit" || t.text == "pause") {
            script_step s;
            s.kind = t.text == "quit" ? script_step::end_now : script_step::pause;
            steps.push_back(s);
            continue;
        }
        bool found = false;
        for (const named_key& nk : named_keys) {
            if (t.text == nk.name) {
                native_key k;
                k.code = nk.code;
                k.num_lock = nk.num_lock;
                steps.push_back(key_step(k));
                found = true;
                break;
            }
        }
        if (found) continue;
        native_key k;
        if (t.text.size() == 1 && pc::key_for_char(t.text[0], k)) {
            steps.push_back(key_step(k));
            continue;
        }
        error = {t.line, std::string(t.text), "is not a key script word"};
        return false;
    }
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
    std::vector<script_step> steps;
    script_error e;
    if (!parse_script(text, steps, e)) {
        error = escaped(name) + ":" + std::to_string(e.line) + ": '" + shown_word(e.word) + "' " +
                e.what;
        return false;
    }
    use_script(std::move(steps));
    return true;
}

std::vector<script_output> script_outputs() {
    std::vector<script_output> files;
    for (const script_step& s : script.steps) {
        if (s.kind == script_step::shot) files.push_back({"shot", s.path});
        if (s.kind == script_step::picture) files.push_back({"picture", s.path});
    }
    return files;
}

long script_frames() {
    long frames = 0;
    for (const script_step& s : script.steps)
        if (s.kind == script_step::wait) frames += s.count;
    return frames;
}

void use_script(std::vector<script_step> steps) {
    script.steps = std::move(steps);
    script.next = 0;
    script.waiting = 0;
}

pc::key_answer script_next(pc::look_kind kind) {
    const bool reading = kind == pc::look_kind::read;
    if (script.waiting > 0) {
        if (!reading) {
            --script.waiting;
            return {pc::key_answer::none_now, 0};
        }
        script.waiting = 0;
    }
    while (script.next < script.steps.size()) {
        const script_step& s = script.steps[script.next++];
        switch (s.kind) {
            case script_step::key:
                return {pc::key_answer::key, s.word};
            case script_step::shot:
            case script_step::picture:
                take_shot(s);
                break;
            case script_step::pause:
                return {pc::key_answer::pause, 0};
            case script_step::end_now:
                quit(0);
            case script_step::wait:
                // A read that waits ends a wait at once, and a wait of no looks is none.
                if (reading || s.count == 0) break;
                script.waiting = s.count - 1;
                return {pc::key_answer::none_now, 0};
        }
    }
    return {pc::key_answer::none_will_come, 0};
}

} // namespace host
