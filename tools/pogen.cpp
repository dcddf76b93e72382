// SPDX-License-Identifier: MIT
// pogen: turns the catalogues of po/ into what the build needs of them, at build time.
//
//   pogen table OUT.cpp LANGUAGES.txt CATALOGUE.po...
//   pogen desktop TEMPLATE.desktop OUT.desktop TEMPLATE.pot CATALOGUE.po...
//   pogen metainfo TEMPLATE.xml OUT.xml TEMPLATE.pot CATALOGUE.po...
//
// table: the words' table of the program (src/state/private/catalogues.h): each catalogue's
// translations by place, under its language's code, the file's name without ".po" ("de",
// "sr-Cyrl"); an entry marked fuzzy or left empty is none. LANGUAGES.txt gets a line
// "CODE NAME" for English and each catalogue, by code, NAME the language's own (its
// "language.name"): the completion and the manual page list them.
// desktop, metainfo: the desktop entry's Name, GenericName and Comment, the software centres'
// name and summary, each followed by its translations (Name[de]=..., xml:lang="de"), under the
// locale the catalogue's header names in its Language field; a translation that is the English
// is left out. The template's English must be the template catalogue's (brownian.pot).
//
// A catalogue that cannot be read stops the build with the reader's line (host/catalogue.h).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "host/catalogue.h"

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "pogen: %s\n", what.c_str());
    std::exit(1);
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0)
        fail("cannot write " + path);
}

struct po {
    std::string code; // the file's name without its folder and ".po"
    host::catalogue_file file;
};

po read_po(const std::string& path) {
    po p;
    const std::size_t slash = path.find_last_of('/');
    p.code = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (p.code.size() > 3 && p.code.substr(p.code.size() - 3) == ".po")
        p.code.resize(p.code.size() - 3);
    else if (p.code.size() > 4 && p.code.substr(p.code.size() - 4) == ".pot")
        p.code.resize(p.code.size() - 4);
    std::string error;
    if (!host::read_catalogue(read_text(path), path, p.file, error)) fail(error);
    return p;
}

// The translation of a place, "" for none (fuzzy, empty or absent).
std::string translated(const po& p, const std::string& place) {
    for (const host::catalogue_entry& e : p.file.entries)
        if (e.context == place && !e.fuzzy) return e.text;
    return {};
}

// The place's English in the template.
std::string english(const po& pot, const std::string& place) {
    for (const host::catalogue_entry& e : pot.file.entries)
        if (e.context == place) return e.id;
    fail("the template has no " + place);
}

// A C string literal of UTF-8 text: bytes beyond ASCII and the control characters in octal.
std::string literal(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\%03o", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

int table(int argc, char** argv) {
    if (argc < 4) fail("usage: pogen table OUT.cpp LANGUAGES.txt CATALOGUE.po...");
    std::vector<po> pos;
    for (int i = 4; i < argc; ++i)
        pos.push_back(read_po(argv[i]));
    std::sort(pos.begin(), pos.end(), [](const po& a, const po& b) { return a.code < b.code; });

    std::string out =
        "// Made by tools/pogen from the catalogues of po/; rebuilt with the program.\n"
        "#include \"private/catalogues.h\"\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < pos.size(); ++i) {
        std::map<std::string, std::string> by_place;
        for (const host::catalogue_entry& e : pos[i].file.entries)
            if (!e.fuzzy && !e.text.empty()) by_place[e.context] = e.text;
        out +=
            "// " + pos[i].code + "\nconst translation catalogue_" + std::to_string(i) + "[] = {\n";
        for (const auto& [place, text] : by_place)
            out += "    {" + literal(place) + ", " + literal(text) + "},\n";
        if (by_place.empty()) out += "    {\"\", \"\"},\n";
        out += "};\n\n";
    }
    out += "} // namespace\n\nconst catalogue catalogues[] = {\n";
    for (std::size_t i = 0; i < pos.size(); ++i)
        out += "    {" + literal(pos[i].code) + ", catalogue_" + std::to_string(i) +
               ", static_cast<int>(std::size(catalogue_" + std::to_string(i) + "))},\n";
    if (pos.empty()) out += "    {\"\", nullptr, 0},\n";
    out += "};\nconst int catalogue_count = " + std::to_string(pos.size()) + ";\n";
    write_text(argv[2], out);

    // English and the catalogues, by code.
    std::map<std::string, std::string> names;
    for (const po& p : pos) {
        const std::string name = translated(p, "language.name");
        names[p.code] = name.empty() ? p.code : name;
        if (!names.count("en"))
            for (const host::catalogue_entry& e : p.file.entries)
                if (e.context == "language.name") names["en"] = e.id;
    }
    if (!names.count("en")) names["en"] = "English";
    std::string list;
    for (const auto& [code, name] : names)
        list += code + " " + name + "\n";
    write_text(argv[3], list);
    return 0;
}

