#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The ways a window's program is ended from outside, on every screen it can wait on: the window
# closed, SIGTERM, and Ctrl+C (SIGINT) each end it within a second with status 0; an X server
# that goes away ends it with one line and status 1. The window taken away by another client
# (destroyed with xdotool windowclose, its client killed with xkill) in the menu, paused and in
# the animation, with a film and statistics, and the X server gone there: one line, status 1,
# within a second, the film and the statistics whole and no temporary file left; closed as a user
# closes it, the same with status 0. And what the program costs while it waits and while it animates at its default pace: CPU
# seconds over wall seconds, printed, not judged.
#
#   window_faults.sh BROWNIAN PNGPROBE XCLOSE WORKDIR
#
# Exit status 77 (skipped) when Xvfb or xdotool is not installed.
set -uo pipefail
brownian=$1 pngprobe=$2 xclose=$3 work=$4 here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
. "$here/xsession.sh"
start_x

for entry in "${window_screens[@]}"; do
  name=${entry%%|*}
  open_screen "$entry"
  "$xclose" "$wid"
  ended "window closed on the $name" 1
  open_screen "$entry"
  kill -TERM "$brownian_pid"
  ended "SIGTERM on the $name" 1
  open_screen "$entry"
  kill -INT "$brownian_pid"
  ended "Ctrl+C on the $name" 1
done

# The window lost with a film and statistics being written: how it is lost, the status wanted,
# then each screen (the keys that open it from the start).
command -v xkill >/dev/null || { echo "no xkill: install x11-utils"; exit 1; }
command -v identify >/dev/null || { echo "no identify: install imagemagick to read films"; exit 1; }
losses=("windowclose|1" "xkill|1" "X server gone|1" "close|0")
held_screens=("menu|" "paused animation|Right Right Return sleep Pause" "animation|Right Right Return sleep")
for loss in "${losses[@]}"; do
  IFS='|' read -r how want <<<"$loss"
  for held in "${held_screens[@]}"; do
    IFS='|' read -r name keys <<<"$held"
    case_name="$how on the $name"
    rm -rf files && mkdir files && cd files || exit 1
    start --seed 1 --record film.gif --stats stats.csv
    for key in $keys; do
      if [ "$key" = sleep ]; then sleep 1; else xdotool key "$key"; fi
    done
    [ "$name" = "paused animation" ] && sleep 0.5
    case "$how" in
      windowclose) xdotool windowclose "$wid" ;;
      xkill) xkill -id "$wid" >/dev/null ;;
      close) "$xclose" "$wid" ;;
      "X server gone") stop_x ;;
    esac
    ended "$case_name" 1 "$want"
    if [ "$want" -ne 0 ] && ! grep -qE '^brownian: the (window was closed by another X client|X server .* closed the window.s connection or went away)$' stderr.txt; then
      echo "$case_name: standard error:"; cat stderr.txt; fail=1
    fi
    left=$(find . -name '.*.brownian-*')
    [ -z "$left" ] || { echo "$case_name: temporary files left: $left"; fail=1; }
    frames=$(identify film.gif 2>/dev/null | wc -l)
    [ "$frames" -ge 1 ] || { echo "$case_name: the film is not a whole GIF"; fail=1; }
    # Statistics: the header, then whole lines of seven fields, once the animation ran (a run
    # with none leaves no file).
    if [ "$name" = menu ] && [ ! -e stats.csv ]; then
      :
    elif ! head -n1 stats.csv 2>/dev/null | grep -qx 'run,frame,brm,brmol,vsr,ek,t' ||
      [ -n "$(tail -c1 stats.csv)" ] || awk -F, 'NR > 1 && NF != 7 { bad = 1 } END { exit !bad }' stats.csv; then
      echo "$case_name: the statistics are not whole:"; tail -n2 stats.csv; fail=1
    fi
    lines=$(cat stats.csv 2>/dev/null | wc -l)
    if [ "$name" != menu ] && [ "$lines" -lt 10 ]; then
      echo "$case_name: $lines lines of statistics"; fail=1
    fi
    [ -n "$xvfb_pid" ] || start_x
    cd .. || exit 1
  done
done

# cpu NAME: the share of one core the program and the X server used over three seconds.
cpu() {
  local tick before after x_before x_after
  tick=$(getconf CLK_TCK)
  before=$(awk '{print $14 + $15}' "/proc/$brownian_pid/stat")
  x_before=$(awk '{print $14 + $15}' "/proc/$xvfb_pid/stat")
  sleep 3
  after=$(awk '{print $14 + $15}' "/proc/$brownian_pid/stat")
  x_after=$(awk '{print $14 + $15}' "/proc/$xvfb_pid/stat")
  awk -v n="$1" -v d="$((after - before))" -v x="$((x_after - x_before))" -v t="$tick" \
    'BEGIN { printf "cpu: %s: %.1f %% of a core, the X server %.1f %% (%.2f and %.2f CPU s in 3 wall s)\n", n, 100 * d / t / 3, 100 * x / t / 3, d / t, x / t }'
}
start --seed 1
expect cpu_menu --area "$area" 2,340=5555FF
cpu "menu waiting for a key"
xdotool key Right Return
expect cpu_dialog --area "$area" 105,55=AAAAAA
cpu "settings dialog waiting for a key"
xdotool key Escape Right Return
expect cpu_animation --area "$area" 12,300=AAAAAA
cpu "animation at the default 70 frames a second"
kill -TERM "$brownian_pid"
ended "SIGTERM after the measurements" 1

# The X server goes away under a program that waits for a key, and under one that animates.
for entry in "${window_screens[0]}" "${window_screens[5]}"; do
  name=${entry%%|*}
  open_screen "$entry"
  stop_x
  ended "X server gone on the $name" 5 1
  grep -q "^brownian: the X server .* went away$" stderr.txt ||
    { echo "X server gone on the $name: standard error:"; cat stderr.txt; fail=1; }
  start_x
done
exit "$fail"
