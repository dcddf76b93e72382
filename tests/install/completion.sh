#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completion as bash-completion loads it from an installed tree: `brownian --` offers
# exactly the options `brownian --help` prints, --lang exactly the languages the program takes
# (those its refusal of a bad one names), the file options the files of their kind (and folders),
# the number options nothing.
#
#   completion.sh BROWNIAN SHARE_DIR WORKDIR
#
# SHARE_DIR is the installed share/ folder, whose bash-completion/completions/brownian is loaded.
set -uo pipefail
brownian=$1 share=$2 work=$3
rm -rf "$work" && mkdir -p "$work/files/sub" && cd "$work" || exit 1
fail=0
say() { echo "$*"; fail=1; }
loader=/usr/share/bash-completion/bash_completion
[ -f "$loader" ] || { echo "no $loader: install bash-completion"; exit 1; }

"$brownian" --help >help.txt || { echo "brownian --help failed"; exit 1; }
# (An option too long for the column stands alone on its line, its words below.)
sed -nE 's/^  (--[a-z-]+)( [A-Z]+)?(  .*)?$/\1/p' help.txt | LC_ALL=C sort >help_options.txt
[ "$(wc -l <help_options.txt)" -ge 5 ] || { echo "too few options in --help:"; cat help.txt; exit 1; }
# "brownian: bad value '?' for --lang (de, el, ...)": the codes, sorted, on one line.
languages=$("$brownian" --lang '?' 2>&1 | sed -nE 's/.*--lang \((.*)\)$/\1/p' | tr -d ',' | tr ' ' '\n' |
  LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
[[ $languages == *en*sr* ]] || { echo "no languages in brownian --lang's refusal: '$languages'"; exit 1; }
e_languages=$(tr ' ' '\n' <<<"$languages" | grep '^e' | tr '\n' ' ' | sed 's/ $//')

# Each case: the words typed after `brownian`, the last one being completed ("_" for a new,
# empty word after a space), then what the completion must offer, sorted, after a '|'.
touch files/run.keys files/film.gif files/film.webm files/film.mp4 files/stats.csv files/plot.svg \
  files/de.po
while IFS='|' read -r typed wanted; do
  read -ra words <<<"$typed"
  [ "${words[-1]}" = _ ] && words[-1]=""
  got=$(cd files && XDG_DATA_DIRS=$share bash --norc --noprofile -c '
    source "$1" || exit 1
    shift
    __load_completion brownian || { echo "(no completion loaded)"; exit 0; }
    COMP_WORDS=(brownian "$@")
    COMP_CWORD=$#
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    how=$(complete -p brownian) && fn=${how#*-F } && fn=${fn%% *}
    "$fn" brownian "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}"' completion "$loader" "${words[@]}" | LC_ALL=C sort |
    tr '\n' ' ')
  [ "${got% }" = "$wanted" ] || say "'brownian $typed': offered '${got% }', wanted '$wanted'"
done <<CASES
--|$(tr '\n' ' ' <help_options.txt | sed 's/ $//')
--la|--lang
--lang _|$languages
--lang=|$languages
--lang e|$e_languages
--check-language _|de.po sub
--plot _|plot.svg sub
--record _|film.gif film.mp4 film.webm sub
--stats _|stats.csv sub
--trace=|stats.csv sub
--keys _|de.po film.gif film.mp4 film.webm plot.svg run.keys stats.csv sub
--seed _|
--headless _|
CASES
exit "$fail"
