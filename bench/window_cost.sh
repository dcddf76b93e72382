#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the window costs: 10 s of the animation at 100 molecules and 70 frames a second, under
# Xvfb with openbox, at scale 1 and 3 (a 2048 x 1536 screen) and in full screen on a 1920 x 1080
# screen; the program as it chooses its path, and with SDL's OpenGL renderer named by
# SDL_RENDER_DRIVER (the accelerated path, here drawn by Mesa in software). For each: the
# program's CPU share and the X server's (CPU seconds over wall seconds), the program's peak
# resident memory, whether GL was loaded into it and the path that follows from that, and the GL
# renderer the X server offers. Given a brownian from before (the argument BEFORE, or the
# environment's BROWNIAN_WINDOW_BEFORE), its figures stand beside this one's, from the same run.
# A measurement, not a judgement.
#
#   window_cost.sh BROWNIAN [BEFORE] WORKDIR
#
# Exit status 77 (skipped) when Xvfb or openbox is not installed.
set -uo pipefail
brownian=$1 work=${*: -1} before=${BROWNIAN_WINDOW_BEFORE:-}
[ $# -eq 3 ] && before=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
for tool in Xvfb openbox; do command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }; done
[ -z "$before" ] || [ -x "$before" ] || { echo "no brownian at $before to measure as before"; exit 1; }

xvfb_pid='' wm_pid=''
stop_x() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  xvfb_pid='' wm_pid=''
}
trap stop_x EXIT
# start_x WxH: an X server of that screen size with openbox; sets $gl_name, the GL renderer it
# offers.
start_x() {
  rm -f display.txt
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>display.txt 2>xvfb.log &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
  [ -s display.txt ] || { echo "Xvfb did not start"; cat xvfb.log; exit 1; }
  export DISPLAY=":$(head -n1 display.txt)"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER SDL_RENDER_DRIVER
  openbox >openbox.log 2>&1 &
  wm_pid=$!
  sleep 1
  gl_name=$(glxinfo -B 2>/dev/null | sed -n 's/^OpenGL renderer string: //p')
  [ -n "$gl_name" ] || gl_name="none (glxinfo: install mesa-utils)"
}
server_ticks() { awk '{print $14 + $15}' "/proc/$xvfb_pid/stat"; }

# 100 molecules, then 700 frames of the animation at 70 a second: 10 s.
cat >run.keys <<'KEYS'
right enter          # "Podesavanje"
enter "100" enter    # 100 molecules
esc
right enter          # "Simulacija"
wait 700
quit
KEYS
tick=$(getconf CLK_TCK)
fail=0
printf 'cpu: %-6s %-26s %-8s %9s %9s %9s %8s  %s\n' binary size renderer program "X server" together peak "GL in the program: the path"
# measure WHICH BINARY SIZE RENDERER ARGS...: one run, one line.
measure() {
  local which=$1 binary=$2 size=$3 renderer=$4
  shift 4
  local env=()
  [ "$renderer" = opengl ] && env=(SDL_RENDER_DRIVER=opengl)
  local x_before x_after
  x_before=$(server_ticks)
  env "${env[@]}" /usr/bin/time -f '%U %S %e %M' -o time.txt "$binary" --seed 7 "$@" --keys run.keys \
    2>err.txt &
  local pid=$!
  # The program itself, once it animates: GL is in it when Mesa's libraries are mapped.
  sleep 4
  local program_pid gl='none'
  program_pid=$(pgrep -P "$pid" | head -n1)
  if [ -n "$program_pid" ] && grep -qE 'libGLX|libGL\.so|libEGL|_dri\.so|libgallium' "/proc/$program_pid/maps" 2>/dev/null; then
    gl=$gl_name
  fi
  wait "$pid" || { echo "$which, $size, $renderer: failed"; cat err.txt; fail=1; return; }
  x_after=$(server_ticks)
  local path
  if [ "$gl" = none ]; then path="no GL: the window's own pixels"; else path="$gl: through GL's check or renderer"; fi
  read -r user sys wall kb <time.txt
  awk -v c="$which" -v s="$size" -v r="$renderer" -v u="$user" -v y="$sys" -v w="$wall" -v k="$kb" \
    -v x="$((x_after - x_before))" -v t="$tick" -v p="$path" \
    'BEGIN { me = 100 * (u + y) / w; xs = 100 * x / t / w
             printf "cpu: %-6s %-26s %-8s %7.1f %% %7.1f %% %7.1f %% %5.0f MB  %s\n", c, s, r, me, xs, me + xs, k / 1024, p }'
}
# each SIZE RENDERER ARGS...: the run from before, then this one.
each() {
  [ -n "$before" ] && measure before "$before" "$@"
  measure after "$brownian" "$@"
}

start_x 2048x1536
echo "cpu: window cost on Xvfb 2048 x 1536 with openbox, X server's GL: $gl_name"
each "scale 1 (640 x 480)" chosen --scale 1
each "scale 3 (1920 x 1440)" chosen --scale 3
measure after "$brownian" "scale 1 (640 x 480)" opengl --scale 1
measure after "$brownian" "scale 3 (1920 x 1440)" opengl --scale 3
stop_x
start_x 1920x1080
echo "cpu: window cost on Xvfb 1920 x 1080 with openbox, X server's GL: $gl_name"
each "full screen (1920 x 1080)" chosen --fullscreen
measure after "$brownian" "full screen (1920 x 1080)" opengl --fullscreen
exit "$fail"
