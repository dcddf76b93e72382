#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# --describe: the screen's texts, a block each time they change, for every screen. Each case is
# a key script and the last block it leaves (the screen it ends on, in reading order, with the
# highlighted item or row and the entry field's digits); the animation's panel gives a block
# when it appears and then at most every five seconds.
#
#   describe.sh BROWNIAN WORKDIR
set -uo pipefail
brownian=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail=0

# last_block FILE: the last block of a --describe file (blocks end with an empty line).
last_block() { awk 'BEGIN { RS = "" } { b = $0 } END { print b }' "$1"; }

menu_sr() { # the strip with item $1 highlighted
  local items=(DESK Podesavanje Simulacija Kraj) i
  for i in 0 1 2 3; do
    [ "$((i + 1))" = "$1" ] && printf 'izabrano: '
    printf '%s\n' "${items[$i]}"
  done
}
dialog_sr() { # the dialog with row $1 (0 to 6) highlighted, the values given after it
  local row=$1 labels=("Broj molekula na ekranu:" "Brzina kretanja molekula:" "X-maksimum:"
    "Y-maksimum:" "Z-maksimum:" "Relativna molekulska masa:" "Povratak u meni:") i
  shift
  echo "PODESAVANJE:"
  for i in 0 1 2 3 4 5 6; do
    [ "$i" = "$row" ] && printf 'izabrano: '
    printf '%s %s\n' "${labels[$i]}" "$1"
    shift
  done
}
defaults=(30 30 16000 8700 2500 16 OK)

# case NAME KEYS EXPECTED [OPTIONS...]: the run's last block is EXPECTED.
case_() {
  local name=$1 keys=$2 want=$3
  shift 3
  printf '%s\n' "$keys" >"$name.keys"
  if ! timeout 60 "$brownian" --headless --seed 7 --keys "$name.keys" --describe "$name.txt" \
    "$@"; then
    echo "$name: the run failed"; fail=1; return
  fi
  local got
  got=$(last_block "$name.txt")
  if [ "$got" != "$want" ]; then
    echo "$name: the last block is"; echo "$got"; echo "-- wanted"; echo "$want"; fail=1
  fi
}

case_ menu "" "$(menu_sr 1)"
case_ menu_item2 "right" "$(menu_sr 2)"
case_ menu_item4 "right right right" "$(menu_sr 4)"
case_ about "enter" "Simulacija Braunovog kretanja
Molekuli gasa u kutiji, u tri dimenzije
Verzija 1.0
izabrano: OK
$(menu_sr 1)"
case_ about_closed "enter enter" "$(menu_sr 1)"
case_ dialog "right enter" "$(dialog_sr 0 "${defaults[@]}")
$(menu_sr 2)"
case_ dialog_row3 "right enter down down" "$(dialog_sr 2 "${defaults[@]}")
$(menu_sr 2)"
case_ dialog_return_row "right enter down down down down down down down" \
  "$(dialog_sr 6 "${defaults[@]}")
$(menu_sr 2)"
case_ entry "right enter enter \"123\" backspace" "$(dialog_sr 0 "${defaults[@]}")
unos: 12
$(menu_sr 2)"
case_ accepted "right enter enter \"50\" enter" "$(dialog_sr 0 50 30 16000 8700 2500 16 OK)
$(menu_sr 2)"
case_ bad_input "right enter enter \"1\" enter" "$(dialog_sr 0 "${defaults[@]}")
Los unos
$(menu_sr 2)"
case_ dialog_closed "right enter esc" "$(menu_sr 2)"
# The panel's first block holds the first frame's values, cut after two decimals as the panel
# cuts them, from the statistics file of the same run.
printf 'right right enter wait 3\n' >animation.keys
timeout 60 "$brownian" --headless --seed 7 --keys animation.keys --describe animation.txt \
  --stats animation.csv || { echo "animation: the run failed"; fail=1; }
want=$(awk -F, 'function cut(v,  h) { h = int(100 * v); return sprintf("%d.%02d", int(h / 100), h % 100) }
  NR == 2 { printf "Vsr= %s Ek= %s T= %s", cut($5), cut($6), cut($7) }' animation.csv)
[ "$(last_block animation.txt)" = "$want
$(menu_sr 3)" ] || { echo "animation: the last block is"; last_block animation.txt; echo "-- wanted $want"; fail=1; }
case_ no_panel "right right enter wait 3 d wait 3" "$(menu_sr 3)"
case_ back "right right enter wait 3 esc" "$(menu_sr 1)"
case_ english "right enter down" "SETTINGS:
Number of molecules on screen: 30
highlighted: Speed of the molecules: 30
X-maximum: 16000
Y-maximum: 8700
Z-maximum: 2500
Relative molecular mass: 16
Back to the menu: OK
About
highlighted: Settings
Simulation
Exit" --lang en

# The panel's values: a block when it appears, then one every five seconds of the pace (350
# frames at 70 a second), however often the values change; hiding it is a block at once.
printf 'right right enter wait 1000 d wait 5 esc\n' >panel.keys
timeout 60 "$brownian" --headless --seed 7 --keys panel.keys --describe panel.txt ||
  { echo "panel: the run failed"; fail=1; }
panel_blocks=$(grep -c '^Vsr=' panel.txt)
[ "$panel_blocks" -eq 3 ] || { echo "panel: $panel_blocks blocks of values in 1000 frames, not 3"; fail=1; }
last=$(last_block panel.txt)
[ "$last" = "$(menu_sr 1)" ] || { echo "panel: ends on"; echo "$last"; fail=1; }
# The block after the values is the animation without the panel, written at once.
awk 'BEGIN { RS = "" } /^Vsr=/ { v = NR } END { print v }' panel.txt >values_at
hidden=$(awk -v n="$(cat values_at)" 'BEGIN { RS = "" } NR == n + 1 { print }' panel.txt)
[ "$hidden" = "$(menu_sr 3)" ] || { echo "panel: after d"; echo "$hidden"; fail=1; }

# Standard output, and a text changes nothing else of the run: its shot is the same.
printf 'right enter shot a.png\n' >same.keys
timeout 60 "$brownian" --headless --seed 7 --keys same.keys --describe - >stdout.txt ||
  { echo "stdout: the run failed"; fail=1; }
mv a.png described.png
timeout 60 "$brownian" --headless --seed 7 --keys same.keys || fail=1
cmp -s a.png described.png || { echo "--describe changed the screen"; fail=1; }
[ "$(last_block stdout.txt)" = "$(dialog_sr 0 "${defaults[@]}")
$(menu_sr 2)" ] || { echo "stdout: the last block is"; last_block stdout.txt; fail=1; }
exit "$fail"
