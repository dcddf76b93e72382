// SPDX-License-Identifier: MIT
// The command line: good ones, faults named in one line, --help and --version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/options.h"
#include "host/outputs.h"
#include "state/texts.h"

namespace {

host::parse_result parse(std::vector<const char*> args) {
    args.insert(args.begin(), "brownian");
    return host::parse_options(static_cast<int>(args.size()), args.data(), host::output_rows());
}

TEST(options_test, GoodCommandLines) {
    host::parse_result r = parse({});
    ASSERT_EQ(r.action, host::parse_result::run);
    EXPECT_FALSE(r.opts.headless);
    EXPECT_TRUE(r.opts.keys.empty());
    EXPECT_EQ(r.opts.seed, -1);
    EXPECT_EQ(r.opts.frames_per_s, 70);
    EXPECT_EQ(r.opts.scale, 1);
    EXPECT_FALSE(r.opts.fullscreen);
    EXPECT_EQ(r.opts.lang, "sr");
    EXPECT_FALSE(r.opts.raw_pictures);

    r = parse({"--headless", "--keys", "k.txt", "--seed", "5", "--fps", "0", "--scale", "8",
               "--fullscreen", "--raw-pictures"});
    ASSERT_EQ(r.action, host::parse_result::run) << r.message;
    EXPECT_TRUE(r.opts.headless);
    EXPECT_EQ(r.opts.keys, "k.txt");
    EXPECT_EQ(r.opts.seed, 5);
    EXPECT_EQ(r.opts.frames_per_s, 0);
    EXPECT_EQ(r.opts.scale, 8);
    EXPECT_TRUE(r.opts.fullscreen);
    EXPECT_TRUE(r.opts.raw_pictures);

    r = parse({"--seed=65535", "--fps=1000", "--scale=1", "--keys=-", "--seed", "0"});
    ASSERT_EQ(r.action, host::parse_result::run) << r.message;
    EXPECT_EQ(r.opts.seed, 0); // the later one counts
    EXPECT_EQ(r.opts.frames_per_s, 1000);
    EXPECT_EQ(r.opts.keys, "-");

    r = parse({"--keys", "-"});
    EXPECT_EQ(r.opts.keys, "-");
    EXPECT_TRUE(r.opts.outputs.empty());
    EXPECT_EQ(r.opts.record_frames, 0);

    // The files, in the outputs table's order whatever the command line's, the last name of each.
    r = parse({"--describe", "-", "--stats=s.csv", "--record-frames", "150", "--trace", "t.csv",
               "--record", "a.gif", "--plot=p.svg", "--stats", "z.csv"});
    ASSERT_EQ(r.action, host::parse_result::run) << r.message;
    EXPECT_EQ(r.opts.record_frames, 150);
    std::vector<std::string> named;
    for (const host::options::output& o : r.opts.outputs)
        named.push_back(std::string(o.row->option) + " " + o.path);
    EXPECT_EQ(named, (std::vector<std::string>{"--record a.gif", "--stats z.csv", "--trace t.csv",
                                               "--plot p.svg", "--describe -"}));
    EXPECT_EQ(r.opts.output_path("--stats"), "z.csv");
    EXPECT_EQ(r.opts.output_path("--save-keys"), "");
    r = parse({"--lang", "en"});
    EXPECT_EQ(r.opts.lang, "en");
    r = parse({"--lang=en", "--lang=sr"});
    EXPECT_EQ(r.opts.lang, "sr");
    EXPECT_EQ(r.opts.look, "");
    r = parse({"--look", "contrast"});
    EXPECT_EQ(r.opts.look, "contrast");
    r = parse({"--look=contrast", "--look=default"});
    EXPECT_EQ(r.opts.look, "default");
    // A code in any case, with _ for -, is the language's own code.
    r = parse({"--lang", "SR_cyrl"});
    EXPECT_EQ(r.opts.lang, "sr-Cyrl");
    r = parse({"--lang=DE"});
    EXPECT_EQ(r.opts.lang, "de");
    r = parse({"--check-language", "de.po"});
    EXPECT_EQ(r.opts.check_language, "de.po");
}

TEST(options_test, FaultsAreOneLineNamingTheWord) {
    struct row {
        std::vector<const char*> args;
        const char* word;
    };
    const row rows[] = {
        {{"--foo"}, "'--foo'"},
        {{"-h"}, "'-h'"},
        {{"--headless", "extra"}, "'extra'"},
        {{"--seed"}, "'--seed'"},
        {{"--seed", "--fps", "5"}, "'--seed'"},
        {{"--keys"}, "'--keys'"},
        {{"--keys="}, "''"},
        {{"--seed", "65536"}, "'65536'"},
        {{"--seed", "-1"}, "'-1'"},
        {{"--seed", "abc"}, "'abc'"},
        {{"--seed=", "5"}, "''"},
        {{"--seed", "5x"}, "'5x'"},
        {{"--seed", "99999999999"}, "'99999999999'"},
        {{"--fps", "1001"}, "'1001'"},
        {{"--scale", "0"}, "'0'"},
        {{"--scale=9"}, "'9'"},
        {{"--headless=1"}, "'--headless'"},
        {{"--raw-pictures=no"}, "'--raw-pictures'"},
        {{"--help=x"}, "'--help'"},
        {{"--record"}, "'--record'"},
        {{"--stats="}, "''"},
        {{"--record", "a.gif", "--record-frames", "0"}, "'0'"},
        {{"--record-frames", "5"}, "'--record-frames'"}, // a bound of no film
        {{"--lang", "ja"}, "'ja'"},
        // A region is not a language of the build: --lang names a catalogue exactly.
        {{"--lang=de-AT"}, "'de-AT'"},
        {{"--lang"}, "'--lang'"},
        {{"--lang="}, "''"},
        {{"--look", "bright"}, "'bright'"},
        {{"--look"}, "'--look'"},
        {{"--trace"}, "'--trace'"},
        {{"--describe"}, "'--describe'"},
        {{"--check-language"}, "'--check-language'"},
        {{"--check-language", "de.po", "--headless"}, "'--check-language'"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.word);
        const host::parse_result p = parse(r.args);
        ASSERT_EQ(p.action, host::parse_result::bad);
        EXPECT_NE(p.message.find(r.word), std::string::npos) << p.message;
        EXPECT_EQ(p.message.find('\n'), std::string::npos) << p.message;
    }
}

// Arguments that come whole from outside (the page's address) may hold a NUL byte: a value
// with one is refused, never taken up to it (7 for "7\0", a file "a" for "a\0b").
TEST(options_test, AValueWithANulByteIsRefused) {
    using namespace std::string_literals;
    struct row {
        std::vector<std::string> args;
        const char* said;
    };
    const row rows[] = {
        {{"--seed", "7\0"s}, "bad value '7\\0' for --seed"},
        {{"--fps=70\0"s}, "bad value '70\\0' for --fps"},
        {{"--lang", "en\0sr"s}, "bad value 'en\\0sr' for --lang"},
        {{"--stats", "a\0b.csv"s}, "bad value 'a\\0b.csv' for --stats"},
        {{"--seed\0"s, "7"}, "unknown option '--seed\\0'"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.said);
        std::vector<std::string> args = {"brownian"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const host::parse_result p = host::parse_options(args, host::output_rows());
        ASSERT_EQ(p.action, host::parse_result::bad);
        EXPECT_NE(p.message.find(r.said), std::string::npos) << p.message;
    }
    const host::parse_result whole =
        host::parse_options(std::vector<std::string>{"brownian", "--seed", "7"});
    ASSERT_EQ(whole.action, host::parse_result::run);
    EXPECT_EQ(whole.opts.seed, 7);
}

TEST(options_test, HelpListsEveryOptionAndVersionNamesTheProgram) {
    const host::parse_result help = parse({"--seed", "3", "--help", "--bogus"});
    ASSERT_EQ(help.action, host::parse_result::done);
    for (const char* name :
         {"--headless", "--keys", "--seed", "--fps", "--scale", "--fullscreen", "--record-frames",
          "--raw-pictures", "--lang", "--look", "--help", "--version"}) {
        // One line for each, starting with the option.
        EXPECT_NE(help.message.find(std::string("\n  ") + name + " "), std::string::npos) << name;
    }
    // The page has no files of the command line: none of the table's options, in --help or not.
    const char* args[] = {"brownian", "--help"};
    const std::string page_help = host::parse_options(2, args).message;
    const char* stats[] = {"brownian", "--stats", "s.csv"};
    EXPECT_EQ(host::parse_options(3, stats).action, host::parse_result::bad);
    for (const host::output_row& r : host::output_rows()) {
        EXPECT_NE(help.message.find(std::string("\n  ") + r.option + " FILE  "), std::string::npos)
            << r.option;
        EXPECT_EQ(page_help.find(std::string("\n  ") + r.option + " "), std::string::npos)
            << r.option;
    }
    // The words of every option from one column on (the lines below one too long for it).
    std::size_t start = 0;
    for (std::size_t end; (end = help.message.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::string line = help.message.substr(start, end - start);
        if (!line.starts_with("  ") || line == "  --check-language FILE") continue;
        EXPECT_TRUE(line.size() > 22 && line[20] == ' ' && line[21] == ' ' && line[22] != ' ')
            << line;
    }
    // Every language of the build, by its code and its own name; the message of a bad --lang
    // names every code.
    const host::parse_result bad = parse({"--lang", "xx"});
    for (int l = 0; l < language_count(); ++l) {
        const std::string item = std::string(language_code(l)) + " " + language_name(l);
        EXPECT_NE(help.message.find(item), std::string::npos) << item;
        EXPECT_NE(bad.message.find(language_code(l)), std::string::npos) << bad.message;
    }
    EXPECT_GE(language_count(), 12);
    const host::parse_result version = parse({"--version"});
    ASSERT_EQ(version.action, host::parse_result::done);
    EXPECT_EQ(version.message, "brownian " BROWNIAN_VERSION "\n");
}

} // namespace
