#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A language is one PO file: a copy of the sources with a catalogue added to its po/ and nothing
# else changed builds (its catalogue checked on the screens by the build), and the new language
# is one --lang takes, --help names and the bash completion offers, and its screens show its
# words.
#
#   add_language.sh SOURCE_DIR CATALOGUE.po WORKDIR
#
# CATALOGUE's name is the language's code (tests/e2e/cases/eo.po: Esperanto, a fixture).
set -uo pipefail
source=$1 catalogue=$2 work=$3
code=$(basename "$catalogue" .po)
rm -rf "$work" && mkdir -p "$work/tree" || exit 1
fail=0
say() { echo "$*"; fail=1; }

# The sources as they stand, tracked and new, without the build folders.
(cd "$source" && { git ls-files -co --exclude-standard 2>/dev/null || find . -type f \
  -not -path './build*' -not -path './.git/*' -not -path '*/node_modules/*'; } |
  grep -v '^\./build\|^build/' | tar -cf - -T -) | tar -xf - -C "$work/tree" ||
  { echo "cannot copy the sources"; exit 1; }
[ -e "$work/tree/po/$code.po" ] && { echo "po/$code.po is there already"; exit 1; }
cp "$catalogue" "$work/tree/po/" || exit 1

jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
cmake -S "$work/tree" -B "$work/build" -DCMAKE_BUILD_TYPE=Debug -DBROWNIAN_TESTS=OFF \
  >"$work/configure.log" 2>&1 || { echo "configure failed:"; tail -20 "$work/configure.log"; exit 1; }
cmake --build "$work/build" -j"$jobs" --target brownian catalogues_checked completion \
  >"$work/build.log" 2>&1 || { echo "the build failed:"; tail -30 "$work/build.log"; exit 1; }
brownian=$work/build/brownian
[ -s "$work/build/po/$code.png" ] || say "the build made no sheet of the screens of $code.po"

# --lang takes it and --help names it by its own name.
name=$(sed -n '/^msgctxt "language.name"/,/^msgstr/s/^msgstr "\(.*\)"$/\1/p' "$catalogue")
"$brownian" --help >"$work/help.txt" || say "brownian --help failed"
grep -q " $code $name" "$work/help.txt" || say "--help does not name $code $name"
"$brownian" --lang '?' 2>"$work/refused.txt"
grep -q "[(, ]$code[,)]" "$work/refused.txt" || say "--lang's refusal does not list $code: $(cat "$work/refused.txt")"
# The completion offers it.
grep -q "compgen -W '.*\b$code\b.*' -- \"\$cur\"" "$work/build/packaging/brownian.bash-completion" ||
  say "the bash completion does not offer $code"

# Its screens show its words: the menu's first label as the catalogue has it, in --describe.
label=$(sed -n '/^msgctxt "menu.about"/,/^msgstr/s/^msgstr " *\(.*\)"$/\1/p' "$catalogue")
(cd "$work" && printf 'right right right enter\n' >quit.keys &&
  "$brownian" --headless --seed 1 --lang "$code" --keys quit.keys --describe described.txt) ||
  say "brownian --lang $code failed"
grep -q "$label" "$work/described.txt" || say "the menu in $code does not show '$label':"
exit "$fail"
