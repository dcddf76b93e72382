// SPDX-License-Identifier: MIT
#include "exit/exit.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

std::vector<void (*)()> clean_ups;
bool quitting = false;
bool output_lost = false; // a file could not be written: the program's status is 1

// The length of the UTF-8 character at the start of s, or 0 where its bytes are not one (an
// overlong form, a surrogate or a value past U+10FFFF included).
std::size_t utf8_length(std::string_view s) {
    const auto b = [&](std::size_t n) { return static_cast<unsigned char>(s[n]); };
    const unsigned char c = b(0);
    std::size_t len = 0;
    std::uint32_t value = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        value = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        value = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        value = c & 0x07u;
    } else {
        return 0;
    }
    if (s.size() < len) return 0;
    for (std::size_t n = 1; n < len; ++n) {
        if ((b(n) & 0xC0) != 0x80) return 0;
        value = value << 6 | (b(n) & 0x3Fu);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[len] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return len;
}

// The bytes of `word` as a message shows them (escaped); with `backslashes` false, a backslash
// stays as it is (a line whose words were escaped already).
std::string escape(std::string_view word, std::size_t longest, bool backslashes) {
    std::string out;
    std::size_t n = 0;
    auto hex = [&](unsigned char c) {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\x%02x", c);
        out += esc;
    };
    while (n < word.size() && n < longest) {
        const auto c = static_cast<unsigned char>(word[n]);
        if (c == 0) {
            out += "\\0";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\' && backslashes) {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            hex(c);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            const std::size_t len = utf8_length(word.substr(n));
            // U+0080 to U+009F, the C1 controls, are two bytes C2 80 to C2 9F.
            if (len == 0 ||
                (len == 2 && c == 0xC2 && static_cast<unsigned char>(word[n + 1]) < 0xA0)) {
                hex(c);
            } else {
                if (n + len > longest) break; // not inside a character of several bytes
                out.append(word.substr(n, len));
                n += len;
                continue;
            }
        }
        ++n;
    }
    if (n < word.size()) out += "...";
    return out;
}

std::string shown_text(std::string_view line) {
    return escape(line, std::string_view::npos, false);
}

// Every line the program says ends here: a byte of outside text that a terminal would act on
// (an error of the system's, a display's name) is shown as an escape, as a path is.
void say_line(std::string_view line) {
    std::fprintf(stderr, "brownian: %s\n", shown_text(line).c_str());
}

} // namespace

void lost(const std::string& why) {
    say_line(why);
    output_lost = true;
}

void quit(int status) {
    // A clean-up that quits ends the clean-ups; output lost is still never a success.
    if (quitting) std::exit(status == 0 && output_lost ? 1 : status);
    quitting = true;
    while (!clean_ups.empty()) {
        void (*fn)() = clean_ups.back();
        clean_ups.pop_back();
        fn();
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        lost("writing standard output: " + std::string(std::strerror(errno)));
    // Output that could not be written is never a success.
    if (status == 0 && output_lost) status = 1;
    std::exit(status);
}

void fatal(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    char line[2048];
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    say_line(line);
    quit(1);
}

void on_quit(void (*fn)()) { clean_ups.push_back(fn); }

std::string escaped(std::string_view word, std::size_t longest) {
    return escape(word, longest, true);
}
