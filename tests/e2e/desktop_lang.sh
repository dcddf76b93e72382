#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The desktop's language: without --lang the program speaks the locale's language as gettext
# finds it (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG), the program's own Serbian for no locale, C
# or a Serbian one, English for one the build has no language for; --lang wins over each. The
# first screen of each row is the first screen of --lang's language. A run's saved keys keep its
# language: replayed on a desktop of another language, with no option, the film (every screen
# the run showed) and the plot are the recorded run's byte for byte; --lang still overrides it.
#
#   desktop_lang.sh BROWNIAN WORKDIR
set -uo pipefail
brownian=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail=0
# The program with none of the locale's variables but those given: run_in VAR=VALUE... -- ARGS.
run_in() {
  local vars=()
  while [ "$1" != -- ]; do vars+=("$1"); shift; done
  shift
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "${vars[@]}" timeout 60 "$brownian" "$@"
}

echo 'shot first.png' >first.keys
for lang in sr en de fr; do
  run_in -- --headless --keys first.keys --lang "$lang" && mv first.png "lang-$lang.png" ||
    { echo "--lang $lang failed"; exit 1; }
done
# The four first screens differ, so that each row below can fail.
for a in sr en de; do
  for b in en de fr; do
    [ "$a" \< "$b" ] || [ "$a" = sr ] || continue
    [ "$a" = "$b" ] && continue
    cmp -s "lang-$a.png" "lang-$b.png" && { echo "the first screens of $a and $b are the same"; fail=1; }
  done
done

# Each row: the locale's variables (or "-" for none), the language of its first screen.
while read -r vars want; do
  [ -n "$vars" ] || continue
  read -ra set <<<"${vars//,/ }"
  [ "$vars" = - ] && set=()
  run_in "${set[@]}" -- --headless --keys first.keys || { echo "$vars: the run failed"; fail=1; continue; }
  cmp -s first.png "lang-$want.png" || { echo "$vars: the first screen is not in $want"; fail=1; }
  run_in "${set[@]}" -- --headless --keys first.keys --lang fr || { echo "$vars --lang fr failed"; fail=1; }
  cmp -s first.png lang-fr.png || { echo "$vars: --lang fr did not win"; fail=1; }
done <<'ROWS'
LANGUAGE=de:en de
LC_ALL=C sr
LANG=sr_RS.UTF-8 sr
LANG=sr_RS@latin sr
LANG=en_GB.UTF-8 en
LANG=ja_JP.UTF-8 en
- sr
LANG=,LC_ALL= sr
LC_MESSAGES=de_DE.UTF-8,LANG=en_GB.UTF-8 de
LANGUAGE=de,LC_ALL=C.UTF-8 sr
ROWS

# A lesson on every screen: the about box, the dialog with a value refused ("Los unos") and one
# taken, the animation with the panel and without it, a second run.
cat >tour.keys <<'KEYS'
wait 10 enter wait 20 enter
right enter wait 10 enter "1" enter wait 10 esc down enter "50" enter wait 10 esc
right enter wait 30 d wait 20 d wait 10 esc right right enter wait 20 esc
KEYS
outputs=(--record film.gif --plot plot.svg)
# Recorded in English (by --lang) and in Ukrainian (the desktop's), each replayed on a German
# desktop with no option.
mkdir -p en uk
(cd en && run_in LANG=de_DE.UTF-8 -- --headless --seed 7 --lang en --keys ../tour.keys \
  --save-keys saved.keys "${outputs[@]}") || { echo "the English run failed"; exit 1; }
(cd uk && run_in LANG=uk_UA.UTF-8 -- --headless --seed 7 --keys ../tour.keys \
  --save-keys saved.keys "${outputs[@]}") || { echo "the Ukrainian run failed"; exit 1; }
for lang in en uk; do
  grep -qx "lang $lang" "$lang/saved.keys" || { echo "$lang: no 'lang $lang' in the saved keys"; fail=1; }
  mkdir -p "$lang/replay"
  (cd "$lang/replay" && run_in LANG=de_DE.UTF-8 -- --headless --keys ../saved.keys "${outputs[@]}") ||
    { echo "$lang: the replay failed"; fail=1; continue; }
  for f in film.gif plot.svg; do
    cmp -s "$lang/$f" "$lang/replay/$f" || { echo "$lang: the replay's $f is not the run's"; fail=1; }
  done
done
cmp -s en/film.gif uk/film.gif && { echo "the English and the Ukrainian films are the same"; fail=1; }
# --lang over the script's word: the English recording replayed in French is the French run.
mkdir -p fr fr/replay
(cd fr && run_in -- --headless --seed 7 --lang fr --keys ../tour.keys "${outputs[@]}" &&
  cd replay && run_in LANG=de_DE.UTF-8 -- --headless --lang fr --keys ../../en/saved.keys "${outputs[@]}") ||
  { echo "the French runs failed"; fail=1; }
for f in film.gif plot.svg; do
  cmp -s "fr/$f" "fr/replay/$f" || { echo "--lang fr over 'lang en': the $f is not French"; fail=1; }
done
exit "$fail"
