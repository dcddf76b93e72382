#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One result in every build type: the same seeded runs by two builds of the program (a Debug and
# a Release build) give the same statistics and the same pictures, byte for byte. Three runs: the
# defaults; 100 molecules at speed 100 in the narrowest box (641 x 351) with Z 200 and Mr 1; and
# the 32500 cube with Z 32500.
#
#   buildtypes.sh BROWNIAN_A BROWNIAN_B WORKDIR
set -uo pipefail
a=$1 b=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
# The dialog's rows: molecules, speed, X, Y, Z, Mr; each value typed on its row.
settings() {
  local keys="right enter" first=1
  for v in "$@"; do
    [ "$first" -eq 1 ] || keys+=" down"
    first=0
    [ "$v" = "-" ] || keys+=" enter \"$v\" enter"
  done
  echo "$keys esc right"
}
printf '%s\n' "right right" >defaults.prefix
settings 100 100 641 351 200 1 >narrow.prefix
settings - - 32500 32500 32500 >cube.prefix
fail=0
for run in defaults narrow cube; do
  { cat "$run.prefix"; echo "enter wait 500 shot $run-500.png wait 1500 shot $run-2000.png esc"; } \
    >"$run.keys"
  for build in a b; do
    mkdir -p "$build"
    (cd "$build" && timeout 300 "${!build}" --headless --seed 2 --keys "../$run.keys" \
      --stats "$run.csv") || { echo "$run: build $build failed"; exit 1; }
  done
  [ "$(wc -l <"a/$run.csv")" -gt 2000 ] || { echo "$run: too few statistics lines"; fail=1; }
  for f in "$run.csv" "$run-500.png" "$run-2000.png"; do
    if ! cmp -s "a/$f" "b/$f"; then
      echo "$f differs between the builds"
      [ "${f##*.}" = csv ] && diff "a/$f" "b/$f" | sed -n '2p;4p'
      fail=1
    fi
  done
done
[ "$fail" -eq 0 ] && echo "the builds agree on every run"
exit "$fail"
