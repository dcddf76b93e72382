#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `wait N` holds time on every screen: N frames at the pace, 1000 / 70 ms each, before the
# script's next key. For each screen, a film of the run with `wait N` lasts N frames longer than
# with `wait 0` (the film's own comment says how long it is), the screen that waited shows the
# same picture before and after the wait (the animation moves on, frame by frame), and the film
# holds a screen that stands still as one frame however long it waits, while the animation's
# frames grow with the wait.
#
#   waits.sh BROWNIAN PNGPROBE WORKDIR
set -uo pipefail
brownian=$1 pngprobe=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
command -v identify >/dev/null || { echo "no identify: install imagemagick to read films"; exit 1; }
fail=0

# name | the keys to the screen | the key that leaves it | still: the screen does not move
rows=(
  'menu||right|still'
  'about|enter|enter|still'
  'dialog|right enter|esc|still'
  'entry|right enter enter|esc esc|still'
  'refused|right enter down down enter "640" enter|space esc|still'
  'paused|right right enter wait 5 pause|space esc|still'
  'animation|right right enter|esc|moves'
)
ms_of() { strings "$1" | sed -n 's/^brownian: \([0-9]*\) ms of the screen$/\1/p' | head -1; }
for row in "${rows[@]}"; do
  IFS='|' read -r name to leave still <<<"$row"
  declare -A ms=() frames=()
  for n in 0 35 140; do
    d=$name-$n && mkdir -p "$d"
    printf '%s shot before.png wait %d shot after.png %s quit\n' "$to" "$n" "$leave" >"$d/run.keys"
    (cd "$d" && timeout 60 "$brownian" --headless --seed 1 --keys run.keys --record film.gif) ||
      { echo "$name, wait $n: the run failed"; fail=1; continue; }
    ms[$n]=$(ms_of "$d/film.gif")
    frames[$n]=$(identify "$d/film.gif" | wc -l)
    if [ "$still" = still ]; then
      "$pngprobe" "$d/after.png" --same 0,0,639,349="$d/before.png" >/dev/null ||
        { echo "$name, wait $n: the screen changed during the wait"; fail=1; }
    elif [ "$n" -gt 0 ] && "$pngprobe" "$d/after.png" --same 0,0,639,349="$d/before.png" >/dev/null; then
      echo "$name, wait $n: the animation stood still"; fail=1
    fi
  done
  for n in 35 140; do
    want=$((n * 1000 / 70))
    got=$((${ms[$n]:-0} - ${ms[0]:-0}))
    echo "$name: wait $n: the film is $got ms longer (wanted $want), ${frames[$n]} frames against ${frames[0]}"
    if [ "$got" -lt $((want - 15)) ] || [ "$got" -gt $((want + 15)) ]; then
      echo "  FAIL: $name, wait $n"; fail=1
    fi
  done
  if [ "$still" = still ] && [ "${frames[35]}" != "${frames[140]}" ]; then
    echo "  FAIL: $name: a screen that stands still is more frames the longer it waits"; fail=1
  fi
  if [ "$still" = moves ] && ! [ "${frames[0]}" -lt "${frames[35]}" -a "${frames[35]}" -lt "${frames[140]}" ]; then
    echo "  FAIL: $name: the animation's frames do not grow with the wait"; fail=1
  fi
  unset ms frames
done
exit $fail
