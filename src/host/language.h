// SPDX-License-Identifier: MIT
// The run's language: --lang's, else the key script's lang word, else the desktop's, read from
// the locale's variables as gettext reads them.
#pragma once

namespace host {

struct options;

// The locale's variables that name a language, each null where unset.
struct locale_variables {
    const char* language = nullptr;    // LANGUAGE: a list, "de:en"
    const char* lc_all = nullptr;      // LC_ALL
    const char* lc_messages = nullptr; // LC_MESSAGES
    const char* lang = nullptr;        // LANG
};
// This process's.
locale_variables desktop_locale();

// The language (state/texts.h) the locale asks for, as gettext finds a program's catalogue: the
// locale is the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty; LANGUAGE's list,
// where set and not empty, comes before it, unless the locale is C or POSIX, which asks for the
// program's own texts. The best match among the build's languages of the first that names any:
// Serbian for no locale at all, C, POSIX (C.UTF-8 too) or any Serbian one (sr_RS, sr_RS@latin;
// sr_RS@cyrillic in Cyrillic), English for a locale the build has no language for (ja_JP).
int locale_language(const locale_variables& locale);

// main, once the key script is loaded: the language of the run, --lang's, else the script's lang
// word, else the desktop's, made opts.lang.
void choose_language(options& opts);

} // namespace host
