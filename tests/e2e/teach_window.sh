#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window's keys for a classroom, under Xvfb: Pause holds the picture and says so in the
# title, and the key that ends it is lost; F12 saves numbered screenshots and names them with
# their folder in the title, and a folder that cannot be written is said there while the program goes on; F12's
# pictures are the window's own pixels at 4:3 and, with --raw-pictures, the key script's shot of
# the same moment; a film and the statistics made in the window are whole when SIGTERM ends the
# program or the window is closed, and a film at 70 frames a second has no frame shorter than
# 2/100 s and lasts as long as the screen was filmed.
#
#   teach_window.sh BROWNIAN PNGPROBE XCLOSE WORKDIR
#
# Exit status 77 (skipped) when Xvfb or xdotool is not installed.
set -uo pipefail
brownian=$1 pngprobe=$2 xclose=$3 work=$4 here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
. "$here/xsession.sh"
command -v identify >/dev/null || { echo "no identify: install imagemagick to read films"; exit 1; }
start_x

# title_is TEXT: within five seconds the window's title is TEXT.
title_is() {
  local got=''
  for _ in $(seq 50); do
    got=$(xdotool getwindowname "$wid" 2>/dev/null)
    [ "$got" = "$1" ] && return 0
    sleep 0.1
  done
  echo "title \"$got\", wanted \"$1\""; fail=1
}
# take NAME: the screen as NAME.png.
take() { import -window root "$1.png" 2>/dev/null || { echo "cannot take $1"; fail=1; }; }
# appears FILE: FILE is there within five seconds.
appears() {
  for _ in $(seq 50); do [ -s "$1" ] && return 0; sleep 0.1; done
  echo "no $1"; fail=1; return 1
}
# film_of FILE N: FILE is a GIF that holds more than N frames.
film_of() {
  local frames
  frames=$(identify "$1" 2>/dev/null | wc -l)
  [ "$frames" -gt "$2" ] || { echo "$1: a film of $frames frames"; fail=1; }
}

started_ns=$(date +%s%N)
# Started in the home folder, as the desktop's menu starts it: the title says where F12 saved.
HOME=$work start --seed 1 --record film.gif --stats stats.csv
IFS=, read -r l t w h <<<"$area"
box="$l,$t,$((l + w - 1)),$((t + h - 1))" # the window's pixels on the screen
title_is "brownian"
xdotool key Right Right Return
sleep 1
xdotool key Pause
title_is "brownian - paused"
take paused1
sleep 0.5
take paused2
"$pngprobe" paused2.png --same "$box=paused1.png" >/dev/null ||
  { echo "the picture moved while paused"; fail=1; }
"$pngprobe" paused2.png --area "$area" 12,300=AAAAAA 176,321=AA0000 || fail=1

# F12 while paused: the held picture, twice, in two files.
xdotool key F12
appears brownian-0001.png && "$pngprobe" brownian-0001.png --area 0,0,640,480 12,300=AAAAAA 176,321=AA0000
title_is "brownian - paused - saved ~/brownian-0001.png"
xdotool key F12
appears brownian-0002.png && { cmp -s brownian-0001.png brownian-0002.png ||
  { echo "two screenshots of a held picture differ"; fail=1; }; }
title_is "brownian - paused - saved ~/brownian-0002.png"

# d ends the pause and is lost: the panel stays on while the molecules move again; the message
# leaves the title after a few seconds.
xdotool key d
title_is "brownian - saved ~/brownian-0002.png"
take running1
sleep 0.3
take running2
"$pngprobe" running2.png --same "$box=running1.png" >/dev/null &&
  { echo "the picture stood still after the pause"; fail=1; }
