#!/usr/bin/env bash
# The window's pixels under Xvfb, read back from the X server. The program holds a picture (a key
# script goes to the animation with the panel, saves the screen as a person saves it, 640 x 480,
# and pauses), and the screen is compared with that picture:
# - at scale 1, 2 and 3, on the program's own path and on SDL's OpenGL renderer: the picture with
#   each pixel a block of k x k, pixel for pixel;
# - in full screen on 1920 x 1080 (2.25 screen pixels a pixel of the picture, openbox) and in a
#   window dragged to 1000 x 500: black borders around the largest 4:3 rectangle, centred, and
#   inside it every screen pixel the colours of the picture's pixels it covers, in proportion to
#   the area of each (one colour exactly where it covers one pixel alone).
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

echo 'right right enter wait 70 picture ref.png pause' >held.keys

# held ARGS...: the program started on held.keys, waited for until its picture is held.
held() {
  rm -f ref.png
  start --seed 1 --keys held.keys "$@"
  for _ in $(seq 100); do
    [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "brownian - paused" ] && [ -s ref.png ] && break
    sleep 0.1
  done
  [ -s ref.png ] || { echo "no picture saved"; cat stderr.txt; fail=1; }
}
# window_shot NAME: the window's area of the screen as NAME.png.
window_shot() {
  locate
  import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$1.png" 2>/dev/null
}

# Whole-number scales: the picture in blocks, exactly.
start_x 2048x1536
for renderer in own opengl; do
  for k in 1 2 3; do
    name="scale $k, $renderer"
    if [ "$renderer" = opengl ]; then export SDL_RENDER_DRIVER=opengl; else unset SDL_RENDER_DRIVER; fi
    held --scale "$k"
    unset SDL_RENDER_DRIVER
    convert ref.png -filter point -resize "$((100 * k))%" want.png
    differ=''
    for _ in $(seq 30); do
      window_shot got
      differ=$(compare -metric AE got.png want.png null: 2>&1)
      [ "$differ" = 0 ] && break
      sleep 0.2
    done
    [ "$differ" = 0 ] || { echo "$name: $differ pixels differ from the picture in blocks of $k"; fail=1; }
    kill -TERM "$brownian_pid"
    ended "$name"
  done
done
stop_x

# by_area SHOT L T W H: the picture's place in SHOT is L,T,W,H; every pixel of SHOT outside it is
# black, and every pixel inside it is ref.png's pixels under it mixed by the areas they cover
# (exactly one of them where it covers one alone, within 2 of 255 in each channel elsewhere).
by_area() {
  local shot=$1 l=$2 t=$3 w=$4 h=$5 sw sh
  read -r sw sh < <(identify -format '%w %h\n' "$shot")
  local border
  border=$(convert "$shot" -fill black -draw "rectangle $l,$t,$((l + w - 1)),$((t + h - 1))" -format '%[max]' info:)
  [ "$border" = 0 ] || { echo "$shot: the borders around $w x $h at $l,$t are not black"; fail=1; }
  convert ref.png txt:- >ref.txt
  convert "$shot" -crop "${w}x$h+$l+$t" +repage txt:- >shot.txt
  awk -v W="$w" -v H="$h" -v name="$shot" '
    # the parts of output pixel i of n over 640 or 480 source pixels: first, and its share
    # (1 when it covers one source pixel alone)
    function parts(i, n, source) {
      first = int(i * source / n)
      share = 1
      if ((i + 1) * source > (first + 1) * n) share = ((first + 1) * n - i * source) / source
    }
    FNR == 1 { file++ }
    /^#/ { next }
    { split($0, f, /[(),: ]+/) }
    file == 1 { r[f[1], f[2]] = f[3]; g[f[1], f[2]] = f[4]; b[f[1], f[2]] = f[5]; next }
    {
      x = f[1]; y = f[2]
      parts(x, W, 640); cx = first; sx = share
      parts(y, H, 480); cy = first; sy = share
      cx2 = cx + (sx < 1); cy2 = cy + (sy < 1)
      split(f[3] " " f[4] " " f[5], got, " ")
      for (k = 1; k <= 3; k++) {
        a = k == 1 ? "r" : k == 2 ? "g" : "b"
        v00 = (a == "r" ? r[cx, cy] : a == "g" ? g[cx, cy] : b[cx, cy])
        v10 = (a == "r" ? r[cx2, cy] : a == "g" ? g[cx2, cy] : b[cx2, cy])
        v01 = (a == "r" ? r[cx, cy2] : a == "g" ? g[cx, cy2] : b[cx, cy2])
        v11 = (a == "r" ? r[cx2, cy2] : a == "g" ? g[cx2, cy2] : b[cx2, cy2])
        want = sy * (sx * v00 + (1 - sx) * v10) + (1 - sy) * (sx * v01 + (1 - sx) * v11)
        d = got[k] - want; if (d < 0) d = -d
        if ((sx == 1 && sy == 1 && d != 0) || d > 2) {
          if (bad++ < 5) printf "%s: pixel %d,%d of the picture is %s, wanted about %.1f in channel %d\n", name, x, y, got[k], want, k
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
by_area full.png 240 0 1440 1080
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
by_area dragged.png 167 0 666 500
kill -TERM "$brownian_pid"
ended "dragged to 1000 x 500"
exit "$fail"
