#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# --describe: what the screen says, told as it changes. The walk of tests/describe_walk.json in
# both languages (describe_walk.py); then the file's first line with the look; the panel's values
# when it appears, from the statistics of the same frame, then at most every five seconds while
# they change, and its hiding at once; standard output; and a run with --describe shows the same
# screen as one without.
#
#   describe.sh BROWNIAN WORKDIR
set -uo pipefail
brownian=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail=0

python3 "$here/describe_walk.py" "$brownian" "$here/../describe_walk.json" walk || fail=1

# blocks FILE: the blocks after the first line, one a line, their lines joined by " | ".
blocks() { awk 'BEGIN { RS = ""; FS = "\n" } NR > 1 { s = $1; for (i = 2; i <= NF; ++i) s = s " | " $i; print s }' "$1"; }

printf 'right\n' >look.keys
timeout 60 "$brownian" --headless --seed 7 --look contrast --keys look.keys --describe look.txt ||
  { echo "look: the run failed"; fail=1; }
[ "$(head -n 1 look.txt)" = "# brownian: what the screen says, a block each time it changes (language sr, look contrast)" ] ||
  { echo "look: the first line is $(head -n 1 look.txt)"; fail=1; }

# The panel's first values are the first frame's, cut after two decimals as the panel cuts them,
# from the statistics file of the same run; in 1000 frames (over 14 s at 70 a second) they come
# again twice; d hides the panel, said at once.
printf 'right right enter wait 1000 d wait 5 esc\n' >panel.keys
timeout 60 "$brownian" --headless --seed 7 --keys panel.keys --describe panel.txt --stats panel.csv ||
  { echo "panel: the run failed"; fail=1; }
want=$(awk -F, 'function cut(v,  h) { h = int(100 * v); return sprintf("%d.%02d", int(h / 100), h % 100) }
  NR == 2 { printf "Vsr= %s Ek= %s T= %s", cut($5), cut($6), cut($7) }' panel.csv)
blocks panel.txt >panel.blocks
[ "$(sed -n 4p panel.blocks)" = "$want" ] || { echo "panel: its first values"; sed -n 4p panel.blocks; echo "-- wanted $want"; fail=1; }
[ "$(grep -c '^Vsr=' panel.blocks)" -eq 3 ] || { echo "panel: not 3 blocks of values in 1000 frames"; cat panel.blocks; fail=1; }
[ "$(sed -n 7p panel.blocks)" = "Panel sakriven" ] || { echo "panel: after d"; cat panel.blocks; fail=1; }

# Standard output, and a text changes nothing else of the run: its shot is the same.
printf 'right enter shot a.png\n' >same.keys
timeout 60 "$brownian" --headless --seed 7 --keys same.keys --describe - >stdout.txt ||
  { echo "stdout: the run failed"; fail=1; }
mv a.png described.png
timeout 60 "$brownian" --headless --seed 7 --keys same.keys || fail=1
cmp -s a.png described.png || { echo "--describe changed the screen"; fail=1; }
[ "$(blocks stdout.txt | tail -n 1)" = "PODESAVANJE: | izabrano: Broj molekula na ekranu: 30 | Brzina kretanja molekula: 30 | X-maksimum: 16000 | Y-maksimum: 8700 | Z-maksimum: 2500 | Relativna molekulska masa: 16 | Povratak u meni: OK" ] ||
  { echo "stdout: the last block is"; blocks stdout.txt | tail -n 1; fail=1; }
exit "$fail"
