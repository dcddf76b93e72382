#include "host/keyscript.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "host/number.h"
#include "host/png.h"
#include "host/runtime.h"
#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "pc/keymap.h"

namespace host {

namespace {

using pc::keycode;
using pc::native_key;

struct token {
    std::string text; // without the quotes of a quoted text
    int line = 0;
    bool quoted = false;
};

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n';
}

// Splits the script into words; a quoted text is one word and may hold spaces and #.
bool tokenize(std::string_view s, std::vector<token>& out, script_error& error) {
    int line = 1;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (is_space(c)) {
            ++i;
        } else if (c == '#') {
            while (i < s.size() && s[i] != '\n')
                ++i;
        } else if (c == '"') {
            const std::size_t end = s.find_first_of("\"\n", i + 1);
            if (end == std::string_view::npos || s[end] != '"') {
                const std::size_t stop = end == std::string_view::npos ? s.size() : end;
                error = {line, std::string(s.substr(i, stop - i)), "has no closing quote"};
                return false;
            }
            out.push_back({std::string(s.substr(i + 1, end - i - 1)), line, true});
            i = end + 1;
        } else {
            const std::size_t start = i;
            while (i < s.size() && s[i] != '#' && !is_space(s[i]))
                ++i;
            out.push_back({std::string(s.substr(start, i - start)), line, false});
        }
    }
    return true;
}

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

void take_shot(const std::string& path) {
    std::vector<pc::rgb> frame(static_cast<std::size_t>(pc::screen_w) * pc::screen_h);
    pc::convert_visual(frame.data());
    std::string error;
    if (!write_png(path.c_str(), frame.data(), pc::screen_w, pc::screen_h, error))
        fatal("shot %s: %s", path.c_str(), error.c_str());
}

} // namespace

bool parse_script(std::string_view text, std::vector<script_step>& steps, script_error& error) {
    std::vector<token> words;
    if (!tokenize(text, words, error)) return false;
    steps.clear();
    for (std::size_t n = 0; n < words.size(); ++n) {
        const token& t = words[n];
        if (t.quoted) {
            for (char c : t.text) {
                native_key k;
                if (!pc::key_for_char(c, k)) {
                    error = {t.line, '"' + t.text + '"', "holds a character no key types"};
                    return false;
                }
                steps.push_back(key_step(k));
            }
            continue;
        }
        if (t.text == "wait" || t.text == "shot") {
            const bool wait = t.text == "wait";
            if (n + 1 == words.size()) {
                error = {t.line, t.text, wait ? "needs a number" : "needs a file name"};
                return false;
            }
            const token& arg = words[++n];
            script_step s;
            if (wait) {
                s.kind = script_step::wait;
                if (arg.quoted || !parse_decimal(arg.text, 0, max_wait, s.count)) {
                    error = {arg.line, arg.text, "is not a number of looks (0 to 999999999)"};
                    return false;
                }
            } else {
                s.kind = script_step::shot;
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
            s.kind = t.text == "quit" ? script_step::quit : script_step::pause;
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
        error = {t.line, t.text, "is not a key script word"};
        return false;
    }
    return true;
}

bool load_script(const std::string& path, std::string& error) {
    const bool from_stdin = path == "-";
    std::FILE* f = from_stdin ? stdin : std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot read key script " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buf[4096];
    std::size_t got = 0;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, got);
    const bool failed = std::ferror(f) != 0;
    const int read_errno = errno;
    if (!from_stdin) std::fclose(f);
    if (failed) {
        error = "cannot read key script " + path + ": " + std::strerror(read_errno);
        return false;
    }
    std::vector<script_step> steps;
    script_error e;
    if (!parse_script(text, steps, e)) {
        error = path + ":" + std::to_string(e.line) + ": '" + e.word + "' " + e.what;
        return false;
    }
    use_script(std::move(steps));
    return true;
}

void use_script(std::vector<script_step> steps) {
    script.steps = std::move(steps);
    script.next = 0;
    script.waiting = 0;
}

script_answer script_next(bool blocking) {
    if (script.waiting > 0) {
        if (!blocking) {
            --script.waiting;
            return script_answer::no_key;
        }
        script.waiting = 0;
    }
    while (script.next < script.steps.size()) {
        const script_step& s = script.steps[script.next++];
        switch (s.kind) {
            case script_step::key:
                pc::push_key(s.word);
                return script_answer::key;
            case script_step::shot:
                take_shot(s.path);
                break;
            case script_step::pause:
                pc::press_pause();
                return script_answer::no_key;
            case script_step::quit:
                quit(0);
            case script_step::wait:
                // A blocking read ends a wait at once, and a wait of no looks is none.
                if (blocking || s.count == 0) break;
                script.waiting = s.count - 1;
                return script_answer::no_key;
        }
    }
    return script_answer::ended;
}

} // namespace host
