#!/usr/bin/env bash
# What the window costs: 10 s of the animation at 70 frames a second, at scale 1 and 3, with the
# renderer the program chooses on this X server and with SDL's OpenGL renderer named by
# SDL_RENDER_DRIVER. Prints the CPU share (CPU seconds over wall seconds) and the peak resident
# memory of each; a measurement, not a judgement.
#
#   window_cost.sh BROWNIAN WORKDIR
#
# Exit status 77 (skipped) when Xvfb is not installed.
set -uo pipefail
brownian=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
for tool in Xvfb; do command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }; done
rm -f display.txt
Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp 3>display.txt 2>xvfb.log &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 display.txt)"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
# 700 frames of the animation at 70 a second: 10 s.
printf 'right right enter wait 700 quit\n' >run.keys
fail=0
for renderer in chosen opengl; do
  for scale in 1 3; do
    env=()
    [ "$renderer" = opengl ] && env=(SDL_RENDER_DRIVER=opengl)
    env "${env[@]}" /usr/bin/time -f '%U %S %e %M' -o time.txt "$brownian" --seed 7 --scale "$scale" \
      --keys run.keys 2>err.txt || { echo "renderer $renderer, scale $scale: failed"; cat err.txt; fail=1; continue; }
    read -r user sys wall kb <time.txt
    awk -v r="$renderer" -v s="$scale" -v u="$user" -v y="$sys" -v w="$wall" -v k="$kb" \
      'BEGIN { printf "cpu: window, renderer %s, scale %d: %.0f %% of a core over %.1f s, peak %.0f MB\n", r, s, 100 * (u + y) / w, w, k / 1024 }'
  done
done
exit "$fail"
