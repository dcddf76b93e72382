#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The same command line and key script run twice with the same seed give identical pictures:
# the menu, an animation run with collisions and escapes, and the menu after it.
#
#   repeat.sh BROWNIAN WORKDIR
set -uo pipefail
brownian=$1 work=$2
rm -rf "$work" && mkdir -p "$work"/{1,2} && cd "$work" || exit 1
cat >run.keys <<'KEYS'
shot menu.png
right right enter
wait 300
shot frame300.png
esc
shot after.png
right right enter
wait 50
shot second_run.png
esc
KEYS
for n in 1 2; do
  (cd "$n" && timeout 60 "$brownian" --headless --seed 4321 --keys ../run.keys) ||
    { echo "run $n failed"; exit 1; }
done
fail=0
for shot in menu frame300 after second_run; do
  cmp -s "1/$shot.png" "2/$shot.png" || { echo "$shot.png differs between the two runs"; fail=1; }
done
# A different seed gives a different animation, so the comparison above can fail.
(mkdir -p 3 && cd 3 && timeout 60 "$brownian" --headless --seed 4322 --keys ../run.keys) || exit 1
cmp -s 1/frame300.png 3/frame300.png && { echo "seeds 4321 and 4322 drew the same frame"; fail=1; }
exit "$fail"
