#!/usr/bin/env bash
# The real window under Xvfb: the screen is taken from the X server and probed by pixel, keys
# are typed through XTEST (SDL ignores synthetic key events, so the window gets the focus and
# xdotool types without --window).
#
#   window.sh BROWNIAN PNGPROBE WORKDIR
#
# Exit status 77 (skipped) when Xvfb or xdotool is not installed.
set -uo pipefail
brownian=$1 pngprobe=$2 work=$3
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
command -v import >/dev/null || { echo "no import: install imagemagick to take the screen"; exit 1; }
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

xvfb_pid='' brownian_pid=''
finish() {
  [ -n "$brownian_pid" ] && kill "$brownian_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap finish EXIT

# Xvfb picks a free display itself and tells its number on file descriptor 3. The root is white,
# so the black borders of the window show.
Xvfb -displayfd 3 -screen 0 1024x768x24 -wr -nolisten tcp 3>display.txt 2>xvfb.log &
xvfb_pid=$!
for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
[ -s display.txt ] || { echo "Xvfb did not start"; cat xvfb.log; exit 1; }
export DISPLAY=":$(head -n1 display.txt)"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

fail=0
# start ARGS...: runs brownian in a window, waits for it and gives it the focus; sets $wid and
# the area it shows the screen in ($area, "L,T,W,H" on the root window).
start() {
  "$brownian" "$@" >stdout.txt 2>stderr.txt &
  brownian_pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^brownian$' | head -n1)
  [ -n "$wid" ] || { echo "no window"; cat stderr.txt; exit 1; }
  timeout 10 xdotool windowfocus --sync "$wid"
  locate
}
locate() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  area="$X,$Y,$WIDTH,$HEIGHT"
}
# expect NAME PROBE...: within five seconds the root window shows what the probes say; names
# the failing screenshot otherwise.
expect() {
  local name=$1
  shift
  for _ in $(seq 50); do
    import -window root "$name.png" 2>/dev/null && "$pngprobe" "$name.png" "$@" >/dev/null && return 0
    sleep 0.1
  done
  echo "$name:"; "$pngprobe" "$name.png" "$@"
  fail=1
}
# ended NAME: brownian ends within five seconds, with status 0.
ended() {
  for _ in $(seq 50); do kill -0 "$brownian_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$brownian_pid" 2>/dev/null; then
    echo "$1: brownian did not end"; fail=1; kill -KILL "$brownian_pid"
  fi
  wait "$brownian_pid"; local got=$?
  brownian_pid=''
  [ "$got" -eq 0 ] || { echo "$1: status $got, wanted 0"; cat stderr.txt; fail=1; }
}

frame=(0,0~5555FF 0,165~5555FF 639,165~5555FF 639,329~5555FF 320,165=000000)
start --seed 1
# 640 x 350 at 4:3: the window is 640 x 480.
[ "$area" = "${area%,640,480},640,480" ] || { echo "window area $area, wanted 640 x 480"; fail=1; }
expect menu --area "$area" "${frame[@]}" 2,340=5555FF 162,340=AAAAAA 482,340=AAAAAA
xdotool key Right
expect right --area "$area" 2,340=AAAAAA 162,340=5555FF
# A wider window: the picture keeps its shape between black borders.
timeout 10 xdotool windowsize --sync "$wid" 800 480
locate
left=${area%%,*} rest=${area#*,}
top=${rest%%,*}
expect wide --area "$((left + 80)),$top,640,480" "${frame[@]}" 162,340=5555FF \
  --area "$area" 10,340=000000 630,340=000000
# SIGTERM while the menu waits for a key ends the program at once.
kill -TERM "$brownian_pid"
ended "SIGTERM in the menu"

# Typed keys reach the program: Right to "Kraj" and Enter end it.
start --scale 1
expect menu2 --area "$area" 2,340=5555FF
xdotool key Right Right Right Return
ended "Enter on Kraj"
exit "$fail"