std::string xml_escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// desktop and metainfo: each line that holds one of the words, then its translations.
struct merged_word {
    const char* place;
    const char* before; // the line's text before the English
    const char* after;  // and after it
};
constexpr merged_word desktop_words[] = {
    {"desktop.name", "Name=", ""},
    {"desktop.generic_name", "GenericName=", ""},
    {"desktop.comment", "Comment=", ""},
};
constexpr merged_word metainfo_words[] = {
    {"desktop.name", "<name>", "</name>"},
    {"metainfo.summary", "<summary>", "</summary>"},
};

int merge(int argc, char** argv, bool desktop) {
    if (argc < 6)
        fail(std::string("usage: pogen ") + argv[1] + " TEMPLATE OUT TEMPLATE.pot CATALOGUE.po...");
    const std::string text = read_text(argv[2]);
    const po pot = read_po(argv[4]);
    std::vector<po> pos;
    for (int i = 5; i < argc; ++i) {
        pos.push_back(read_po(argv[i]));
        if (pos.back().file.language.empty())
            fail(std::string(argv[i]) + ": its header names no Language (de, sr@latin, ...)");
    }
    std::sort(pos.begin(), pos.end(),
              [](const po& a, const po& b) { return a.file.language < b.file.language; });

    std::string out;
    int found = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        out += line + "\n";
        const std::size_t indent = line.find_first_not_of(" \t");
        if (indent == std::string::npos) continue;
        const std::string body = line.substr(indent);
        for (const merged_word& w :
             desktop
                 ? std::vector<merged_word>(std::begin(desktop_words), std::end(desktop_words))
                 : std::vector<merged_word>(std::begin(metainfo_words), std::end(metainfo_words))) {
            const std::string en = english(pot, w.place);
            const std::string shown = desktop ? en : xml_escaped(en);
            if (body != w.before + shown + w.after) {
                if (body.rfind(w.before, 0) == 0)
                    fail(std::string(argv[2]) + ": '" + body + "' is not the template's " +
                         w.place + ", '" + en + "'");
                continue;
            }
            ++found;
            for (const po& p : pos) {
                const std::string t = translated(p, w.place);
                if (t.empty() || t == en) continue;
                const std::string& locale = p.file.language;
                if (desktop) {
                    out += line.substr(0, indent) + w.before;
                    out.insert(out.size() - 1, "[" + locale + "]");
                    out += t + "\n";
                } else {
                    std::string open = w.before;
                    open.insert(open.size() - 1, " xml:lang=\"" + xml_escaped(locale) + "\"");
                    out += line.substr(0, indent) + open + xml_escaped(t) + w.after + "\n";
                }
            }
        }
    }
    if (text.empty() || text.back() != '\n') out.pop_back();
    const int wanted = desktop ? static_cast<int>(std::size(desktop_words))
                               : static_cast<int>(std::size(metainfo_words));
    if (found != wanted) fail(std::string(argv[2]) + ": not every word to translate is in it");
    write_text(argv[3], out);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "table") return table(argc, argv);
    if (mode == "desktop") return merge(argc, argv, true);
    if (mode == "metainfo") return merge(argc, argv, false);
    std::fprintf(stderr, "usage: pogen table|desktop|metainfo ...\n");
    return 2;
}
