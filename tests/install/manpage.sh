#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual page against the program: the options `brownian --help` prints are the options the
# page describes, each with the same value word, and every key-script word the page lists is one
# the program takes.
#
#   manpage.sh BROWNIAN PAGE WORKDIR
#
# PAGE is the page's source (man macros), as installed but not compressed.
set -uo pipefail
brownian=$1 page=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail=0

# The lines of a section of the page's source, from its .SH to the next .SH.
section() {
  awk -v name="$1" '
    /^\.SH/ { title = $0; sub(/^\.SH +/, "", title); gsub(/"/, "", title); inside = (title == name); next }
    inside' "$page"
}
# A tag line of the source as it reads: macro names, font changes, quotes and \- gone.
plain() {
  sed -E 's/^\.[A-Z]+ //; s/\\f[BIRP]//g; s/\\-/-/g; s/\\\(dq/"/g; s/"//g; s/  +/ /g; s/ +$//'
}

# The options: "  --name VALUE   text" in --help; the tag after each .TP of OPTIONS in the page.
"$brownian" --help >help.txt || { echo "brownian --help failed"; exit 1; }
# (An option too long for the column stands alone on its line, its words below.)
sed -nE 's/^  (--[a-z-]+( [A-Z]+)?)(  .*)?$/\1/p' help.txt | sort >help_options.txt
section OPTIONS | awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' | plain | sort >page_options.txt
if [ "$(wc -l <help_options.txt)" -lt 5 ]; then
  echo "found only $(wc -l <help_options.txt) options in brownian --help:"; cat help.txt; fail=1
fi
if ! diff -u help_options.txt page_options.txt >options.diff; then
  echo "the options of brownian --help (-) and of the page's OPTIONS (+) differ:"
  cat options.diff; fail=1
fi
# ... and the synopsis names every option but those that run alone (--help, --version,
# --check-language) with its value word.
synopsis=$(section SYNOPSIS | plain | tr '\n' ' ' | sed -E 's/ ?([][]) ?/\1/g')
[[ $synopsis == *"brownian --check-language FILE"* ]] ||
  { echo "the synopsis lacks brownian --check-language FILE: $synopsis"; fail=1; }
while read -r option; do
  case $option in --help | --version | --check-language*) continue ;; esac
  [[ $synopsis == *"[$option]"* ]] || { echo "the synopsis lacks [$option]: $synopsis"; fail=1; }
done <help_options.txt

# The key-script words: the bold words of the tags of KEY SCRIPTS, each alone in a script.
section "KEY SCRIPTS" | awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' |
  grep -oE '(^\.BI? |\\fB)[a-z0-9]+' | sed -E 's/^(\.BI? |\\fB)//' >words.txt
if [ "$(wc -l <words.txt)" -lt 30 ]; then
  echo "found only $(wc -l <words.txt) key-script words in the page:"; cat words.txt; fail=1
fi
# A word the program refuses, to show that a refusal is seen.
echo "nosuchword" >>words.txt
while read -r word; do
  case $word in
    wait) script="wait 1" ;;
    shot) script="shot shot.png" ;;
    picture) script="picture picture.png" ;;
    key) script="key 1c0d" ;;
    seed) script="seed 7" ;;
    look) script="look contrast" ;;
    fps) script="fps 35" ;;
    lang) script="lang en" ;;
    *) script=$word ;;
  esac
  printf '%s\n' "$script" >word.keys
  timeout 10 "$brownian" --headless --seed 1 --keys word.keys >/dev/null 2>err.txt
  status=$?
  if [ "$word" = nosuchword ]; then
    [ "$status" -eq 2 ] || { echo "the script 'nosuchword' gave status $status, wanted 2"; fail=1; }
  elif [ "$status" -ne 0 ]; then
    echo "the page's key-script word '$word' gave status $status:"; cat err.txt; fail=1
  fi
done <words.txt

exit "$fail"
