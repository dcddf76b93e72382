#!/usr/bin/env bash
# The window's keys for a classroom, under Xvfb: Pause holds the picture and says so in the
# title, and the key that ends it is lost; F12 saves numbered screenshots and names them in the
# title, and a folder that cannot be written is said there while the program goes on; a film
# and the statistics made in the window are whole when SIGTERM ends the program.
#
#   teach_window.sh BROWNIAN PNGPROBE WORKDIR
#
# Exit status 77 (skipped) when Xvfb or xdotool is not installed.
set -uo pipefail
brownian=$1 pngprobe=$2 work=$3
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
for tool in import identify; do
  command -v "$tool" >/dev/null || { echo "no $tool: install imagemagick"; exit 1; }
done
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

xvfb_pid='' brownian_pid=''
finish() {
  [ -n "$brownian_pid" ] && kill "$brownian_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap finish EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>display.txt 2>xvfb.log &
xvfb_pid=$!
for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
[ -s display.txt ] || { echo "Xvfb did not start"; cat xvfb.log; exit 1; }
export DISPLAY=":$(head -n1 display.txt)"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

fail=0
# start ARGS...: runs brownian in a window in the current folder and gives it the focus; sets
# $wid, $area (L,T,W,H of the window on the screen) and $box (its L,T,R,B).
start() {
  "$brownian" "$@" >"$work/stdout.txt" 2>"$work/stderr.txt" &
  brownian_pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^brownian$' | head -n1)
  [ -n "$wid" ] || { echo "no window"; cat "$work/stderr.txt"; exit 1; }
  timeout 10 xdotool windowfocus --sync "$wid"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  area="$X,$Y,$WIDTH,$HEIGHT" box="$X,$Y,$((X + WIDTH - 1)),$((Y + HEIGHT - 1))"
}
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
take() { import -window root "$work/$1.png" 2>/dev/null || { echo "cannot take $1"; fail=1; }; }
# appears FILE: FILE is there within five seconds.
appears() {
  for _ in $(seq 50); do [ -s "$1" ] && return 0; sleep 0.1; done
  echo "no $1"; fail=1; return 1
}
# ended NAME: SIGTERM ends brownian within five seconds, with status 0.
ended() {
  kill -TERM "$brownian_pid"
  for _ in $(seq 50); do kill -0 "$brownian_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$brownian_pid" 2>/dev/null; then
    echo "$1: brownian did not end"; fail=1; kill -KILL "$brownian_pid"
  fi
  wait "$brownian_pid"; local got=$?
  brownian_pid=''
  [ "$got" -eq 0 ] || { echo "$1: status $got, wanted 0"; cat "$work/stderr.txt"; fail=1; }
}

start --seed 1 --record film.gif --stats stats.csv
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
appears brownian-0001.png && "$pngprobe" brownian-0001.png 12,300=AAAAAA 176,321=AA0000
title_is "brownian - paused - saved brownian-0001.png"
xdotool key F12
appears brownian-0002.png && { cmp -s brownian-0001.png brownian-0002.png ||
  { echo "two screenshots of a held picture differ"; fail=1; }; }
title_is "brownian - paused - saved brownian-0002.png"

# d ends the pause and is lost: the panel stays on while the molecules move again; the message
# leaves the title after a few seconds.
xdotool key d
title_is "brownian - saved brownian-0002.png"
take running1
sleep 0.3
take running2
"$pngprobe" running2.png --same "$box=running1.png" >/dev/null &&
  { echo "the picture stood still after the pause"; fail=1; }
"$pngprobe" running2.png --area "$area" 12,300=AAAAAA 176,321=AA0000 || fail=1
title_is "brownian"
ended "SIGTERM in the animation"

frames=$(identify film.gif 2>/dev/null | wc -l)
[ "$frames" -gt 20 ] || { echo "a film of $frames frames"; fail=1; }
lines=$(tail -n +2 stats.csv | grep -c '^1,')
[ "$lines" -gt 20 ] || { echo "$lines lines of statistics"; fail=1; }

# A folder gone from under the program: F12 says why in the title, and the program goes on.
mkdir gone && cd gone || exit 1
start --seed 1
cd .. && rmdir gone
xdotool key F12
title_is "brownian - no screenshot: cannot create brownian-0001.png: No such file or directory"
grep -qF "no screenshot: cannot create brownian-0001.png" stderr.txt ||
  { echo "standard error:"; cat stderr.txt; fail=1; }
xdotool key Right
for _ in $(seq 50); do
  take moved && "$pngprobe" moved.png --area "$area" 2,340=AAAAAA 162,340=5555FF >/dev/null && break
  sleep 0.1
done
"$pngprobe" moved.png --area "$area" 2,340=AAAAAA 162,340=5555FF || fail=1
ended "SIGTERM in the menu"
exit "$fail"
