// SPDX-License-Identifier: MIT
#include "host/check_language.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "host/keyscript.h"
#include "pc/graphics.h"
#include "pc/ink.h"
#include "pc/machine.h"
#include "pc/utf8.h"
#include "program/program.h"
#include "state/texts.h"

namespace host {

namespace {

// The walk over the screens: a key script the check types itself, its shots kept in memory.
// Every screen with text, then "Kraj"; the animation's seed is the walk's own.
constexpr const char* walk_script = R"(
shot menu,_item_1 right shot menu,_item_2 right shot menu,_item_3 right shot menu,_item_4
left left left enter shot about_box enter
right enter shot dialog,_row_1 down shot dialog,_row_2 down shot dialog,_row_3 down
shot dialog,_row_4 down shot dialog,_row_5 down shot dialog,_row_6 down shot dialog,_row_7
up up up up up up enter "123" shot entry_field enter shot bad_input space esc
right enter wait 40 shot animation_with_the_panel esc
right right right enter
)";
// The clock answers this same number at every call, so the time gives the program nothing that
// differs between two checks of one catalogue.
constexpr std::int64_t walk_seed = 7;

// One screen as it stood when the script asked for it, copied out of the page so that the program
// may draw on.
struct shot {
    std::string name;
    std::vector<pc::rgb> pixels;
    std::vector<std::uint8_t> indices; // the palette's, for the ink of a text
    pc::rgb palette[16] = {};
    std::vector<pc::shown_text> texts;
};

// `next` is the index of the step to take next; `waiting` counts the looks still to be answered
// with no key.
struct walk_state {
    std::vector<script_step> steps;
    std::size_t next = 0;
    long waiting = 0;
    std::vector<shot> shots;
};
// Shared by the machine's hooks, which are handed nothing of the walk, and kept after
// check_screens returns, since make_sheet draws from its shots. A new check replaces it, and with
// it the texts that `placed` values point to.
walk_state walk;

// Called from walk_next between two keys, so it copies the screen as the program left it before
// asking for its next key.
void take_shot(const std::string& name) {
    shot s;
    // The script parts its words by spaces, so a shot's name is written there with underscores:
    // "menu,_item_1" becomes "menu, item 1".
    for (char c : name)
        s.name += c == '_' ? ' ' : c;
    s.pixels.resize(static_cast<std::size_t>(pc::screen_w) * pc::screen_h);
    pc::convert_visual(s.pixels.data());
    const std::uint8_t* page = pc::page_pixels(pc::getvisualpage());
    s.indices.assign(page, page + s.pixels.size());
    for (int i = 0; i < 16; ++i)
        s.palette[i] = pc::palette_rgb(i);
    // Texts of spaces alone leave no ink and are dropped: they can neither overlap anything nor
    // count as a word drawn.
    for (const pc::shown_text& t : pc::page_texts(pc::getvisualpage()))
        if (t.text.find_first_not_of(' ') != std::string::npos) s.texts.push_back(t);
    walk.shots.push_back(std::move(s));
}

// Shots and waits are no answer to the program, so the loop goes on through them until it has one
// to give. After "wait 40" the next 40 looks get none_now, and the one after them takes the next
// step. Past the last step the answer is none_will_come.
pc::key_answer walk_next(pc::look_kind) {
    for (;;) {
        if (walk.waiting > 0) {
            --walk.waiting;
            return {pc::key_answer::none_now, 0};
        }
        if (walk.next == walk.steps.size()) return {pc::key_answer::none_will_come, 0};
        const script_step& s = walk.steps[walk.next++];
        if (s.kind == script_step::shot) take_shot(s.path);
        if (s.kind == script_step::wait) walk.waiting = s.count;
        if (s.kind == script_step::key) return {pc::key_answer::key, s.word};
    }
}
void walk_look(pc::look_kind) {}
void walk_paused(bool) {}
std::int64_t walk_clock() { return walk_seed; }

// Where a word of the screens was found, on which shot, and how far it leaves its room.
struct placed {
    // `text` points into walk.shots, so a `placed` holds only until the walk is replaced.
    const word_info* word = nullptr;
    std::size_t shot = 0;
    const pc::shown_text* text = nullptr;
    int over_left = 0, over_right = 0;
};

// The width of the spaces a text begins with, in the text style set at the time: set the style
// first. The count stops at the closing zero too, so an empty text or one of spaces alone is no
// danger.
int leading_width(const char* text) {
    std::string spaces;
    while (text[spaces.size()] == ' ')
        spaces += ' ';
    return pc::textwidth(spaces.c_str());
}

// The texts of the screens found on the shots, each word where its room is.
std::vector<placed> place_words() {
    // leading_width measures in the current style, and the program's run may have left another.
    pc::settextstyle(pc::SMALL_FONT, pc::HORIZ_DIR, 4);
    std::vector<placed> found;
    for (int w = 0; w < word_table_size; ++w) {
        const word_info& info = word_table[w];
        if (!info.room) continue;
        const screen_room& r = *info.room;
        const char* text = tr(std::string_view(info.place));
        // A shown text's `left` is compared where its first letter stands, so the spaces a word
        // begins with are added to the room's x.
        const int left = r.x + leading_width(text);
        for (std::size_t s = 0; s < walk.shots.size(); ++s)
            for (const pc::shown_text& t : walk.shots[s].texts) {
                // The text must be the word exactly and lie within the rows of its room: for y
                // 100, from 98 to 109. This tells apart equal texts on different rows.
                if (t.text != text || t.top < r.y - 2 || t.bottom > r.y + 9) continue;
                // A centred text starts further left the longer it is, so only its row and its
                // words can identify it; the others must start at the exact pixel.
                if (!r.centred && t.left != left) continue;
                // The room's edges belong to it: with `right` at 200, a text ending at 203 is 3
                // pixels over and one ending at 200 is 0 over. A word shown on several shots gets
                // an entry for each.
                found.push_back(
                    {&info, s, &t, std::max(0, r.left - t.left), std::max(0, t.right - r.right)});
            }
    }
    return found;
}

std::string quoted_text(const std::string& s) { return "\"" + s + "\""; }

// Edges are inclusive: spans 10 to 20 and 20 to 30 share a pixel and overlap, 10 to 20 and 21 to
// 30 do not.
bool overlap(const pc::shown_text& a, const pc::shown_text& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

} // namespace

// Runs the program once through the walk, then judges the texts its shots kept. The language must
// be in use before the call, for the words are looked up again with tr afterwards to find them on
// the shots.
std::vector<screen_fault> check_screens(std::vector<checked_screen>* screens) {
    walk = walk_state{};
    script_error error;
    parse_script(walk_script, walk.steps, error);
    // The machine installed before is put back once program_main returns, so the caller's own
    // keyboard and clock serve again.
    const pc::machine before = pc::installed();
    pc::install({walk_look, walk_next, walk_paused, walk_clock});
    pc::keep_texts(true);
    reset_program();
    program_main();
    pc::install(before);

    std::vector<screen_fault> faults;
    std::set<std::string> said;
    // Each fault once, however many screens show it: the first that does names it.
    auto fault = [&](const std::string& place, const std::string& what) {
        // The closing bracket names the screen or the position, so it is left out of the key: the
        // same two texts over each other on two dialog shots make one fault. Without a bracket
        // rfind finds nothing and the whole text is the key.
        const std::string key = place + what.substr(0, what.rfind(" ("));
        if (said.insert(key).second) faults.push_back({place, what});
    };
    const std::vector<placed> found = place_words();

    // Each word: drawn, and inside its room wherever it is drawn.
    for (int w = 0; w < word_table_size; ++w) {
        const word_info& info = word_table[w];
        if (!info.room) continue;
        const screen_room& r = *info.room;
        const std::string text = tr(std::string_view(info.place));
        int over_left = 0, over_right = 0;
        bool drawn = false;
        // The worst of all shots counts, so a word is reported with its largest overflow.
        for (const placed& p : found)
            if (p.word == &info) {
                drawn = true;
                over_left = std::max(over_left, p.over_left);
                over_right = std::max(over_right, p.over_right);
            }
        // Both edges count, hence the 1: from x 10 to right 59 is 50 pixels. A text that is not
        // centred has its room from where it starts, not from `left`.
        const std::string room = std::to_string(r.right - (r.centred ? r.left : r.x) + 1);
        // Asked before `drawn`, since take_shot keeps no blank text and such a word would
        // otherwise be said to be missing from its place.
        if (text.find_first_not_of(' ') == std::string::npos)
            fault(info.place, "is blank: it draws nothing on its screen");
        else if (!drawn)
            fault(info.place, quoted_text(text) + " is not drawn where its room is (x " +
                                  std::to_string(r.x) + ", y " + std::to_string(r.y) + ")");
        if (over_right > 0)
            fault(info.place, quoted_text(text) + " is " + std::to_string(over_right) +
                                  (over_right == 1 ? " pixel" : " pixels") +
                                  " too wide for its room of " + room + " pixels");
        if (over_left > 0)
            fault(info.place, quoted_text(text) + " starts " + std::to_string(over_left) +
                                  (over_left == 1 ? " pixel" : " pixels") + " left of its room");
    }

    // Every text of every screen: on one side of the view area's frame, and over no other. A
    // text too wide for its room is said once, by its room: what it runs into is not said again.
    auto place_of = [&](const pc::shown_text* t) -> const placed* {
        // Compared by address, not by words: the same text may stand on many shots, and each has
        // its own `placed`. The callers must therefore pass the element of walk.shots itself, not
        // a copy.
        for (const placed& p : found)
            if (p.text == t) return &p;
        return nullptr;
    };
    auto overflows = [](const placed* p) { return p && (p->over_left || p->over_right); };
    for (const shot& s : walk.shots)
        for (std::size_t i = 0; i < s.texts.size(); ++i) {
            const pc::shown_text& a = s.texts[i];
            const placed* wa = place_of(&a);
            const std::string pa = wa ? wa->word->place : "";
            // Row 330 is the border: a text on rows 322 to 329 is above it, one from 330 on is
            // below, and one on 325 to 332 crosses it.
            if (a.top < 330 && a.bottom >= 330)
                fault(pa, quoted_text(a.text) + " reaches across the view area's frame (" + s.name +
                              ")");
            // Starting after `i` takes each pair once and never a text with itself.
            for (std::size_t j = i + 1; j < s.texts.size(); ++j) {
                const pc::shown_text& b = s.texts[j];
                const placed* wb = place_of(&b);
                if (!overlap(a, b) || overflows(wa) || overflows(wb)) continue;
                // The fault goes to the first text's place, or to the second's where the first is
                // no word with a room; with neither it stays empty.
                fault(pa.empty() && wb ? wb->word->place : pa,
                      quoted_text(a.text) + " and " + quoted_text(b.text) +
                          " are drawn over each other (" + s.name + ")");
            }
        }

    // Copied, not moved: the walk keeps its shots for a later make_sheet.
    if (screens) {
        screens->clear();
        for (const shot& s : walk.shots)
            screens->push_back({s.name, s.pixels});
    }
    return faults;
}

namespace {

// The sheet: the screens twice their size, three a row, each text of the screens framed by its
// room, green where it fits, red where it does not, and its ink outside the room red.
constexpr int sheet_scale = 2;
constexpr int sheet_gap = 12;
constexpr int sheet_columns = 3;
constexpr pc::rgb sheet_background = 0x303030;
constexpr pc::rgb fits_colour = 0x00D000;
constexpr pc::rgb overflow_colour = 0xFF2020;

// Works from the last walk and finds the words anew, so the translations that walk was drawn with
// must still be in use; with others, place_words would not find the changed words and they would
// get no frame.
screen_sheet make_sheet() {
    const std::vector<placed> found = place_words();
    const int cell_w = pc::screen_w * sheet_scale, cell_h = pc::screen_h * sheet_scale;
    const int count = static_cast<int>(walk.shots.size());
    // Rounded up, so that a last row not full still has its space: the script's 15 shots make 5
    // rows, a sixteenth would make 6.
    const int rows = (count + sheet_columns - 1) / sheet_columns;
    const int w = sheet_gap + sheet_columns * (cell_w + sheet_gap);
    const int h = sheet_gap + rows * (cell_h + sheet_gap);
    // Its few colours, each an index of the file's colour map.
    std::vector<pc::rgb> colours;
    // Answers a colour's index, adding it when new. An index is one byte, so 256 colours are the
    // limit: 15 shots of 16 colours, the background and the two frame colours are 243 at most. A
    // longer walk has to be weighed against this.
    auto colour = [&](pc::rgb c) {
        for (std::size_t i = 0; i < colours.size(); ++i)
            if (colours[i] == c) return static_cast<std::uint8_t>(i);
        colours.push_back(c);
        return static_cast<std::uint8_t>(colours.size() - 1);
    };
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(w) * h, colour(sheet_background));
    // Frames lie just outside their rooms and may pass the sheet's edge, so what falls beyond it
    // is dropped.
    auto put = [&](int x, int y, pc::rgb c) {
        if (x >= 0 && x < w && y >= 0 && y < h)
            sheet[static_cast<std::size_t>(y) * w + x] = colour(c);
    };
    for (int n = 0; n < count; ++n) {
        const shot& s = walk.shots[static_cast<std::size_t>(n)];
        // Shot 4 has column 1 and row 1: the second picture of the second row.
        const int ox = sheet_gap + n % sheet_columns * (cell_w + sheet_gap);
        const int oy = sheet_gap + n / sheet_columns * (cell_h + sheet_gap);
        // Made anew for each shot, as each carries its own palette: the screen's index is turned
        // into the sheet's.
        std::uint8_t shown[16];
        for (int i = 0; i < 16; ++i)
            shown[i] = colour(s.palette[i]);
        for (int y = 0; y < cell_h; ++y)
            for (int x = 0; x < cell_w; ++x)
                sheet[static_cast<std::size_t>(oy + y) * w + ox + x] =
                    shown[s.indices[static_cast<std::size_t>(y / sheet_scale) * pc::screen_w +
                                    x / sheet_scale] &
                          15];
        for (const placed& p : found) {
            if (p.shot != static_cast<std::size_t>(n)) continue;
            const screen_room& r = *p.word->room;
            const bool fits = p.over_left == 0 && p.over_right == 0;
            // The ink beyond the room.
            for (int y = p.text->top; y <= p.text->bottom; ++y)
                for (int x = p.text->left; x <= p.text->right; ++x) {
                    // Columns inside the room are left as drawn.
                    if (x >= r.left && x <= r.right) continue;
                    // Only pixels of the text's own colour are its ink; the background between the
                    // letters stays as it is.
                    if (s.indices[static_cast<std::size_t>(y) * pc::screen_w + x] != p.text->color)
                        continue;
                    for (int dy = 0; dy < sheet_scale; ++dy)
                        for (int dx = 0; dx < sheet_scale; ++dx)
                            put(ox + x * sheet_scale + dx, oy + y * sheet_scale + dy,
                                overflow_colour);
                }
            // The room's frame on the half pixels just outside it.
            const int left = ox + r.left * sheet_scale - 1,
                      right = ox + (r.right + 1) * sheet_scale;
            // The rows place_words accepts, y - 2 to y + 9, doubled: for y 100 the lines lie on
            // 195 and 220, around rows 196 to 219.
            const int top = oy + (r.y - 2) * sheet_scale - 1,
                      bottom = oy + (r.y + 10) * sheet_scale;
            const pc::rgb c = fits ? fits_colour : overflow_colour;
            for (int x = left; x <= right; ++x)
                put(x, top, c), put(x, bottom, c);
            for (int y = top; y <= bottom; ++y)
                put(left, y, c), put(right, y, c);
        }
    }
    return {w, h, std::move(sheet), std::move(colours)};
}

// "U+00E9": a character's code point, four hexadecimal digits at least.
std::string code_point(char32_t c) {
    std::string digits;
    // Zeros at the front are left out above the fourth digit only: 0xE9 gives 00E9, 0x1F600 gives
    // 1F600.
    for (int shift = 20; shift >= 0; shift -= 4)
        if ((c >> shift) || shift < 16) digits += "0123456789ABCDEF"[(c >> shift) & 15];
    return "U+" + digits;
}

std::string utf8(char32_t c) {
    std::string s;
    pc::append_utf8(s, c);
    return s;
}

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v)
        out += (out.empty() ? "" : " ") + s;
    return out.empty() ? "none" : out;
}

} // namespace

