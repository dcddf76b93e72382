// SPDX-License-Identifier: MIT
#include "host/catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <utility>

#include "pc/utf8.h"

namespace host {

namespace {

// The place in the text that the parsing functions share. They take it by reference, so when
// strings() returns true the reader already stands on the first line that does not continue the
// string. The text is a view and name and error are references, so what they refer to must outlive
// the reader.
struct reader {
    std::string_view text;
    const std::string& name;
    std::string& error;
    std::size_t at = 0;
    int line = 1;

    // Returns false so that a caller can report and leave in one statement, as return r.fail(...).
    // The line is a parameter because some faults are noticed only after the reader has moved past
    // them.
    bool fail(int at_line, const std::string& what) {
        error = name + ":" + std::to_string(at_line) + ": " + what;
        return false;
    }

    bool at_end() const { return at >= text.size(); }
    std::string_view rest_of_line() const {
        const std::size_t end = text.find('\n', at);
        return text.substr(at, (end == std::string_view::npos ? text.size() : end) - at);
    }
    // A last line without a newline puts the place at the end of the text, which ends the loops.
    // The line number still grows, so at the end it can be one more than the number of lines.
    void next_line() {
        const std::size_t end = text.find('\n', at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        ++line;
    }
};

// The first byte that does not begin a well-formed UTF-8 character fails the reading.
bool check_utf8(reader& r) {
    // Counted here and not in the reader, whose place must still be at the start of the text when
    // the parsing begins.
    int line = 1;
    const std::string copy(r.text); // next_code_point reads up to a terminating '\0'
    for (const char* s = copy.c_str(); s < copy.c_str() + copy.size();) {
        const char* before = s;
        if (*s == '\n') ++line;
        if (*s == '\0') return r.fail(line, "a NUL byte: a catalogue is text");
        // A byte that begins no character is read alone; U+FFFD itself takes three.
        if (pc::next_code_point(s) == pc::not_utf8 && s == before + 1) {
            // Unsigned, so that the shift gives an index from 0 to 15: the byte E9 has the halves
            // 14 and 9 and is shown as 0xE9.
            const auto b = static_cast<unsigned char>(*before);
            const char byte[] = {'0', 'x', "0123456789ABCDEF"[b >> 4], "0123456789ABCDEF"[b & 15],
                                 '\0'};
            return r.fail(line, std::string("not UTF-8: the byte ") + byte +
                                    " begins no character (save the file as UTF-8)");
        }
    }
    return true;
}

// One quoted string of the format at `s` (which starts at its opening quote), escapes read.
bool quoted(reader& r, std::string_view s, std::string& out) {
    if (s.empty() || s[0] != '"') return r.fail(r.line, "a string must be in double quotes");
    std::size_t i = 1;
    // Characters are appended to out, which is not cleared, so that continuation lines join into
    // one string. An escaped quote is consumed inside the loop and does not end it: "a\"b" gives
    // a"b.
    for (; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A backslash as the line's last character leaves i at the size, which the check after the
        // loop reports as a missing closing quote.
        if (++i == s.size()) break;
        switch (s[i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'v':
                out += '\v';
                break;
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            default:
                return r.fail(r.line, std::string("the escape \\") + s[i] +
                                          " is not one of \\n \\t \\\" \\\\");
        }
    }
    if (i >= s.size()) return r.fail(r.line, "a string without its closing quote");
    // Lines are split at \n alone, so a file with CRLF endings leaves a \r here, which is let
    // through with the blanks.
    for (char c : s.substr(i + 1))
        if (c != ' ' && c != '\t' && c != '\r')
            return r.fail(r.line, "text after a string's closing quote");
    return true;
}

// A keyword's string and the lines of strings that continue it.
bool strings(reader& r, std::string_view first, std::string& out) {
    std::size_t start = first.find_first_not_of(" \t");
    if (start == std::string_view::npos) return r.fail(r.line, "a keyword without its string");
    if (!quoted(r, first.substr(start), out)) return false;
    r.next_line();
    // Continuation lines may be indented. The first line that does not start with a quote is left
    // unread for the caller, who decides whether it is a keyword, a comment or the entry's end.
    while (!r.at_end()) {
        std::string_view l = r.rest_of_line();
        const std::size_t s = l.find_first_not_of(" \t");
        if (s == std::string_view::npos || l[s] != '"') break;
        if (!quoted(r, l.substr(s), out)) return false;
        r.next_line();
    }
    return true;
}

// The value of the first header line that starts with the field's name and a colon, without the
// blanks around it; empty when there is no such line. The case of the name must match.
std::string header_field(const std::string& header, std::string_view field) {
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = header.find('\n', start);
        if (end == std::string::npos) end = header.size();
        const std::string_view line = std::string_view(header).substr(start, end - start);
        // The colon must follow the name at once, so that Language finds "Language: de" and passes
        // over "Language-Team: ...".
        if (line.size() > field.size() && line.substr(0, field.size()) == field &&
            line[field.size()] == ':') {
            std::string_view v = line.substr(field.size() + 1);
            while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
                v.remove_prefix(1);
            while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r'))
                v.remove_suffix(1);
            return std::string(v);
        }
        start = end + 1;
    }
    return {};
}

// A lone \r counts as blank, so an empty line in a CRLF file still separates entries.
bool blank(std::string_view s) { return s.find_first_not_of(" \t\r") == std::string_view::npos; }

} // namespace

// Reads the whole text entry by entry and stops at the first fault, with its name and line in
// error. out is emptied first, but after a failure it may hold the entries read so far, so it is
// to be used only when the result is true.
bool read_catalogue(std::string_view text, const std::string& name, catalogue_file& out,
                    std::string& error) {
    reader r{text, name, error};
    out = catalogue_file{};
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return r.fail(1, "empty: a catalogue begins with its header entry (msgid \"\")");
    // Done before any parsing, so that the strings stored below hold neither NUL bytes nor broken
    // characters; no escape that quoted() accepts can add one.
    if (!check_utf8(r)) return false;

    bool have_header = false;
    int header_line = 0;
    std::set<std::pair<std::string, std::string>> seen;
    bool fuzzy = false; // a "#," line of the entry to come says so
    while (!r.at_end()) {
        const std::string_view l = r.rest_of_line();
        if (blank(l)) {
            // A fuzzy mark counts only for an entry that follows it without a blank line between.
            fuzzy = false;
            r.next_line();
            continue;
        }
        if (l[0] == '#') {
            if (l.size() > 1 && l[1] == ',' && l.find("fuzzy") != std::string_view::npos)
                fuzzy = true;
            r.next_line();
            continue;
        }
        catalogue_entry e;
        // Takes the mark and clears it in one step: entries may follow each other without a blank
        // line, and the next one must not inherit it.
        e.fuzzy = std::exchange(fuzzy, false);
        e.line = r.line;
        bool have_context = false, have_id = false, have_text = false;
        while (!r.at_end()) {
            const std::string_view k = r.rest_of_line();
            // A comment ends the entry just as a blank line does, so one between msgid and msgstr
            // makes the entry fail for want of its msgstr.
            if (blank(k) || k[0] == '#') break;
            // The word must end at a blank, a quote or the line's end. That keeps msgid from
            // matching msgid_plural, and lets msgid"text" pass without a space.
            auto keyword = [&](std::string_view word) {
                return k.substr(0, word.size()) == word &&
                       (k.size() == word.size() || k[word.size()] == ' ' ||
                        k[word.size()] == '\t' || k[word.size()] == '"');
            };
            if (keyword("msgctxt")) {
                if (have_context || have_id)
                    return r.fail(r.line, "msgctxt must come first in an entry, once");
                have_context = true;
                if (!strings(r, k.substr(7), e.context)) return false;
            } else if (keyword("msgid_plural") || k.substr(0, 7) == "msgstr[") {
                return r.fail(r.line, "plural forms: the program's words have none");
            } else if (keyword("msgid")) {
                if (have_id) return r.fail(r.line, "a second msgid in one entry");
                have_id = true;
                if (!have_context) e.line = r.line;
                if (!strings(r, k.substr(5), e.id)) return false;
            } else if (keyword("msgstr")) {
                if (!have_id) return r.fail(r.line, "msgstr without its msgid");
                if (have_text) return r.fail(r.line, "a second msgstr in one entry");
                have_text = true;
                if (!strings(r, k.substr(6), e.text)) return false;
            } else {
                std::string word(k.substr(0, k.find_first_of(" \t")));
                if (word.size() > 30) word = word.substr(0, 30) + "...";
                return r.fail(r.line, "'" + word +
                                          "' is no keyword of a catalogue "
                                          "(msgctxt, msgid, msgstr)");
            }
            // The msgstr completes the entry, so a keyword right below it begins the next one.
            if (have_text) break;
        }
        if (!have_id) return r.fail(r.line, "an entry without msgid");
        // Reported at the entry's first line, since the reader already stands beyond the entry.
        if (!have_text) return r.fail(e.line, "an entry without msgstr");
        // Context and id together are the key: the same id may occur again under another context.
        // The test comes before the header's branch, so a second header is refused too, and before
        // e is moved from.
        if (!seen.emplace(e.context, e.id).second)
            return r.fail(e.line, "a second entry for " +
                                      (e.context.empty() ? "\"" + e.id + "\"" : e.context));
        // The header is kept apart and never joins the entries. An empty id with a context is an
        // ordinary entry.
        if (e.id.empty() && e.context.empty()) {
            have_header = true;
            header_line = e.line;
            out.header = e.text;
            continue;
        }
        out.entries.push_back(std::move(e));
    }
    if (!have_header)
        return r.fail(1, "no header entry (msgid \"\"): copy the template's, with its charset");
    const std::string type = header_field(out.header, "Content-Type");
    const std::size_t charset = type.find("charset=");
    // Everything after charset= up to the line's end is compared, ignoring case: "text/plain;
    // charset=utf-8" passes, while a further parameter behind it would not.
    const std::string set = charset == std::string::npos ? "" : type.substr(charset + 8);
    std::string upper;
    for (char c : set)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper != "UTF-8")
        return r.fail(header_line, "the header's charset is '" + set +
                                       "', not UTF-8 (Content-Type: text/plain; charset=UTF-8)");
    out.language = header_field(out.header, "Language");
    return true;
}

// The % conversions in the order of the text, then the {names} sorted, repeats kept: "{b} of {a}:
// %d%%" gives %d, {a}, {b}. Two texts that differ only in where their names stand thus give equal
// lists, while conversions in another order do not.
std::vector<std::string> placeholders(std::string_view text) {
    std::vector<std::string> found;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const std::size_t end = text.find('}', i);
            if (end == std::string_view::npos) break;
            names.emplace_back(text.substr(i, end - i + 1));
            // Jumps to the closing brace, so a % inside a name is not taken for a conversion.
            i = end;
            continue;
        }
        if (text[i] != '%') continue;
        // %% prints a percent sign and takes no argument, so both characters are skipped.
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
            continue;
        }
        // Flags, width, precision, length, then the conversion's letter.
        std::size_t j = i + 1;
        while (j < text.size() &&
               std::string_view("-+ #0123456789.*'hlLqjzt").find(text[j]) != std::string_view::npos)
            ++j;
        // With "%-5.2f" the loop stops at the f, which is included. A text that ends before the
        // letter gives what there is, as "%5".
        found.emplace_back(text.substr(i, j < text.size() ? j - i + 1 : j - i));
        i = j;
    }
    std::sort(names.begin(), names.end());
    found.insert(found.end(), names.begin(), names.end());
    return found;
}

} // namespace host
