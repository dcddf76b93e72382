#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window destroyed by another X client (xdotool windowclose) again and again, on every screen
# the program can show (the menu, the about box, the settings dialog, the entry field, "Los unos",
# the animation, the animation paused), with no window manager and under openbox: every time the
# program ends within a second with status 1 and one line, its film and statistics whole and no
# temporary file left. BROWNIAN_CLOSE_TIMES sets how many times each screen is closed (10).
#
#   window_close.sh BROWNIAN PNGPROBE WORKDIR
#
# Exit status 77 (skipped) when Xvfb, xdotool or openbox is not installed.
set -uo pipefail
brownian=$1 pngprobe=$2 work=$3 here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
command -v openbox >/dev/null || { echo "no openbox: skipped"; exit 77; }
command -v xprop >/dev/null || { echo "no xprop: install x11-utils"; exit 1; }
. "$here/xsession.sh"
times=${BROWNIAN_CLOSE_TIMES:-10} wm_pid=''

# whole NAME: the film is a GIF with its trailer, the statistics a header and whole lines (or
# none, where no animation ran), and no temporary file is left.
whole() {
  local name=$1
  [ "$(head -c 6 film.gif 2>/dev/null)" = GIF89a ] && [ "$(tail -c 1 film.gif | od -An -tx1)" = " 3b" ] ||
    { echo "$name: the film is not a whole GIF"; fail=1; }
  if [ -e stats.csv ]; then
    head -n1 stats.csv | grep -qx 'run,frame,brm,brmol,vsr,ek,t' && [ -z "$(tail -c1 stats.csv)" ] &&
      awk -F, 'NR > 1 && NF != 7 { bad = 1 } END { exit bad }' stats.csv ||
      { echo "$name: the statistics are not whole:"; tail -n2 stats.csv; fail=1; }
  fi
  local left
  left=$(find . -name '.brownian-*')
  [ -z "$left" ] || { echo "$name: temporary files left: $left"; fail=1; }
}

closed=0
for wm in none openbox; do
  start_x
  if [ "$wm" = openbox ]; then
    openbox >openbox.log 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' ||
      { echo "openbox did not start"; cat openbox.log; exit 1; }
  fi
  # Every screen, and the animation paused.
  for entry in "${window_screens[@]}" "paused animation"; do
    name=${entry%%|*}
    for n in $(seq "$times"); do
      case_name="windowclose on the $name ($n of $times, window manager: $wm)"
      rm -rf files && mkdir files && cd files || exit 1
      if [ "$name" = "paused animation" ]; then
        open_screen "${window_screens[5]}" --record film.gif --stats stats.csv
        xdotool key Pause
        for _ in $(seq 50); do
          xdotool getwindowname "$wid" | grep -q paused && break
          sleep 0.1
        done
        xdotool getwindowname "$wid" | grep -q paused || { echo "$case_name: not paused"; fail=1; }
      else
        open_screen "$entry" --record film.gif --stats stats.csv
      fi
      xdotool windowclose "$wid"
      ended "$case_name" 1 1
      grep -qx 'brownian: the window was closed by another X client' stderr.txt ||
        { echo "$case_name: standard error:"; cat stderr.txt; fail=1; }
      whole "$case_name"
      closed=$((closed + 1))
      cd .. || exit 1
    done
  done
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  wm_pid=''
  stop_x
done
echo "the window closed $closed times"
exit "$fail"
