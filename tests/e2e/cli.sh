#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The command line and the ways the program ends: each bad option or value is one line on
# standard error naming the word, with status 2; no display is status 1 with a hint; SIGTERM and
# SIGINT end a running animation with status 0.
#
#   cli.sh BROWNIAN WORKDIR
set -uo pipefail
brownian=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail=0

# check STATUS TEXT ARGS...: exit status STATUS; with status 0 standard output, otherwise
# standard error, holds TEXT; a fault is exactly one line.
check() {
  local want=$1 text=$2
  shift 2
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$brownian" "$@" >out.txt 2>err.txt
  local got=$? where=err.txt
  [ "$want" -eq 0 ] && where=out.txt
  if [ "$got" -ne "$want" ]; then
    echo "brownian $*: status $got, wanted $want"; cat err.txt; fail=1; return
  fi
  if ! grep -qF -- "$text" "$where"; then
    echo "brownian $*: no \"$text\" in:"; cat "$where"; fail=1
  fi
  if [ "$want" -ne 0 ] && [ "$(wc -l <err.txt)" -ne 1 ]; then
    echo "brownian $*: wanted one line on standard error, got:"; cat err.txt; fail=1
  fi
}

check 0 "brownian " --version
check 0 "--headless" --help
check 2 "'--bogus'" --bogus
check 2 "'seven'" --headless seven
check 2 "'70000'" --seed 70000
check 2 "'-3'" --fps=-3
check 2 "'--scale'" --scale
check 2 "'--fullscreen'" --fullscreen=yes
check 2 "missing.keys" --headless --keys missing.keys
check 2 "'65536'" --seed 65536
check 2 "'-1'" --seed -1
check 2 "'1x'" --seed 1x
check 2 "''" --seed ''
check 2 "'1001'" --fps 1001
check 2 "'0'" --scale 0
check 2 "'9'" --scale 9
check 2 "'--seed' needs a value" --seed
check 2 "'--seed' needs a value" --seed --headless
check 2 "'--headless' takes no value" --headless=yes
check 2 "bad value '' for --keys" --keys=
check 2 "'-x'" -x
check 2 "cannot read key script .: Is a directory" --headless --keys .
check 2 "bad value 'ja' for --lang (" --lang ja
check 2 "'--lang' needs a value" --lang
check 2 "bad value '' for --trace" --trace=
check 2 "--stats and --trace name the same file" --headless --stats same.csv --trace ./same.csv
check 2 "--stats and --describe name the same file" --headless --stats d.txt --describe ./d.txt
check 2 "--describe: " --headless --describe no/such/folder/d.txt
printf 'esc\n' >own.keys
check 2 "--keys and --trace name the same file" --headless --keys own.keys --trace own.keys
[ "$(cat own.keys)" = esc ] || { echo "--trace over the key script changed it"; fail=1; }

# Key scripts, each with one fault: the file, the line and the word, and nothing is run (the
# shot before the fault is never taken).
script() {
  local want=$1
  shift
  printf 'shot never.png\n%b\n' "$@" >bad.keys
  check 2 "$want" --headless --keys bad.keys
  [ ! -e never.png ] || { echo "bad.keys ($*): ran before its fault"; rm -f never.png; fail=1; }
}
script "bad.keys:3: 'sideways' is not a key script word" "right\nsideways"
script "bad.keys:4: 'F10' is not a key script word" "\n\nF10"
script "bad.keys:2: 'wait' needs a number" "wait"
script "bad.keys:2: 'x' is not a number of looks" "wait x"
script "bad.keys:2: '-5' is not a number of looks" "wait -5"
script "bad.keys:2: '1000000000' is not a number of looks" "wait 1000000000"
script "bad.keys:2: '\"abc' has no closing quote" '"abc\nright'
script "holds a character no key types" '"caf\xc3\xa9"'
script "bad.keys:2: 'shot' needs a file name" "shot"
script "bad.keys:2: '\"\"' is not a file name" 'shot ""'
# Not a pipe into check, which would run it in a subshell whose failure is lost.
check 2 "standard input:2: 'bogus' is not a key script word" --headless --keys - \
  < <(printf 'right\nbogus\n')
DISPLAY= check 1 "--headless"
unset DISPLAY
check 1 "--headless" --keys /dev/null

# A signal ends an endless animation at once, cleanly.
for sig in TERM INT; do
  printf 'right right enter wait 999999999\n' >endless.keys
  # SIGINT back to its default, which a script's `&` would have ignored (and the program keeps).
  env --default-signal=INT "$brownian" --headless --keys endless.keys --fps 0 >/dev/null 2>err.txt &
  pid=$!
  sleep 0.5
  kill -"$sig" "$pid"
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "SIG$sig did not end the animation"; kill -KILL "$pid"; fail=1
  fi
  wait "$pid"; got=$?
  [ "$got" -eq 0 ] || { echo "SIG$sig: status $got, wanted 0"; cat err.txt; fail=1; }
done
exit "$fail"
