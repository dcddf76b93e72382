#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real window under Xvfb (xsession.sh): the screen probed by pixel, keys typed.
#
#   window.sh BROWNIAN PNGPROBE WORKDIR
#
# Exit status 77 (skipped) when Xvfb or xdotool is not installed.
set -uo pipefail
brownian=$1 pngprobe=$2 work=$3 here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
. "$here/xsession.sh"
start_x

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