// First the entries are held to the word table, then the words without an entry are listed, then
// the screens are drawn with what is left. A catalogue that cannot be read returns early, with the
// words in use unchanged.
checked_catalogue check_catalogue(std::string_view text, const std::string& name) {
    checked_catalogue c;
    std::vector<std::string>& lines = c.lines;
    catalogue_file& file = c.file;
    const std::string& path = name;
    std::string error;
    if (!read_catalogue(text, path, file, error)) {
        lines.push_back(error);
        return c;
    }
    c.read = true;
    // The entries, each against the word of its place.
    std::map<std::string, const catalogue_entry*> by_place;
    std::set<std::string> told; // the places of entries left empty or fuzzy, said at their line
    auto at = [&](const catalogue_entry& e) { return path + ":" + std::to_string(e.line) + ": "; };
    for (const catalogue_entry& e : file.entries) {
        const word_info* w = nullptr;
        for (int i = 0; i < word_table_size; ++i)
            if (e.context == word_table[i].place) w = &word_table[i];
        if (e.context.empty()) {
            lines.push_back(at(e) + quoted_text(e.id) +
                            ": no msgctxt; each text is found by its place (the template's)");
            continue;
        }
        if (!w) {
            lines.push_back(at(e) + e.context + ": the program has no such text");
            continue;
        }
        // Reported, but the entry is still used, so its placeholders, glyphs and width are checked
        // as well.
        if (e.id != w->english)
            lines.push_back(at(e) + e.context + ": translates " + quoted_text(e.id) +
                            ", but the program's English is " + quoted_text(w->english));
        if (e.fuzzy || e.text.empty()) {
            lines.push_back(at(e) + e.context +
                            (e.text.empty() ? ": no translation of " + quoted_text(w->english)
                                            : ": marked fuzzy, a draft the program does not use: "
                                              "check it and take the flag off"));
            // Such an entry stays out of by_place, and the loop over the table would report its
            // word again as lacking a translation.
            told.insert(e.context);
            continue;
        }
        // The pointer stays good because file.entries does not change from here on. Of two entries
        // for one place with different msgids, the later is used.
        by_place[e.context] = &e;
        const std::vector<std::string> want = placeholders(w->english);
        const std::vector<std::string> have = placeholders(e.text);
        // Compared in order as well as in number: printf takes its arguments by position, so "%s
        // %d" for "%d %s" is a fault.
        if (want != have)
            lines.push_back(at(e) + e.context + ": its placeholders are " + joined(have) +
                            ", the English's " + joined(want));
        // A word without a room is not looked for on the screens, so their font does not limit its
        // letters.
        if (w->room) {
            for (char32_t missing : pc::missing_glyphs(e.text.c_str()))
                lines.push_back(at(e) + e.context + ": the screens' font has no glyph for '" +
                                utf8(missing) + "' (" + code_point(missing) + ")");
        }
    }
    std::vector<translation>& entries = c.entries;
    for (int i = 0; i < word_table_size; ++i) {
        const word_info& w = word_table[i];
        const auto it = by_place.find(w.place);
        if (it == by_place.end()) {
            if (!told.count(w.place))
                lines.push_back(path + ": " + w.place + ": no translation of " +
                                quoted_text(w.english));
            continue;
        }
        // Points at the text held in c.file. Moving `c` hands over the vector's storage, so the
        // pointer outlives the return.
        entries.push_back({w.place, it->second->text.c_str()});
    }

    // Before check_screens, which draws with the words in use. They remain in use afterwards, as
    // sheet_of_screens needs.
    use_translations(entries.data(), static_cast<int>(entries.size()));
    pc::settextstyle(pc::SMALL_FONT, pc::HORIZ_DIR, 4);
    for (const screen_fault& f : check_screens()) {
        // A fault of a translated word is given its entry's line, so the sort below puts it beside
        // that entry's other faults.
        const auto it = by_place.find(f.place);
        lines.push_back((it != by_place.end() ? at(*it->second) : path + ": ") +
                        (f.place.empty() ? "" : f.place + ": ") + f.what);
    }
    // In the file's order; the words it lacks last.
    auto line_of = [&](const std::string& l) {
        // Each line begins with the path, which is skipped by its length, so a colon within it
        // does no harm. "de.po:12: ..." gives 12; "de.po: PLACE: ..." gives no number and sorts
        // last.
        const long n = std::strtol(l.c_str() + path.size() + 1, nullptr, 10);
        return l[path.size()] == ':' && n > 0 ? n : std::numeric_limits<long>::max();
    };
    // Stable, so lines of equal number keep the order they were found in: an entry's own faults
    // before those of its screens.
    std::stable_sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
        return line_of(a) < line_of(b);
    });
    return c;
}

// Needs a check before it: with no shots there are no rows, and the sheet is a bare strip 12
// pixels high.
screen_sheet sheet_of_screens() { return make_sheet(); }

} // namespace host
