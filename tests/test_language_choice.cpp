// SPDX-License-Identifier: MIT
// The run's language: the desktop's locale read as gettext reads it, over a table of locales,
// and --lang over a key script's lang word over the locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/keyscript.h"
#include "host/language.h"
#include "host/options.h"
#include "state/texts.h"

namespace {

TEST(language_choice_test, TheLocaleChoosesAsGettextDoes) {
    struct row {
        host::locale_variables locale; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        const char* language;
    };
    const row rows[] = {
        // No locale, C, POSIX, an empty one: the program's own texts.
        {{}, "sr"},
        {{nullptr, nullptr, nullptr, "C.UTF-8"}, "sr"},
        {{nullptr, "C", nullptr, "de_DE.UTF-8"}, "sr"},
        {{nullptr, nullptr, "POSIX", nullptr}, "sr"},
        {{"", "", "", ""}, "sr"},
        // Any Serbian one: Serbian, in Cyrillic where the locale asks for it.
        {{nullptr, nullptr, nullptr, "sr_RS.UTF-8"}, "sr"},
        {{nullptr, nullptr, nullptr, "sr_RS@latin"}, "sr"},
        {{nullptr, nullptr, nullptr, "sr_ME.UTF-8"}, "sr"},
        {{nullptr, nullptr, nullptr, "sr_RS.UTF-8@cyrillic"}, "sr-Cyrl"},
        // A language the build has, its region left aside; one it lacks: English.
        {{nullptr, nullptr, nullptr, "en_GB.UTF-8"}, "en"},
        {{nullptr, nullptr, nullptr, "pt_BR.UTF-8"}, "pt"},
        {{nullptr, nullptr, nullptr, "ja_JP.UTF-8"}, "en"},
        {{nullptr, nullptr, nullptr, "x"}, "en"},
        // LC_ALL over LC_MESSAGES over LANG; an empty one as unset.
        {{nullptr, "fr_FR.UTF-8", "it_IT.UTF-8", "de_DE.UTF-8"}, "fr"},
        {{nullptr, nullptr, "it_IT.UTF-8", "de_DE.UTF-8"}, "it"},
        {{nullptr, "", "", "pl_PL.UTF-8"}, "pl"},
        // LANGUAGE's list first, its first language the build has; C or POSIX still win, as
        // gettext ignores LANGUAGE there; a list of none the build has is English.
        {{"de:en", nullptr, nullptr, nullptr}, "de"},
        {{"ja:uk:en", nullptr, nullptr, "de_DE.UTF-8"}, "uk"},
        {{"de:en", "C", nullptr, nullptr}, "sr"},
        {{"ja", nullptr, nullptr, "de_DE.UTF-8"}, "en"},
        {{"", nullptr, nullptr, "de_DE.UTF-8"}, "de"},
        {{"C", nullptr, nullptr, "de_DE.UTF-8"}, "sr"},
    };
    for (const row& r : rows) {
        const host::locale_variables& l = r.locale;
        SCOPED_TRACE(std::string("LANGUAGE=") + (l.language ? l.language : "(unset)") +
                     " LC_ALL=" + (l.lc_all ? l.lc_all : "(unset)") +
                     " LC_MESSAGES=" + (l.lc_messages ? l.lc_messages : "(unset)") +
                     " LANG=" + (l.lang ? l.lang : "(unset)"));
        EXPECT_STREQ(language_code(host::locale_language(l)), r.language);
    }
}

// --lang wins over the script's lang word, which wins over the desktop's.
TEST(language_choice_test, LangOverTheScriptOverTheDesktop) {
    const char* kept[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::string was[4];
    bool had[4];
    for (int i = 0; i < 4; ++i) {
        const char* v = std::getenv(kept[i]);
        had[i] = v != nullptr;
        if (v) was[i] = v;
        ::unsetenv(kept[i]);
    }
    ::setenv("LANG", "de_DE.UTF-8", 1);
    struct row {
        const char* command_line; // --lang's value, or null
        const char* script;
        const char* language;
    };
    const row rows[] = {
        {nullptr, "d", "de"},
        {nullptr, "lang fr d", "fr"},
        {"it", "lang fr d", "it"},
        {"sr", "d", "sr"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.command_line ? r.command_line : "-") + " / " + r.script);
        std::string error;
        ASSERT_TRUE(host::use_script_text(r.script, "k", error)) << error;
        const char* args[] = {"brownian", "--lang", r.command_line};
        const host::parse_result p = host::parse_options(r.command_line ? 3 : 1, args);
        ASSERT_EQ(p.action, host::parse_result::run) << p.message;
        host::options opts = p.opts;
        host::choose_language(opts);
        EXPECT_EQ(opts.lang, r.language);
    }
    host::use_script({});
    for (int i = 0; i < 4; ++i)
        if (had[i])
            ::setenv(kept[i], was[i].c_str(), 1);
        else
            ::unsetenv(kept[i]);
}

} // namespace
