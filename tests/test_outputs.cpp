// SPDX-License-Identifier: MIT
// The outputs table: each row's option in --help, in the bash completion (with the names it
// offers) and in the manual page; and an output added by a row of the test's own, a file of one
// line a frame, which the command line takes, the start refuses where it cannot be written (the
// other files left as they were) and the run writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "files/frames.h"
#include "files/output.h"
#include "fixture.h"
#include "host/options.h"
#include "host/outputs.h"

namespace {

namespace fs = std::filesystem;

std::string text_of(const char* path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_FALSE(s.str().empty()) << path;
    return s.str();
}

std::string help(std::span<const host::output_row> rows) {
    const char* args[] = {"brownian", "--help"};
    return host::parse_options(2, args, rows).message;
}

// The completion's cases: each option of a `case $prev` branch and the first line of what it
// does ("_filedir csv"), and the options it offers after `compgen -W`.
struct completion {
    std::map<std::string, std::string> does;
    std::string offered;
};

completion read_completion() {
    completion c;
    std::istringstream in(text_of(COMPLETION));
    std::vector<std::string> branch;
    for (std::string line; std::getline(in, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        const std::string t = line.substr(start);
        if (t.starts_with("--") && t.ends_with(")")) {
            branch.clear();
            std::istringstream words(t.substr(0, t.size() - 1));
            for (std::string w; words >> w;)
                if (w != "|") branch.push_back(w);
        } else if (!branch.empty() && !t.starts_with("#")) {
            for (const std::string& option : branch)
                c.does[option] = t;
            branch.clear();
        }
    }
    const std::string all = text_of(COMPLETION);
    const std::size_t from = all.find("compgen -W '--");
    EXPECT_NE(from, std::string::npos);
    c.offered = all.substr(from, all.find('\'', from + 12) - from) + " ";
    for (char& ch : c.offered)
        if (ch == '\n') ch = ' ';
    return c;
}

// An option as the manual page's source writes it: each - as \-.
std::string in_page(const std::string& option) {
    std::string out;
    for (const char ch : option)
        out += ch == '-' ? std::string("\\-") : std::string(1, ch);
    return out;
}

TEST(outputs_test, EachRowIsInTheHelpTheCompletionAndTheManualPage) {
    const std::span<const host::output_row> rows = host::output_rows();
    ASSERT_GE(rows.size(), 6u);
    const std::string words = help(rows);
    const completion c = read_completion();
    const std::string page = text_of(MAN_PAGE);
    const std::string options = page.substr(page.find(".SH OPTIONS"));
    const std::string synopsis = page.substr(0, page.find(".SH DESCRIPTION"));
    for (const host::output_row& r : rows) {
        SCOPED_TRACE(r.option);
        EXPECT_TRUE(host::complete_row(r)) << "a row without its option, words, open or close";
        const std::string first_line =
            std::string(r.help).substr(0, std::string(r.help).find('\n'));
        EXPECT_NE(words.find(std::string(r.option) + " FILE"), std::string::npos);
        EXPECT_NE(words.find(first_line), std::string::npos);
        EXPECT_NE(c.offered.find(std::string(" ") + r.option + " "), std::string::npos)
            << "the completion does not offer it";
        ASSERT_TRUE(c.does.contains(r.option)) << "the completion offers no names for it";
        // Endings of several kinds, "gif|webm|mp4", quoted from the shell.
        const std::string suffix = !r.suffix                    ? ""
                                   : std::strchr(r.suffix, '|') ? std::string(" '") + r.suffix + "'"
                                                                : std::string(" ") + r.suffix;
        EXPECT_EQ(c.does.at(r.option), "_filedir" + suffix);
        EXPECT_NE(options.find(".TP\n.BI " + in_page(r.option) + " \" FILE\"\n"), std::string::npos)
            << "the manual page's OPTIONS do not describe it";
        EXPECT_NE(synopsis.find(".RB [ " + in_page(r.option) + "\n.IR FILE ]\n"), std::string::npos)
            << "the manual page's SYNOPSIS does not name it";
    }
    // And the completion offers files for no other option but the key script's.
    for (const auto& [option, does] : c.does) {
        if (!does.starts_with("_filedir") || option == "--keys") continue;
        bool row = false;
        for (const host::output_row& r : rows)
            row = row || option == r.option;
        EXPECT_TRUE(row) << option << " takes a file but has no row in the outputs table";
    }
}

// The test's own file kind: a line for every animation frame drawn, "run,frame".
files::line_file frames_seen{"frames seen", false, false, {}};

constexpr host::output_row seen_row = {
    .option = "--frames-seen",
    .help = "write a line for every animation frame drawn to FILE",
    .suffix = "txt",
    .open =
        [](const host::options&, const std::string& path, std::string& error) {
            return files::line_file_open(frames_seen, path, "run,frame\n", error);
        },
    .look =
        [](bool drawn) {
            if (!drawn) return;
            line_file_frame(frames_seen);
            const files::frame_number f = files::last_frame();
            const std::string line = std::to_string(f.run) + "," + std::to_string(f.frame) + "\n";
            files::line_file_put(frames_seen, line.data(), line.size());
        },
    .close = [] { files::line_file_close(frames_seen); },
};

using output_row_test = fixtures::folder_fixture;

TEST_F(output_row_test, AnOutputAddedByARowIsTakenCheckedAndWritten) {
    std::vector<host::output_row> rows(host::output_rows().begin(), host::output_rows().end());
    rows.push_back(seen_row);
    EXPECT_NE(help(rows).find("  --frames-seen FILE  write a line for every animation frame drawn "
                              "to FILE\n"),
              std::string::npos)
        << help(rows);

    auto parsed = [&](const std::vector<std::string>& words) {
        std::vector<const char*> args = {"brownian"};
        for (const std::string& w : words)
            args.push_back(w.c_str());
        host::parse_result r =
            host::parse_options(static_cast<int>(args.size()), args.data(), rows);
        EXPECT_EQ(r.action, host::parse_result::run) << r.message;
        return r.opts;
    };
    // Refused at start where its folder is missing, before any other file is touched: the old
    // statistics stay, and nothing else is made.
    const std::string stats = write("s.csv", "old statistics\n");
    host::options refused = parsed({"--stats", stats, "--frames-seen", path("none/f.txt")});
    ASSERT_EQ(refused.outputs.size(), 2u);
    EXPECT_EXIT(fixtures::run_program(refused, "right right enter wait 5 esc"),
                ::testing::ExitedWithCode(2),
                "^brownian: --frames-seen: cannot write [^\n]*none/f\\.txt");
    EXPECT_EQ(text_of(stats.c_str()), "old statistics\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);

    // A run of two animations: a line for each frame, as the statistics count them.
    host::options run = parsed({"--frames-seen", path("f.txt"), "--stats", stats});
    EXPECT_EXIT(
        fixtures::run_program(run, "right right enter wait 5 esc right right enter wait 3 esc"),
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(text_of(path("f.txt").c_str()),
              "run,frame\n1,1\n1,2\n1,3\n1,4\n1,5\n1,6\n2,1\n2,2\n2,3\n2,4\n");
    EXPECT_NE(text_of(stats.c_str()).find("2,4,"), std::string::npos);
}

} // namespace
