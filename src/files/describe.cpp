// SPDX-License-Identifier: MIT
#include "files/describe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

#include "pc/graphics.h"
#include "pc/ink.h"
#include "render/render.h"
#include "state/state.h"
#include "state/texts.h"
#include "state/volume.h"

namespace files {

namespace {

// The program's highlight: yellow text on a light blue bar.
constexpr int highlight_color = 14;
constexpr int highlight_under = 9;
// Columns of blank between two texts of a row that part them into lines of their own, unless
// the first is a label: wider than any gap inside the panel, narrower than those between the
// menu's items.
constexpr int parting_gap = 40;
// The menu strip's first row (shell/menu.cpp): its texts are the menu's items.
constexpr int strip_top = 330;
// A pixel inside the box below the dialog's last row where the dialog opens its entry field and
// "Los unos" (settings/dialog.cpp): black while either is open, the dialog's grey otherwise.
constexpr int field_x = 232;
constexpr int field_y = 252;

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

struct row_of_texts {
    std::vector<const pc::shown_text*> texts;
    int top, bottom;
};

// One line of the screen, as a person reads it.
struct line {
    std::string text;
    bool highlighted = false;
    bool entry = false; // the entry field's digits, the only console text
    bool strip = false; // in the menu strip
};

std::vector<line> read_lines() {
    std::vector<const pc::shown_text*> texts;
    for (const pc::shown_text& t : pc::page_texts(pc::getvisualpage()))
        if (!trimmed(t.text).empty()) texts.push_back(&t);
    sort_stably(texts, [](auto* a, auto* b) { return a->top < b->top; });
    // Rows: texts whose ink shares a row of the screen.
    std::vector<row_of_texts> rows;
    for (const pc::shown_text* t : texts) {
        if (rows.empty() || t->top > rows.back().bottom) {
            rows.push_back({{t}, t->top, t->bottom});
            continue;
        }
        rows.back().texts.push_back(t);
        rows.back().bottom = std::max(rows.back().bottom, t->bottom);
    }
    std::vector<line> lines;
    for (row_of_texts& row : rows) {
        sort_stably(row.texts, [](auto* a, auto* b) { return a->left < b->left; });
        std::size_t i = 0;
        while (i < row.texts.size()) {
            line l;
            l.entry = true;
            l.strip = row.top >= strip_top;
            const pc::shown_text* prev = nullptr;
            for (; i < row.texts.size(); ++i) {
                const pc::shown_text* t = row.texts[i];
                // A label (its text ending in ':' or '=') stays with the value after it.
                const char end = l.text.empty() ? ' ' : l.text.back();
                if (prev && end != ':' && end != '=' && t->left - prev->right - 1 >= parting_gap)
                    break;
                const std::string words = trimmed(t->text);
                if (prev) {
                    const bool cells = prev->console && t->console;
                    if (!cells && !one_number(l.text, words)) l.text += ' ';
                }
                l.text += words;
                l.highlighted =
                    l.highlighted || (t->color == highlight_color && t->under == highlight_under);
                l.entry = l.entry && t->console;
                prev = t;
            }
            lines.push_back(std::move(l));
        }
    }
    return lines;
}

// `format` with its one `mark` ("%s", "%d") as `s`.
std::string with(const char* format, const std::string& s, const char* mark = "%s") {
    const std::string f = format;
    const std::size_t at = f.find(mark);
    return at == std::string::npos ? f : f.substr(0, at) + s + f.substr(at + 2);
}

// A line as a screen shows it when it appears: the highlighted one marked, as the about box's
// button where it has no label.
std::string introduced(const line& l) {
    if (l.entry) return tr(word::describe_entry) + l.text;
    if (!l.highlighted) return l.text;
    const bool labelled = l.text.find(':') != std::string::npos;
    return tr(labelled || l.strip ? word::describe_highlighted : word::describe_button) + l.text;
}

// The line with every number as "#": what stays while only the values change.
std::string shape_of(const std::string& text) {
    std::string s;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            s += text[i];
            continue;
        }
        while (i + 1 < text.size() && (number_char(text[i + 1]) || text[i + 1] == 'e'))
            ++i;
        s += '#';
    }
    return s;
}

// A row's name: its label without the colon.
std::string label_of(const std::string& text) {
    const std::size_t colon = text.find(':');
    return colon == std::string::npos ? text : text.substr(0, colon);
}

