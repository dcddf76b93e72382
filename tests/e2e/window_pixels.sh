#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window's pixels under Xvfb, read back from the X server. The program holds a picture (a key
# script goes to the animation with the panel, saves the screen as a person saves it, 640 x 480,
# and the raw page, and pauses), and the screen is compared with the page enlarged to 640 x 480
# times a whole number k with hard pixels (each column k times, each row the page row under its
# centre: at k = 1 the saved picture):
# - at scale 1, 2 and 3, on the program's own path and on SDL's OpenGL renderer: that
#   enlargement, pixel for pixel, as the window has always shown it;
# - in full screen on 1920 x 1080 (k = 2, then 1.125 times more, openbox) and in
#   a window dragged to 1000 x 500 (k = 1): black borders around the largest 4:3 rectangle,
#   centred, and inside it the enlargement's columns and rows left over spread between its
#   pixels: every pixel of the page the same number of hard screen pixels, at most one blend
#   between two.
#
#   window_pixels.sh BROWNIAN PNGPROBE WORKDIR
#
# Exit status 77 (skipped) when Xvfb, xdotool or openbox is not installed.
set -uo pipefail
brownian=$1 pngprobe=$2 work=$3 here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
command -v openbox >/dev/null || { echo "no openbox: skipped"; exit 77; }
. "$here/xsession.sh"
wm_pid=''
trap '[ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; finish' EXIT

echo 'right right enter wait 70 picture ref.png shot raw.png pause' >held.keys

# held ARGS...: the program started on held.keys, waited for until its picture is held.
held() {
  rm -f ref.png raw.png
  start --seed 1 --keys held.keys "$@"
  for _ in $(seq 100); do
    [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "brownian - paused" ] && [ -s ref.png ] && [ -s raw.png ] && break
    sleep 0.1
  done
  [ -s ref.png ] || { echo "no picture saved"; cat stderr.txt; fail=1; }
}
# window_shot NAME: the window's area of the screen as NAME.png.
window_shot() {
  locate
  import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$1.png" 2>/dev/null
}

# enlarged K: the page (raw.png) enlarged with hard pixels to 640 x 480 times K, each row of the
# enlargement the page row under its centre, as enlarged.png (at K = 1, the saved picture).
enlarged() {
  convert raw.png -filter point -resize "$((640 * $1))x$((480 * $1))!" enlarged.png
}

# Whole-number scales: the page enlarged with hard pixels, exactly as the window always showed it.
start_x 2048x1536
for renderer in own opengl; do
  for k in 1 2 3; do
    name="scale $k, $renderer"
    if [ "$renderer" = opengl ]; then export SDL_RENDER_DRIVER=opengl; else unset SDL_RENDER_DRIVER; fi
    held --scale "$k"
    unset SDL_RENDER_DRIVER
    enlarged "$k"
    if [ "$k" = 1 ]; then
      [ "$(compare -metric AE enlarged.png ref.png null: 2>&1)" = 0 ] ||
        { echo "the page at 640 x 480 is not the saved picture"; fail=1; }
    fi
    cp enlarged.png want.png
    differ=''
    for _ in $(seq 30); do
      window_shot got
      differ=$(compare -metric AE got.png want.png null: 2>&1)
      [ "$differ" = 0 ] && break
      sleep 0.2
    done
    [ "$differ" = 0 ] || { echo "$name: $differ pixels differ from the page enlarged $k times"; fail=1; }
    kill -TERM "$brownian_pid"
    ended "$name"
  done
done
stop_x

