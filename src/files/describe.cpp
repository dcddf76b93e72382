// SPDX-License-Identifier: MIT
#include "files/describe.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

#include "pc/graphics.h"
#include "pc/ink.h"
#include "state/texts.h"

namespace files {

namespace {

// The program's highlight: yellow text on a light blue bar.
constexpr int highlight_color = 14;
constexpr int highlight_under = 9;
// Columns of blank between two texts of a row that part them into lines of their own, unless
// the first is a label: wider than any gap inside the panel, narrower than those between the
// menu's items.
constexpr int parting_gap = 40;
constexpr std::uint64_t numbers_every_ms = 5000;

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool number_char(char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; }

// Whether two texts side by side are parts of one number: the panel's whole part, point and
// decimals (and a power, "e3").
bool one_number(const std::string& left, const std::string& right) {
    return number_char(left.back()) && (number_char(right.front()) || right.front() == 'e');
}

// A screen holds a few dozen texts at most: an insertion sort, which keeps the order of equals.
template <class Before> void sort_stably(std::vector<const pc::shown_text*>& v, Before before) {
    for (std::size_t i = 1; i < v.size(); ++i)
        for (std::size_t j = i; j > 0 && before(v[j], v[j - 1]); --j)
            std::swap(v[j], v[j - 1]);
}

struct line_of_texts {
    std::vector<const pc::shown_text*> texts;
    int top, bottom;
};

const char* entry_prefix() { return tr(word::describe_entry); }

// The same block with every number as "#", but for the digits typed in the entry field: what
// stays while only the panel's values change.
std::string shape_of(const std::string& block) {
    std::string s;
    bool line_start = true;
    bool typed = false;
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (line_start) typed = block.compare(i, std::strlen(entry_prefix()), entry_prefix()) == 0;
        line_start = block[i] == '\n';
        if (typed) {
            s += block[i];
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(block[i]))) {
            s += block[i];
            continue;
        }
        while (i + 1 < block.size() && (number_char(block[i + 1]) || block[i + 1] == 'e'))
            ++i;
        s += '#';
    }
    return s;
}

struct said {
    bool any = false;
    std::string block;
    std::string shape;
    std::uint64_t at_ms = 0;
};
said last;
// The texts last read: while neither the visual page nor any text has changed since, and the
// block of that reading was due, nothing new can be due.
struct reading {
    bool said_all = false;
    int page = -1;
    std::uint64_t changes = 0;
};
reading last_read;

} // namespace

std::string describe_screen() {
    std::vector<const pc::shown_text*> texts;
    for (const pc::shown_text& t : pc::page_texts(pc::getvisualpage()))
        if (!trimmed(t.text).empty()) texts.push_back(&t);
    sort_stably(texts, [](auto* a, auto* b) { return a->top < b->top; });
    // Rows: texts whose ink shares a row of the screen.
    std::vector<line_of_texts> rows;
    for (const pc::shown_text* t : texts) {
        if (rows.empty() || t->top > rows.back().bottom) {
            rows.push_back({{t}, t->top, t->bottom});
            continue;
        }
        rows.back().texts.push_back(t);
        rows.back().bottom = std::max(rows.back().bottom, t->bottom);
    }
    std::string block;
    for (line_of_texts& row : rows) {
        sort_stably(row.texts, [](auto* a, auto* b) { return a->left < b->left; });
        std::size_t i = 0;
        while (i < row.texts.size()) {
            std::string line;
            bool highlighted = false;
            bool entry = true;
            const pc::shown_text* prev = nullptr;
            for (; i < row.texts.size(); ++i) {
                const pc::shown_text* t = row.texts[i];
                // A label (its text ending in ':' or '=') stays with the value after it.
                const char end = line.empty() ? ' ' : line.back();
                if (prev && end != ':' && end != '=' && t->left - prev->right - 1 >= parting_gap)
                    break;
                const std::string words = trimmed(t->text);
                if (prev) {
                    const bool cells = prev->console && t->console;
                    if (!cells && !one_number(line, words)) line += ' ';
                }
                line += words;
                highlighted =
                    highlighted || (t->color == highlight_color && t->under == highlight_under);
                entry = entry && t->console;
                prev = t;
            }
            if (highlighted) block += tr(word::describe_highlighted);
            if (entry) block += entry_prefix();
            block += line;
            block += '\n';
        }
    }
    return block;
}

bool describe_due(std::uint64_t now_ms, std::string& block) {
    const reading now_reading{true, pc::getvisualpage(), pc::texts_changes()};
    if (last_read.said_all && last_read.page == now_reading.page &&
        last_read.changes == now_reading.changes)
        return false;
    last_read = now_reading;
    std::string now = describe_screen();
    if (last.any && now == last.block) return false;
    std::string shape = shape_of(now);
    if (last.any && shape == last.shape && now_ms - last.at_ms < numbers_every_ms) {
        last_read.said_all = false; // due later, when its time has come
        return false;
    }
    last = {true, now, std::move(shape), now_ms};
    block = std::move(now);
    return true;
}

} // namespace files