"$pngprobe" running2.png --area "$area" 12,300=AAAAAA 176,321=AA0000 || fail=1
title_is "brownian"
kill -TERM "$brownian_pid"
ended "SIGTERM in the animation"
ran_ms=$((($(date +%s%N) - started_ns) / 1000000))
film_of film.gif 20
# Its frames: none shorter than 2/100 s, all of them together the time the film's comment says
# the screen was filmed, within 1/100 s, which is the program's run but its start.
filmed_ms=$(identify -format '%c' film.gif | grep -oE '[0-9]+ ms of the screen' | grep -oE '^[0-9]+')
read -r frames shortest total < <(identify -format '%T\n' film.gif | awk 'NR == 1 || $1 < min { min = $1 }
  { n++; s += $1 } END { print n, min, s }')
echo "a film at 70 frames a second: $frames frames, the shortest $shortest hundredths, $total in all"
[ "$shortest" -ge 2 ] || { echo "a frame of $shortest hundredths"; fail=1; }
if [ -z "$filmed_ms" ] || [ $((10 * total - filmed_ms)) -gt 10 ] || [ $((filmed_ms - 10 * total)) -gt 10 ] ||
  [ "$filmed_ms" -gt "$ran_ms" ] || [ "$filmed_ms" -lt $((ran_ms - 5000)) ]; then
  echo "the film lasts $total hundredths, filmed ${filmed_ms:-?} ms of a run of $ran_ms ms"; fail=1
fi
lines=$(tail -n +2 stats.csv | grep -c '^1,')
[ "$lines" -gt 20 ] || { echo "$lines lines of statistics"; fail=1; }

# Closing the window also leaves a whole film.
start --seed 1 --record closed.gif
xdotool key Right Right Return
sleep 0.5
"$xclose" "$wid"
ended "window closed in the animation"
film_of closed.gif 5

# F12 while a key script's pause holds the picture of its shot: at 4:3 the window's own pixels
# at its first size, every row a row of the shot; with --raw-pictures the shot itself.
for shape in 640x480 640x350; do
  mkdir "$shape" && cd "$shape" || exit 1
  raw=()
  [ "$shape" = 640x350 ] && raw=(--raw-pictures)
  echo 'right right enter wait 30 shot s.png pause' >held.keys
  start --seed 1 --keys held.keys "${raw[@]}"
  title_is "brownian - paused"
  take held
  xdotool key F12
  if appears brownian-0001.png; then
    got=$(identify -format '%wx%h' brownian-0001.png)
    [ "$got" = "$shape" ] || { echo "F12: a picture of $got, wanted $shape"; fail=1; }
    if [ "$shape" = 640x480 ]; then
      IFS=, read -r l t w h <<<"$area"
      convert held.png -crop "${w}x$h+$l+$t" +repage window.png
      "$pngprobe" brownian-0001.png --same 0,0,639,479=window.png --rows-of s.png || fail=1
    else
      "$pngprobe" brownian-0001.png --same 0,0,639,349=s.png || fail=1
    fi
  fi
  kill -TERM "$brownian_pid"
  ended "SIGTERM while paused ($shape)"
  cd .. || exit 1
done

# Outside the home folder the title names the whole path, a byte a terminal would act on
# escaped.
mkdir -p "$work/odd"$'\e'"name" && cd "$work/odd"$'\e'"name" || exit 1
HOME=/nonexistent start --seed 1
xdotool key F12
appears brownian-0001.png && title_is "brownian - saved $work/odd\x1bname/brownian-0001.png"
kill -TERM "$brownian_pid"
ended "SIGTERM after F12 in a folder of an odd name"
cd "$work" || exit 1

# A folder gone from under the program: F12 says why in the title, and the program goes on; the
# screenshot is lost output, so the run ends with status 1 and says so in one line.
mkdir gone && cd gone || exit 1
start --seed 1
cd .. && rm -r gone
xdotool key F12
title_is "brownian - no screenshot: cannot write brownian-0001.png: No such file or directory"
xdotool key Right
expect moved --area "$area" 2,340=AAAAAA 162,340=5555FF
kill -TERM "$brownian_pid"
# Its standard error went with the folder: the status alone says the screenshot was lost.
for _ in $(seq 100); do kill -0 "$brownian_pid" 2>/dev/null || break; sleep 0.05; done
wait "$brownian_pid"; got=$?; brownian_pid=''
[ "$got" -eq 1 ] || { echo "SIGTERM in the menu after a lost screenshot: status $got, wanted 1"; fail=1; }
exit "$fail"
