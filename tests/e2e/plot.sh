#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# --plot: the SVG picture of a run's statistics against the statistics file of the same run
# (plot_check.py), in both languages, for two short runs (every frame a point) and two runs of
# 20 000 frames (each pixel column's least and greatest), at 10 000 frames and one more; a run
# with no animation frame leaves a file as it was and tells standard output so;
# drawn by librsvg (rsvg-convert) into PNGs left in WORKDIR to be looked at; the README's plot
# as its key script makes it; the run's other
# files the same with --plot and without; its faults refused at start like every other file's.
#
#   plot.sh BROWNIAN WORKDIR
set -uo pipefail
brownian=$1 work=$2 here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail=0
say() { echo "$*"; fail=1; }
command -v rsvg-convert >/dev/null || { echo "no rsvg-convert: install librsvg2-bin"; exit 1; }

printf 'right right enter wait 300 shot a.png esc right right enter wait 200 esc\n' >short.keys
printf 'right right enter wait 12000 esc right right enter wait 8000 esc\n' >long.keys
printf 'quit\n' >none.keys
# A run's last frame is the one whose look reads Esc: 10 000 frames, then one more.
printf 'right right enter wait 9999 esc\n' >all.keys
printf 'right right enter wait 10000 esc\n' >over.keys
# name, key script, language, seed
while read -r name keys lang seed; do
  timeout 60 "$brownian" --headless --seed "$seed" --lang "$lang" --keys "$keys" \
    --stats "$name.csv" --plot "$name.svg" >out.txt 2>err.txt ||
    { say "$name: status $?"; cat err.txt; continue; }
  [ -s out.txt ] || [ -s err.txt ] && { say "$name: output besides the files:"; cat out.txt err.txt; }
  python3 "$here/plot_check.py" "$name.svg" "$name.csv" "$lang" >check.txt || { sed "s/^/$name: /" check.txt; fail=1; }
  rsvg-convert "$name.svg" -o "$name.png" 2>rsvg.txt && [ ! -s rsvg.txt ] ||
    { say "$name: rsvg-convert:"; cat rsvg.txt; continue; }
  size=$(identify -format '%wx%h' "$name.png")
  [ "$size" = 800x770 ] || say "$name: drawn at $size, wanted 800x770"
done <<CASES
short-sr short.keys sr 7
short-en short.keys en 7
long-sr long.keys sr 3
long-en long.keys en 3
all all.keys en 5
over over.keys en 5
CASES
[ "$(wc -l <all.csv)" -eq 10001 ] && [ "$(wc -l <over.csv)" -eq 10002 ] ||
  say "statistics of $(wc -l <all.csv) and $(wc -l <over.csv) lines, wanted 10001 and 10002"
grep -q 'over 10000 frames' all.svg && say "10000 frames are said to be columns"
grep -q 'over 10000 frames' over.svg || say "10001 frames are not said to be columns"
# No animation frame: a file there stays as it was; standard output gets the plot saying so.
echo old >none.svg
timeout 10 "$brownian" --headless --keys none.keys --plot none.svg || say "--plot after quit failed"
[ "$(cat none.svg)" = old ] || say "a run without animation frames replaced none.svg"
timeout 10 "$brownian" --headless --lang en --keys none.keys --plot - >none-out.svg ||
  say "--plot - after quit failed"
python3 -c 'import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])' none-out.svg &&
  grep -q 'no animation frame' none-out.svg || say "the plot of no frame does not say so"

# The README's plot is the one its key script makes now.
docs=$(cd "$here/../../docs" && pwd)
timeout 60 "$brownian" --headless --seed 1 --keys "$docs/plot.keys" --plot readme.svg \
  --stats readme.csv || say "the README's plot failed"
python3 "$here/plot_check.py" readme.svg readme.csv sr >check.txt || { sed 's/^/readme: /' check.txt; fail=1; }
cmp -s readme.svg "$docs/plot.svg" ||
  say "docs/plot.svg is not what docs/plot.keys makes now: remake it as that file says"

# The run's other files and its pictures are the same with the plot and without (the last
# case to write a.png was short-en).
mkdir plain && (cd plain && timeout 60 "$brownian" --headless --seed 7 --lang en --keys ../short.keys \
  --stats short.csv) || say "the run without --plot failed"
cmp -s plain/short.csv short-en.csv || say "the statistics differ with --plot"
cmp -s plain/a.png a.png || say "the shot differs with --plot"

# Faults found at start: one line, status 2, nothing written.
while IFS='|' read -r args wanted; do
  # shellcheck disable=SC2086
  timeout 10 "$brownian" --headless --keys none.keys $args >out.txt 2>err.txt
  status=$?
  [ "$status" -eq 2 ] && [ "$(wc -l <err.txt)" -eq 1 ] && grep -qF -- "$wanted" err.txt ||
    { say "'$args': status $status, wanted 2 and one line with '$wanted':"; cat err.txt; }
  [ -e taken.svg ] && say "'$args' made taken.svg"
done <<CASES
--plot no/such/folder/p.svg|--plot
--plot taken.svg --stats taken.svg|name the same file
--plot - --stats -|name the same file
--plot|needs a value
--plot=|bad value
CASES
exit "$fail"
