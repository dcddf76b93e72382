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
