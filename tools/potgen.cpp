// SPDX-License-Identifier: MIT
// potgen: writes the template of the catalogues, po/brownian.pot, from the program's words
// (src/state/texts.cpp): each word under its place, with what and where it is for the translator
// and, for a text of the screens, its font and the room it has, measured with the program's own
// font. The build's test po_template holds the template in the sources to it.
//
//   potgen OUT.pot
#include <algorithm>
#include <cstdio>
#include <string>

#include "host/catalogue.h"
#include "pc/graphics.h"
#include "state/texts.h"

namespace {

// A string of the catalogue format, broken after its newlines as gettext's tools write them.
std::string po_string(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // A quote or a backslash would end or change the quoted string, so each gets a backslash
        // before it: a"b is written as a\"b.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            // Other bytes pass unchanged, so UTF-8 letters stay whole, as the charset in the
            // header promises.
            out += c;
        }
    }
    return out + "\"";
}

// The columns a text takes from where it is drawn to its last ink, and its leading spaces.
struct measure {
    // One more than the last column with ink, as drawing starts at column 0: ink ending at x = 41
    // gives 42, and a text without ink leaves 0.
    int width = 0;
    int spaces = 0;
};
measure measured(const char* text) {
    measure m;
    // The closing null is no space, so the count also ends on an empty text or one of spaces
    // alone.
    while (text[m.spaces] == ' ')
        ++m.spaces;
    int driver = pc::VGA, mode = pc::VGAMED;
    pc::initgraph(&driver, &mode, ".");
    pc::settextstyle(pc::SMALL_FONT, pc::HORIZ_DIR, 4);
    pc::setcolor(15);
    pc::outtextxy(0, 100, text);
    // The whole page is scanned and any nonzero pixel counts, so it must hold nothing but this
    // text; the text's height does not matter.
    for (int y = 0; y < pc::screen_h; ++y)
        for (int x = 0; x < pc::screen_w; ++x)
            if (pc::page_pixels(0)[y * pc::screen_w + x]) m.width = std::max(m.width, x + 1);
    return m;
}

// A paragraph as the catalogue's comments for translators, "#. " lines of at most 79 columns.
std::string comment_lines(const std::string& paragraph) {
    std::string out, line;
    std::size_t start = 0;
    while (start < paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) end = paragraph.size();
        const std::string word = paragraph.substr(start, end - start);
        start = end + 1;
        // The 3 is for "#. " and the 1 for the space between words: a line of 70 takes a word of 5
        // (79) but not one of 6. Sizes are in bytes. A word too long for any line is kept whole on
        // its own.
        if (!line.empty() && 3 + line.size() + 1 + word.size() > 79) {
            out += "#. " + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) out += "#. " + line + "\n";
    return out;
}

std::string comments(const word_info& w) {
    std::string about = w.about;
    const std::string english = w.english;
    if (english.find('{') != std::string::npos)
        about += " Each {...} is filled in by the page: keep it, wherever the sentence needs it.";
    if (english.find('[') != std::string::npos || english.find('`') != std::string::npos)
        about += " The page shows [...] as a key or a word typed as it is and `...` as a name of a"
                 " file or a package: keep the marks and what they hold.";
    // Without a room there is nothing to measure, so this returns before any drawing.
    if (!w.room) return comment_lines(about + " Not drawn on the screens: any letter may be used.");
    const screen_room& r = *w.room;
    const measure en = measured(w.english);
    // This must follow measured(), which leaves the small font selected: the space's width is
    // asked for in that font.
    const int space = pc::textwidth(" ");
    if (r.centred) {
        // Both edges belong to the room, hence the 1: left 10 and right 109 give 100 pixels.
        about += " Drawn in the small stroked font, centred by the program in a room of " +
                 std::to_string(r.right - r.left + 1) + " pixels; the English takes " +
                 std::to_string(en.width) + ".";
    } else {
        // Counted from x, where drawing starts, not from the room's left edge.
        const int room = r.right - r.x + 1;
        about += " Drawn in the small stroked font from x = " + std::to_string(r.x) +
                 ": its room is " + std::to_string(room) + " pixels wide" +
                 (en.spaces ? ", its leading spaces included" : "") + "; the English takes " +
                 std::to_string(en.width) + ".";
        // The distance is from x to the room's middle: left 0, right 639 and x 100 give 320 - 100
        // = 220. This advice is given even if the English has no leading spaces; the other needs
        // at least one.
        if (r.spaces_centre)
            about += " Its leading spaces (a space is " + std::to_string(space) +
                     " pixels; the English has " + std::to_string(en.spaces) +
                     ") stand it near the middle of its room, " +
                     std::to_string((r.left + r.right + 1) / 2 - r.x) +
                     " pixels from x: give the translation as many as stand it there.";
        else if (en.spaces)
            about += " Its " + std::to_string(en.spaces) +
                     (en.spaces == 1 ? " leading space moves" : " leading spaces move") +
                     " it right by " + std::to_string(space * en.spaces) + " pixels.";
    }
    return comment_lines(about);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: potgen OUT.pot\n");
        return 2;
    }
    // The entry with the empty msgid is the catalogue's header. Its Language is left blank for the
    // translator, and pogen's desktop and metainfo modes stop at a catalogue that names none.
    std::string out =
        "# SPDX-License-Identifier: MIT\n"
        "# The words of brownian, in English: the template of its catalogues, one a language.\n"
        "# Made from the program's words by tools/potgen (cmake --build BUILD --target pot);\n"
        "# a translation starts as a copy of it, po/LANG.po (README: \"Translate it into your\n"
        "# language\"). The texts of the screens are drawn in the program's small stroked font,\n"
        "# which has the Latin letters with their diacritics, Cyrillic and Greek, each in a\n"
        "# room of its own: brownian --check-language LANG.po draws every screen in the\n"
        "# catalogue's language and names each text that does not fit.\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Project-Id-Version: brownian " BROWNIAN_VERSION "\\n\"\n"
        "\"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n\"\n"
        "\"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n\"\n"
        "\"Language-Team: LANGUAGE <LL@li.org>\\n\"\n"
        "\"Language: \\n\"\n"
        "\"MIME-Version: 1.0\\n\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    for (int i = 0; i < word_table_size; ++i) {
        const word_info& w = word_table[i];
        out += "\n" + comments(w);
        // One % anywhere in the English is enough for this flag, which stands between the comments
        // and the msgctxt.
        if (std::string(w.english).find('%') != std::string::npos) out += "#, c-format\n";
        // The place becomes the context, the key by which pogen finds a translation.
        out += "msgctxt " + po_string(w.place) + "\n";
        out += "msgid " + po_string(w.english) + "\n";
        out += "msgstr \"\"\n";
    }
    std::FILE* f = std::fopen(argv[1], "wb");
    // The close is checked too, since buffered bytes may reach the disk only then and fail there.
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "potgen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
