#!/usr/bin/env bash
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
DISPLAY= check 1 "--headless"
unset DISPLAY
check 1 "--headless" --keys /dev/null

# A signal ends an endless animation at once, cleanly.
for sig in TERM INT; do
  printf 'right right enter wait 999999999\n' >endless.keys
  "$brownian" --headless --keys endless.keys --fps 0 >/dev/null 2>err.txt &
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