// What the lines of a screen are: the view area's, but for "Los unos" and the entry field, the
// strip's, and the entry field's digits.
struct parts {
    std::vector<const line*> view, strip;
    const line* entry = nullptr;
    const line* highlighted_view = nullptr;
    const line* highlighted_strip = nullptr;
    bool bad_input = false; // "Los unos" is shown
    bool dialog = false;
    std::string frame; // the view area's lines as shapes: what makes it the screen it is
};
parts parted(const std::vector<line>& lines) {
    parts p;
    const std::string bad = trimmed(texts().bad_input);
    const std::string title = trimmed(texts().dialog_title);
    for (const line& l : lines) {
        if (l.strip) {
            p.strip.push_back(&l);
            if (l.highlighted) p.highlighted_strip = &l;
        } else if (l.entry) {
            p.entry = &l;
        } else if (l.text == bad) {
            p.bad_input = true;
        } else {
            p.view.push_back(&l);
            if (l.highlighted) p.highlighted_view = &l;
            p.dialog = p.dialog || l.text == title;
            p.frame += shape_of(l.text) + '\n';
        }
    }
    return p;
}

// What was read last, and what is waiting to be said.
struct reading {
    bool any = false;
    bool animating = false;
    std::vector<line> lines;
    int page = -1;
    std::uint64_t changes = 0;
    bool field_open = false;
    bool field_black = false;
    bool marked = false;
    std::string panel_said; // the panel's line last said, and when
    std::uint64_t panel_ms = 0;
};
reading last;
std::vector<std::string> waiting; // Pause, its end, the gas: said with the next block
std::uint64_t reading_every_ms = 5000;

void add(std::vector<std::string>& said, const std::string& text) {
    if (text.empty() || std::find(said.begin(), said.end(), text) != said.end()) return;
    said.push_back(text);
}

// Of two readings of one screen, what the key between them changed.
void changes(const parts& was, const parts& now, bool was_open, bool now_open,
             std::vector<std::string>& said) {
    if (now.bad_input && !was.bad_input) add(said, trimmed(texts().bad_input));
    if (now_open && !was_open && now.highlighted_view)
        add(said, with(tr(word::describe_entry_open), label_of(now.highlighted_view->text)));
    // A digit typed or removed while the field stays open (closed, its digits go with it).
    const std::string typed = now.entry ? now.entry->text : "";
    const std::string before = was.entry ? was.entry->text : "";
    if (was_open && now_open && typed.size() == before.size() + 1 && typed.starts_with(before))
        add(said, typed.substr(before.size()));
    else if (was_open && now_open && before.size() == typed.size() + 1 && before.starts_with(typed))
        add(said, with(tr(word::describe_removed), before.substr(typed.size())));
    // The entry field or "Los unos" closed: back on the row.
    const bool back =
        (was_open && !now_open && !now.bad_input) || (was.bad_input && !now.bad_input);
    if (back && now.highlighted_view) add(said, now.highlighted_view->text);
    const line* h[2] = {now.highlighted_view, now.highlighted_strip};
    const line* g[2] = {was.highlighted_view, was.highlighted_strip};
    for (int k = 0; k < 2; ++k)
        if (h[k] && (!g[k] || label_of(g[k]->text) != label_of(h[k]->text))) add(said, h[k]->text);
    // A value the key changed (the dialog's row after its entry field).
    for (const line* l : now.view) {
        const auto same_label = std::find_if(was.view.begin(), was.view.end(), [&](const line* w) {
            return label_of(w->text) == label_of(l->text) && w->text != l->text;
        });
        if (same_label != was.view.end()) add(said, l->text);
    }
}

std::string joined(const std::vector<std::string>& said) {
    std::string block;
    for (const std::string& s : said)
        block += s + '\n';
    return block;
}

// The panel's values as the panel shows them: "Vsr= 4.24 Ek= 23.90 T= 17.32".
std::string panel_words() {
    const panel_stats s = panel_values();
    const double values[3] = {s.Vsr, shown_ek(s.Ek), s.T};
    const int whole[3] = {2, 3, 3};
    std::string out;
    for (int k = 0; k < 3; ++k) {
        const panel_number n = number_texts(values[k], whole[k]);
        if (k > 0) out += ' ';
        out += trimmed(texts().panel[k]) + ' ' + n.whole;
        if (n.tenths[0] != '\0') out += std::string(".") + n.tenths + n.hundredths;
    }
    return out;
}

