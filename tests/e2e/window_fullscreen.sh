#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Full screen at any moment: F11 and Alt+Enter, several times, in the running animation (and
# once paused), at three window sizes, on the window's own path and on SDL's OpenGL renderer,
# under a window manager; the lesson goes on (the picture still changes after each switch), and
# at the end (SIGTERM) the film and the statistics are whole, status 0.
#
#   window_fullscreen.sh BROWNIAN PNGPROBE WORKDIR
#
# Exit status 77 (skipped) when Xvfb, xdotool or openbox is not installed.
set -uo pipefail
brownian=$1 pngprobe=$2 work=$3 here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
command -v openbox >/dev/null || { echo "no openbox: skipped"; exit 77; }
. "$here/xsession.sh"
: "$pngprobe"
start_x 1920x1080
openbox >openbox.log 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null; finish' EXIT
sleep 1

# The window's picture changes within two seconds: the animation goes on.
moving() {
  import -window "$wid" a.png 2>/dev/null
  for _ in $(seq 20); do
    sleep 0.1
    import -window "$wid" b.png 2>/dev/null
    cmp -s a.png b.png || return 0
  done
  return 1
}

for renderer in own opengl; do
  if [ "$renderer" = opengl ]; then export SDL_RENDER_DRIVER=opengl; else unset SDL_RENDER_DRIVER; fi
  for scale in 1 2 3; do
    name="$renderer path, --scale $scale"
    rm -f film.gif stats.csv
    start --seed 1 --scale "$scale" --record film.gif --stats stats.csv
    xdotool key Right Right Return
    sleep 0.5
    for keys in F11 F11 alt+Return alt+Return F11 alt+Return "F11 F11"; do
      # shellcheck disable=SC2086
      xdotool key $keys
      sleep 0.4
      if ! kill -0 "$brownian_pid" 2>/dev/null; then
        echo "$name: $keys ended the program:"; cat stderr.txt; fail=1; break
      fi
      moving || { echo "$name: after $keys the animation stands still"; fail=1; }
    done
    # Paused, then going on.
    xdotool key Pause; sleep 0.3; xdotool key F11; sleep 0.3; xdotool key space; sleep 0.3
    kill -0 "$brownian_pid" 2>/dev/null || { echo "$name: F11 while paused ended the program"; fail=1; }
    kill -TERM "$brownian_pid"
    ended "$name, then SIGTERM"
    [ -s stderr.txt ] && { echo "$name: standard error said:"; cat stderr.txt; fail=1; }
    [ "$(head -c 6 film.gif)" = GIF89a ] && [ "$(tail -c 1 film.gif | od -An -tx1 | tr -d ' ')" = 3b ] ||
      { echo "$name: film.gif is not a whole film"; fail=1; }
    lines=$(awk -F, 'NR == 1 && $0 != "run,frame,brm,brmol,vsr,ek,t" { print "x"; exit }
                     NR > 1 && NF != 7 { print "x"; exit } END { print NR }' stats.csv)
    [ "$lines" != x ] && [ "$lines" -gt 100 ] || { echo "$name: stats.csv is not whole ($lines)"; fail=1; }
  done
done
unset SDL_RENDER_DRIVER
[ "$fail" -eq 0 ] && echo "window_fullscreen: the lesson went on through every switch, its files whole"
exit "$fail"
