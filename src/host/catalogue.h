// SPDX-License-Identifier: MIT
// A gettext catalogue (PO file) read as the program reads its languages: the build turns po/'s
// catalogues into the words' table with it (tools/pogen), and the language check reads a
// translator's with it. It stands on nothing of the program but UTF-8, so that the build's tool
// can use it too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

struct catalogue_entry {
    std::string context; // msgctxt: the word's place
    std::string id;      // msgid: its English
    std::string text;    // msgstr: its translation, "" for none yet
    bool fuzzy = false;  // marked fuzzy: a draft, not used
    int line = 0;        // the line of its msgid (or msgctxt), from 1
};

struct catalogue_file {
    std::vector<catalogue_entry> entries; // in the file's order, without the header
    std::string header;                   // the header entry's msgstr
    std::string language;                 // the header's Language field, "" without one
};

// Reads a catalogue's text; on a fault answers false with one line in `error`, "NAME:LINE: what"
// (NAME being `name`), and reads no further. A fault is: an empty file, a byte that is not UTF-8,
// a header whose charset is not UTF-8 or no header at all, a keyword or a string the format does
// not know, an entry without msgstr, two entries for one context and msgid, plural forms (the
// program's words have none). Comments and obsolete entries ("#~") are passed over.
bool read_catalogue(std::string_view text, const std::string& name, catalogue_file& out,
                    std::string& error);

// The places a text leaves for what the program or the page fills in, in order: its printf
// conversions ("%d", "%ld", "%s"; "%%" is none) and the page's names in braces ("{about}"). A
// translation must have those of its English (the names in any order).
std::vector<std::string> placeholders(std::string_view text);

} // namespace host
