#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The files a run leaves behind for a classroom: a run with --stats draws the very pictures of
# the same run without it, and its CSV has one line for each animation frame; a film made with
# --record holds --record-frames frames, the last of them the shot of the same moment at 4:3 (or
# with --raw-pictures as it is); the README's film has no frame shorter than 2/100 s and lasts
# the run's time; a file that cannot be written is refused at start with one line and status 2.
#
#   teach.sh BROWNIAN PNGPROBE WORKDIR
set -uo pipefail
brownian=$1 pngprobe=$2 work=$3 docs=$(cd "$(dirname "$0")/../../docs" && pwd)
rm -rf "$work" && mkdir -p "$work"/{plain,stats,shapes,readme} && cd "$work" || exit 1
command -v identify >/dev/null || { echo "no identify: install imagemagick to read films"; exit 1; }
fail=0

# Two runs of 40 and 25 frames, the panel switched off for the last 10 frames of the first.
cat >run.keys <<'KEYS'
right right enter
wait 29
shot a.png
d
wait 10
shot b.png
esc
right right enter
wait 24
shot c.png
esc
shot menu.png
KEYS
(cd plain && timeout 60 "$brownian" --headless --seed 7 --keys ../run.keys) || { echo "plain run failed"; exit 1; }
(cd stats && timeout 60 "$brownian" --headless --seed 7 --keys ../run.keys --stats s.csv) ||
  { echo "run with --stats failed"; exit 1; }
for shot in a b c menu; do
  cmp -s "plain/$shot.png" "stats/$shot.png" || { echo "$shot.png differs with --stats"; fail=1; }
done
# The two runs' lines: run 1 frames 1 to 41, run 2 frames 1 to 25 (each run's last frame is the
# one whose look reads Esc).
header=$(head -n1 stats/s.csv)
[ "$header" = "run,frame,brm,brmol,vsr,ek,t" ] || { echo "header: $header"; fail=1; }
runs=$(tail -n +2 stats/s.csv | cut -d, -f1,2 | awk -F, '{ last[$1] = $2; n[$1]++ }
  END { for (r in n) printf "%s:%s:%s ", r, n[r], last[r] }' | tr ' ' '\n' | sort | tr '\n' ' ')
[ "$runs" = "1:41:41 2:25:25 " ] || { echo "runs:frames:last frame: $runs"; fail=1; }

# A film bounded to 12 frames.
(cd stats && timeout 60 "$brownian" --headless --seed 7 --keys ../run.keys --record f.gif \
  --record-frames 12) || { echo "run with --record failed"; fail=1; }
frames=$(identify stats/f.gif 2>/dev/null | wc -l)
[ "$frames" -eq 12 ] || { echo "film of $frames frames, wanted 12"; fail=1; }

# A film's last frame is the screen at the end, the script's last shot: at 4:3 each of its rows
# a row of the shot, in order; with --raw-pictures the shot itself.
echo 'right right enter wait 30 shot s.png' >shapes/end.keys
for shape in 640x480 640x350; do
  raw=()
  [ "$shape" = 640x350 ] && raw=(--raw-pictures)
  (cd shapes && timeout 60 "$brownian" --headless --seed 7 --keys end.keys --record f.gif "${raw[@]}" &&
    convert f.gif -coalesce -delete 0--2 last.png) || { echo "$shape: no film"; fail=1; continue; }
  got=$(identify -format '%wx%h' shapes/last.png)
  [ "$got" = "$shape" ] || { echo "film of $got frames, wanted $shape"; fail=1; }
  if [ "$shape" = 640x480 ]; then
    "$pngprobe" shapes/last.png --rows-of shapes/s.png || fail=1
  else
    "$pngprobe" shapes/last.png --same 0,0,639,349=shapes/s.png || fail=1
  fi
done

# The README's film, made as the README says: no frame shorter than 2/100 s, and the film lasts
# the run's time within 1/100 s. Keys typed take no time; each look of the script's waits is a
# frame of time, 2/100 s at 50 frames a second.
(cd readme && timeout 60 "$brownian" --headless --seed 1 --fps 50 --keys "$docs/demo.keys" \
  --record demo.gif) || { echo "the README's film failed"; fail=1; }
looks=$(sed 's/#.*//' "$docs/demo.keys" | grep -oE 'wait +[0-9]+' | awk '{ n += $2 } END { print n }')
identify -format '%T\n' readme/demo.gif >readme/delays.txt
read -r frames shortest total < <(awk 'NR == 1 || $1 < min { min = $1 } { n++; s += $1 }
  END { print n, min, s }' readme/delays.txt)
[ "$frames" -gt 50 ] && [ "$shortest" -ge 2 ] ||
  { echo "README's film: $frames frames, the shortest $shortest hundredths"; fail=1; }
[ "$total" -ge $((2 * looks - 1)) ] && [ "$total" -le $((2 * looks + 1)) ] ||
  { echo "README's film lasts $total hundredths, the run $((2 * looks))"; fail=1; }

# Unwritable files: one line naming the option and the file, status 2, nothing run.
for option in --record --stats --trace; do
  timeout 10 "$brownian" --headless --keys run.keys "$option" missing/out >out.txt 2>err.txt
  got=$?
  [ "$got" -eq 2 ] || { echo "$option missing/out: status $got, wanted 2"; fail=1; }
  [ "$(wc -l <err.txt)" -eq 1 ] && grep -qF -- "$option: cannot write missing/out" err.txt ||
    { echo "$option missing/out said:"; cat err.txt; fail=1; }
  [ ! -e a.png ] || { echo "$option missing/out ran the script"; fail=1; }
done
exit "$fail"