# spread_check SHOT L T W H K: the picture's place in SHOT is L,T,W,H; every pixel of SHOT
# outside it is black, and inside it the page enlarged K times (enlarged) has its columns and rows
# left over spread between its pixels as the page in the browser spreads them: each column (row)
# of the page the same number of hard screen pixels, and where a leftover one falls, a blend of
# the two beside it weighed by where their border falls, within a quarter of the middle (exactly
# one colour where no blend falls, within 2 of 255 in each channel elsewhere).
spread_check() {
  local shot=$1 l=$2 t=$3 w=$4 h=$5 k=$6 sw sh
  read -r sw sh < <(identify -format '%w %h\n' "$shot")
  local border
  border=$(convert "$shot" -fill black -draw "rectangle $l,$t,$((l + w - 1)),$((t + h - 1))" -format '%[max]' info:)
  [ "$border" = 0 ] || { echo "$shot: the borders around $w x $h at $l,$t are not black"; fail=1; }
  enlarged "$k"
  convert enlarged.png txt:- >ref.txt
  convert "$shot" -crop "${w}x$h+$l+$t" +repage txt:- >shot.txt
  awk -v W="$w" -v H="$h" -v K="$k" -v name="$shot" '
    # The shown pixels of a line of `count` source pixels, `hard` hard screen pixels each and the
    # leftover ones spread between them: F[j] the source pixel, N[j] the share of the pixel after it, in 256ths.
    function bb(i) { return int((2 * i * extra + extra + count) / (2 * count)) }
    function spread(cnt, hard_at_least, shown, F, N,    i, n, j, border, left) {
      count = cnt
      hard = int(shown / count); if (hard < hard_at_least) hard = hard_at_least
      extra = shown - count * hard
      j = 0
      for (i = 0; i < count; i++) {
        for (n = 0; n < hard; n++) { F[j] = i; N[j] = 0; j++ }
        if (bb(i + 1) > bb(i)) {
          border = int((i + 1) * shown * 256 / count)
          left = border - 256 * j; if (left < 64) left = 64; if (left > 192) left = 192
          F[j] = i; N[j] = 256 - left; j++
        }
      }
    }
    BEGIN { spread(640, K, W, CF, CN); spread(480 * K, 1, H, RF, RN) }
    FNR == 1 { file++ }
    /^#/ { next }
    { split($0, f, /[(),: ]+/) }
    file == 1 { r[f[1], f[2]] = f[3]; g[f[1], f[2]] = f[4]; b[f[1], f[2]] = f[5]; next }
    {
      x = f[1]; y = f[2]
      cx = CF[x] * K; sx = 1 - CN[x] / 256; cx2 = cx + (CN[x] > 0) * K
      cy = RF[y]; sy = 1 - RN[y] / 256; cy2 = cy + (RN[y] > 0)
      split(f[3] " " f[4] " " f[5], got, " ")
      for (c = 1; c <= 3; c++) {
        a = c == 1 ? "r" : c == 2 ? "g" : "b"
        v00 = (a == "r" ? r[cx, cy] : a == "g" ? g[cx, cy] : b[cx, cy])
        v10 = (a == "r" ? r[cx2, cy] : a == "g" ? g[cx2, cy] : b[cx2, cy])
        v01 = (a == "r" ? r[cx, cy2] : a == "g" ? g[cx, cy2] : b[cx, cy2])
        v11 = (a == "r" ? r[cx2, cy2] : a == "g" ? g[cx2, cy2] : b[cx2, cy2])
        want = sy * (sx * v00 + (1 - sx) * v10) + (1 - sy) * (sx * v01 + (1 - sx) * v11)
        d = got[c] - want; if (d < 0) d = -d
        if ((sx == 1 && sy == 1 && d != 0) || d > 2) {
          if (bad++ < 5) printf "%s: pixel %d,%d of the picture is %s, wanted about %.1f in channel %d\n", name, x, y, got[c], want, c
        }
      }
      n++
    }
    END { if (bad) printf "%s: %d channels of %d pixels off\n", name, bad, n; exit bad > 0 }
  ' ref.txt shot.txt || fail=1
}

# Full screen on 1920 x 1080, with a window manager: 1440 x 1080 at 240, 0.
start_x 1920x1080
openbox >openbox.log 2>&1 &
wm_pid=$!
sleep 1
held --fullscreen
for _ in $(seq 50); do locate; [ "$WIDTH" = 1920 ] && [ "$HEIGHT" = 1080 ] && break; sleep 0.1; done
[ "$WIDTH,$HEIGHT" = 1920,1080 ] || { echo "full screen: a window of ${WIDTH}x$HEIGHT"; fail=1; }
sleep 0.5
window_shot full
spread_check full.png 240 0 1440 1080 2
kill -TERM "$brownian_pid"
ended "full screen"
kill "$wm_pid" 2>/dev/null
wm_pid=''
stop_x

# A window dragged to 1000 x 500 (no window manager holds it): 666 x 500 at 167, 0.
start_x 1024x768
held
timeout 10 xdotool windowsize --sync "$wid" 1000 500
sleep 0.5
window_shot dragged
spread_check dragged.png 167 0 666 500 1
kill -TERM "$brownian_pid"
ended "dragged to 1000 x 500"
exit "$fail"
