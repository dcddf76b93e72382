#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window's limits: --scale larger than the screen opens the largest 4:3 window that fits, on
# the screen; a window made far larger than the screen from outside goes back within it and the
# program goes on; forty full-screen switches 16 ms apart, then a close, end the program within
# a second with status 0.
#
#   window_limits.sh BROWNIAN PNGPROBE XCLOSE WORKDIR
#
# Exit status 77 (skipped) when Xvfb, xdotool or openbox is not installed.
set -uo pipefail
brownian=$1 pngprobe=$2 xclose=$3 work=$4 here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
command -v openbox >/dev/null || { echo "no openbox: skipped"; exit 77; }
. "$here/xsession.sh"
start_x
wm_pid=''
trap '[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; finish' EXIT

# --scale 8 on a 1024 x 768 screen: the largest 4:3 that fits, on the screen.
start --seed 1 --scale 8
if [ "$WIDTH" -gt 1024 ] || [ "$HEIGHT" -gt 768 ] || [ "$X" -lt 0 ] || [ "$Y" -lt 0 ] ||
  [ $((WIDTH * 3)) -ne $((HEIGHT * 4)) ]; then
  echo "--scale 8: a window of ${WIDTH}x${HEIGHT} at $X,$Y on a 1024x768 screen"; fail=1
fi
"$xclose" "$wid"
ended "--scale 8 closed"

# Made 32767 x 32767 from outside (no window manager holds it to the size it asks for): back
# within the screen, and still answering.
start --seed 1
xdotool windowsize "$wid" 32767 32767
sleep 1
kill -0 "$brownian_pid" 2>/dev/null || { echo "resized to 32767x32767: the program died"; cat stderr.txt; fail=1; }
locate
if [ "$WIDTH" -gt 1024 ] || [ "$HEIGHT" -gt 768 ]; then
  echo "resized to 32767x32767: the window stayed ${WIDTH}x${HEIGHT}"; fail=1
fi
expect after_resize --has 0,0,1023,767=5555FF
"$xclose" "$wid"
ended "resized then closed" 1

# Forty switches of full screen, 16 ms apart, then the close: within a second. Full screen needs
# a window manager.
openbox >openbox.log 2>&1 &
wm_pid=$!
sleep 1
start --seed 1
# shellcheck disable=SC2046
xdotool key --delay 16 $(printf "F11 %.0s" $(seq 40))
"$xclose" "$wid"
ended "forty F11 then closed" 1
exit "$fail"