// Where molecule m is and where it goes: "left, near, moving right and up".
std::string whereabouts(const molrec& m) {
    const double span = xhi(m.z) - xlo(m.z);
    const double across = span > 0 ? (m.x - xlo(m.z)) / span : 0.5;
    std::string s = tr(across < 1.0 / 3   ? word::describe_left
                       : across > 2.0 / 3 ? word::describe_right
                                          : word::describe_middle);
    s += ", ";
    s += tr(m.z >= zmax / 2.0 ? word::describe_near : word::describe_far);
    s += ", ";
    const double v[3] = {m.vx, m.vy, m.vz};
    const double fastest = std::max({std::fabs(m.vx), std::fabs(m.vy), std::fabs(m.vz)});
    if (!(fastest > 0)) return s + tr(word::describe_still);
    // x grows to the right, y downwards, z towards the viewer.
    const word ways[3][2] = {{word::describe_to_right, word::describe_to_left},
                             {word::describe_down, word::describe_up},
                             {word::describe_towards, word::describe_away}};
    std::string going;
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(v[k]) < fastest / 2) continue;
        if (!going.empty()) going += std::string(" ") + tr(word::describe_and) + " ";
        going += tr(ways[k][v[k] > 0 ? 0 : 1]);
    }
    return s + with(tr(word::describe_moving), going);
}

} // namespace

std::string describe_the_gas() {
    const int drawn = brm < brmol ? brm : brmol;
    std::string s = with(tr(word::describe_molecules), std::to_string(drawn), "%d") + ". ";
    if (marked_molecule >= 0 && marked_molecule < drawn)
        s += with(tr(word::describe_one_marked), whereabouts(molekul[marked_molecule]));
    else
        s += tr(word::describe_none_marked);
    return s + ". " + panel_words();
}

void describe_pause(bool on) {
    waiting.push_back(tr(on ? word::describe_paused : word::describe_going_on));
}

void describe_gas() { waiting.push_back(describe_the_gas()); }

void describe_reading_every(std::uint64_t every_ms) { reading_every_ms = every_ms; }

bool describe_due(std::uint64_t now_ms, bool animating, std::string& block) {
    const bool marked = marked_molecule >= 0;
    const int page = pc::getvisualpage();
    // The entry field is a box with no text: its place is looked at.
    const bool field_black = pc::page_pixels(page)[field_y * pc::screen_w + field_x] == 0;
    if (waiting.empty() && last.any && last.page == page && last.changes == pc::texts_changes() &&
        last.animating == animating && last.field_black == field_black &&
        (!animating || last.marked == marked))
        return false;
    std::vector<line> lines = read_lines();
    const parts now = parted(lines);
    const parts was = parted(last.lines);
    const bool field_open = now.dialog && !now.bad_input && field_black;
    std::vector<std::string> said = waiting;
    waiting.clear();
    const bool appeared =
        !last.any || animating != last.animating || (!animating && now.frame != was.frame);
    if (appeared) {
        for (const line* l : now.view.empty() && !animating ? now.strip : now.view)
            add(said, introduced(*l));
        if (animating && !now.view.empty()) {
            last.panel_said = now.view.front()->text;
            last.panel_ms = now_ms;
        }
    } else if (animating) {
        const line* panel = now.view.empty() ? nullptr : now.view.front();
        // The panel's values when it appears, and again at the reading pace while they change.
        const bool due = panel && panel->text != last.panel_said && reading_every_ms > 0 &&
                         now_ms - last.panel_ms >= reading_every_ms;
        if (panel && (was.view.empty() || due))
            add(said, panel->text);
        else if (!panel && !was.view.empty())
            add(said, tr(word::describe_panel_hidden));
        if (panel && std::find(said.begin(), said.end(), panel->text) != said.end()) {
            last.panel_said = panel->text;
            last.panel_ms = now_ms;
        }
        if (marked != last.marked)
            add(said, marked
                          ? with(tr(word::describe_marked), whereabouts(molekul[marked_molecule]))
                          : std::string(tr(word::describe_unmarked)));
    } else {
        changes(was, now, last.field_open, field_open, said);
    }
    last.any = true;
    last.animating = animating;
    last.lines = std::move(lines);
    last.page = page;
    last.changes = pc::texts_changes();
    last.field_open = field_open;
    last.field_black = field_black;
    last.marked = marked;
    if (said.empty()) return false;
    block = joined(said);
    return true;
}

} // namespace files
