// SPDX-License-Identifier: MIT
#include "host/language.h"

#include <cstdlib>
#include <string_view>

#include "host/keyscript.h"
#include "host/options.h"
#include "state/texts.h"

namespace host {

namespace {

// A variable that is set and not empty; gettext takes an empty one as unset.
std::string_view given(const char* value) { return value && *value ? value : std::string_view(); }

// The locale that asks for no translation: C or POSIX, with an encoding or a modifier or not.
bool untranslated(std::string_view name) {
    name = name.substr(0, name.find_first_of(".@"));
    return name == "C" || name == "POSIX";
}

} // namespace

locale_variables desktop_locale() {
    return {std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
            std::getenv("LANG")};
}

int locale_language(const locale_variables& locale) {
    std::string_view name = given(locale.lc_all);
    if (name.empty()) name = given(locale.lc_messages);
    if (name.empty()) name = given(locale.lang);
    const bool named = !name.empty();
    if (named && untranslated(name)) return program_language();
    // LANGUAGE's list stands for the locale's language where it is given.
    const std::string_view list = given(locale.language);
    const std::string_view wanted = list.empty() ? name : list;
    if (wanted.empty()) return program_language();
    if (untranslated(wanted)) return program_language(); // LANGUAGE=C
    const int best = best_language(wanted);
    if (best >= 0) return best;
    return find_language("en");
}

void choose_language(options& opts) {
    if (opts.lang_named) return;
    const int from_script = script_language();
    const int language = from_script >= 0 ? from_script : locale_language(desktop_locale());
    opts.lang = language_code(language);
}

} // namespace host
