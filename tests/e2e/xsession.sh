# SPDX-License-Identifier: MIT
# Sourced by the window tests: an Xvfb server of their own, the program started in a window with
# the focus, the screen taken from the X server and probed by pixel, and the program's end.
# Keys are typed through XTEST (SDL ignores synthetic key events, so the window gets the focus
# and xdotool types without --window). The caller sets $brownian and $pngprobe and is in its
# work directory; it exits 77 (skipped) when Xvfb or xdotool is not installed.
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
command -v import >/dev/null || { echo "no import: install imagemagick to take the screen"; exit 1; }
command -v xwininfo >/dev/null || { echo "no xwininfo: install x11-utils"; exit 1; }

xvfb_pid='' brownian_pid='' fail=0
finish() {
  [ -n "$brownian_pid" ] && kill "$brownian_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap finish EXIT

# start_x [WxH]: a new Xvfb with a screen of that size (1024x768); it picks a free display itself
# and tells its number on file descriptor 3. The root is white, so the black borders of the
# window show.
start_x() {
  rm -f display.txt
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -wr -nolisten tcp 3>display.txt 2>xvfb.log &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
  [ -s display.txt ] || { echo "Xvfb did not start"; cat xvfb.log; exit 1; }
  export DISPLAY=":$(head -n1 display.txt)"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
}
# stop_x: the X server goes away.
stop_x() {
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=''
}

# start ARGS...: runs brownian in a window, waits for it and gives it the focus; sets $wid and
# the area it shows the screen in ($area, "L,T,W,H" on the root window).
start() {
  # A script's `&` starts a program with SIGINT ignored, which it keeps ignored: the signal
  # is given back its default, as a terminal's Ctrl+C finds it.
  env --default-signal=INT "$brownian" "$@" >stdout.txt 2>stderr.txt &
  brownian_pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^brownian( - .*)?$' | head -n1)
  [ -n "$wid" ] || { echo "no window"; cat stderr.txt; exit 1; }
  timeout 10 xdotool windowfocus --sync "$wid"
  locate
}
# locate: the window's place on the root window, from xwininfo, which counts a window manager's
# frame (xdotool's geometry is off by the frame's title there), once it has stopped moving.
locate() {
  local was='' now=''
  for _ in $(seq 20); do
    now=$(xwininfo -id "$wid" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF }
      /Absolute upper-left Y/ { y = $NF } /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
      END { print x "," y "," w "," h }')
    [ "$now" = "$was" ] && break
    was=$now
    sleep 0.05
  done
  area=$now
  IFS=, read -r X Y WIDTH HEIGHT <<<"$area"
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
# ended NAME [SECONDS [STATUS]]: brownian ends within SECONDS (default 5), with STATUS (default
# 0); with any other status than 0, standard error is one line.
ended() {
  local name=$1 limit=${2:-5} want=${3:-0}
  for _ in $(seq "$((limit * 20))"); do kill -0 "$brownian_pid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$brownian_pid" 2>/dev/null; then
    echo "$name: brownian did not end within $limit s"; fail=1; kill -KILL "$brownian_pid"
  fi
  wait "$brownian_pid"; local got=$?
  brownian_pid=''
  [ "$got" -eq "$want" ] || { echo "$name: status $got, wanted $want"; cat stderr.txt; fail=1; }
  if [ "$want" -ne 0 ] && [ "$(wc -l <stderr.txt)" -ne 1 ]; then
    echo "$name: wanted one line on standard error, got:"; cat stderr.txt; fail=1
  fi
}

# in_area X1,Y1,X2,Y2: that rectangle of the screen as pixels of the root window.
in_area() {
  local l t w h x1 y1 x2 y2
  IFS=, read -r l t w h <<<"$area"
  IFS=, read -r x1 y1 x2 y2 <<<"$1"
  echo "$((l + x1 * w / 640)),$((t + y1 * h / 350)),$((l + (x2 + 1) * w / 640 - 1)),$((t + (y2 + 1) * h / 350 - 1))"
}

# The screens the program waits on: name, the keys that open it from the start, and probes that
# show it is up (@X1,Y1,X2,Y2 a rectangle of the screen, for --has).
window_screens=(
  "menu||2,340=5555FF 162,340=AAAAAA"
  "about box|Return|180,105=AAAAAA 316,191=5555FF"
  "settings dialog|Right Return|105,55=AAAAAA 262,101=5555FF"
  "entry field|Right Return Return|235,260=000000 239,258=FFFF55"
  "Los unos|Right Return Return Return|286,267=000000 --has @250,251,289,269=FFFF55"
  "animation|Right Right Return|12,300=AAAAAA 322,340=5555FF"
)
# open_screen ENTRY [ARGS...]: starts the program (--seed 1, then ARGS) and brings it to the
# screen of that entry of window_screens.
open_screen() {
  local name keys probes
  IFS='|' read -r name keys probes <<<"$1"
  shift
  start --seed 1 "$@"
  # shellcheck disable=SC2086
  [ -n "$keys" ] && xdotool key --delay 50 $keys
  local words=() w
  for w in $probes; do
    case "$w" in @*) w=${w#@} && words+=("$(in_area "${w%=*}")=${w#*=}") ;; *) words+=("$w") ;; esac
  done
  expect "$(echo "$name" | tr ' ' _)" --area "$area" "${words[@]}"
}
