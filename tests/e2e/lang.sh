#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The screens' language: --lang sr draws every screen exactly as no --lang does; --lang en changes
# the texts alone (every other pixel of the menu, the about box, the dialog with its bad-input box
# and an animation with its panel stays as in Serbian) and leaves the statistics bit for bit.
#
#   lang.sh BROWNIAN PNGPROBE WORKDIR
set -uo pipefail
brownian=$1 pngprobe=$2 work=$3
rm -rf "$work" && mkdir -p "$work"/{none,sr,en} && cd "$work" || exit 1
cat >screens.keys <<'KEYS'
shot menu.png
right shot menu2.png right shot menu3.png right shot menu4.png left left left
enter shot about.png enter
right enter shot dialog.png
enter "1" enter shot bad.png esc
down enter "50" enter shot accepted.png esc
right enter wait 40 shot panel.png d wait 3 shot nopanel.png esc
shot after.png
KEYS
shots="menu menu2 menu3 menu4 about dialog bad accepted panel nopanel after"
fail=0
for lang in none sr en; do
  args=()
  [ "$lang" = none ] || args=(--lang "$lang")
  (cd "$lang" && timeout 60 "$brownian" --headless --seed 7 --keys ../screens.keys \
    --stats s.csv --record f.gif "${args[@]}") || { echo "run with --lang $lang failed"; exit 1; }
done
for f in $shots s.csv f.gif; do
  [ -e "none/$f" ] || [ -e "none/$f.png" ] || { echo "no $f"; fail=1; }
done
for shot in $shots; do
  cmp -s "none/$shot.png" "sr/$shot.png" || { echo "$shot.png: --lang sr differs"; fail=1; }
done
cmp -s none/f.gif sr/f.gif || { echo "film: --lang sr differs"; fail=1; }
cmp -s none/s.csv sr/s.csv || { echo "statistics: --lang sr differs"; fail=1; }
cmp -s sr/s.csv en/s.csv || { echo "statistics: --lang en differs"; fail=1; }

# English: every screen differs where its texts stand, and only there.
differs() { # differs SHOT AREA...: the English shot differs from the Serbian one in each area
  local shot=$1
  shift
  for area in "$@"; do
    "$pngprobe" "en/$shot.png" --same "$area=sr/$shot.png" >/dev/null &&
      { echo "$shot.png: the Serbian text in $area"; fail=1; }
  done
}
for shot in $shots; do
  differs "$shot" 161,331,319,348 # "Podesavanje", on the strip of every screen
done
differs menu 1,331,159,348 321,331,479,348 481,331,639,348
differs about 176,101,489,148 176,150,489,168 176,170,489,188
for row in 0 1 2 3 4 5 6; do
  differs dialog "101,$((99 + 20 * row)),258,$((114 + 20 * row))"
done
differs dialog 121,61,279,79
differs bad 231,251,289,269
differs panel 11,231,40,249
same() { # same SHOT AREA...: the English shot equals the Serbian one in each area
  local shot=$1
  shift
  for area in "$@"; do
    "$pngprobe" "en/$shot.png" --same "$area=sr/$shot.png" || { echo "  in $shot.png"; fail=1; }
  done
}
for shot in menu menu2 menu3 menu4 nopanel after; do
  same "$shot" 0,0,639,329
done
# The about box's panel is (175, 100)-(490, 225), the dialog's (100, 50)-(300, 280).
same about 0,0,639,99 0,226,639,329 0,100,174,225 491,100,639,225
for shot in dialog bad accepted; do
  same "$shot" 0,0,99,329 301,0,639,329 100,0,300,49 100,281,300,329
done
# The panel's labels stand in rows 236 to 248 of the screen; its bars below, the balls around.
same panel 0,0,639,230 222,0,639,329 0,250,639,329
exit "$fail"
