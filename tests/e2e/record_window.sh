#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A lesson recorded in the window and replayed headless, under Xvfb: the window driven through
# every screen by xdotool with real pauses between keys (the menu, the about box, the dialog with
# a value refused and one accepted, the animation with d and t, Esc, a second run, "Kraj"), with
# --save-keys, --stats, --trace and --record and no seed; the saved script replayed headless with
# the same options: statistics and trace byte for byte the same, the film's pictures of every
# screen the same, in the same order, each shown as long (within 3/100 s and the machine's
# lateness, see below) as in the window's film, and the films as long, but for the last picture,
# which stays until the program has ended.
#
#   record_window.sh BROWNIAN PNGPROBE WORKDIR
#
# Exit status 77 (skipped) when Xvfb or xdotool is not installed.
set -uo pipefail
brownian=$1 pngprobe=$2 work=$3 here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
. "$here/xsession.sh"
command -v identify >/dev/null || { echo "no identify: install imagemagick to read films"; exit 1; }
start_x
command -v python3 >/dev/null || { echo "no python3: install it to measure the machine's lateness"; exit 1; }

# The machine's lateness while the window runs: the longest a sleep of 5 ms overslept, in ms.
# A key's picture comes in the window that much after the key at most; on an idle machine it
# is a fraction of a millisecond.
python3 -c '
import sys, time
worst = 0.0
while True:
    t = time.monotonic()
    time.sleep(0.005)
    late = (time.monotonic() - t - 0.005) * 1000
    if late > worst:
        worst = late
        with open(sys.argv[1], "w") as f: f.write("%.1f\n" % worst)
' "$PWD/late.txt" &
probe=$!
echo 0 >late.txt

mkdir -p window headless
cd window
start --save-keys saved.keys --stats st.csv --trace tr.csv --record film.gif
# key KEY... after SECONDS: the keys, one at a time, each after that much time.
keys() {
  local pause=$1
  shift
  for k in "$@"; do sleep "$pause"; xdotool key "$k"; done
}
keys 1.5 Return Return                  # the about box, and back
keys 1 Right Return                     # the dialog
keys 0.6 Return 1 5 0 Return            # 150 molecules: "Los unos"
keys 1.5 space
keys 0.6 Return 2 0 Return              # 20 molecules
keys 1 Escape Right Return              # the animation
keys 1 d t
keys 2 Escape                           # the menu, "DESK" highlighted again
keys 0.6 Right Right Return             # a second run
keys 1.5 Escape
keys 0.6 Right Right Right Return       # "Kraj"
ended "Kraj" 10
kill "$probe"; wait "$probe" 2>/dev/null
cd ../headless
timeout 120 "$brownian" --headless --keys ../window/saved.keys --stats st.csv --trace tr.csv \
  --record film.gif || { echo "the replay failed"; exit 1; }
cd ..
for f in st.csv tr.csv; do
  cmp -s "window/$f" "headless/$f" || { echo "the replay's $f differs from the window's"; fail=1; }
done
# t taken: the saved script holds every key the program took. (Not the trace's length: the
# molecule t marks may leave the box within a frame, whichever seed the clock gave.)
grep -q '^\(wait [0-9]* \)\?t$' window/saved.keys || { echo "the saved script holds no t: t was not taken"; fail=1; }

# Each film as its pictures (a signature each) with how long each is shown, a picture that
# stays for several frames counted once.
shown() {
  convert "$1" -coalesce miff:- | identify -format "%T %#\n" - |
    awk '$2 == last { t += $1; next } { if (NR > 1) print last, t; last = $2; t = $1 }
         END { print last, t }'
}
shown window/film.gif >window.txt
shown headless/film.gif >headless.txt
echo "the window's film: $(wc -l <window.txt) pictures; the replay's: $(wc -l <headless.txt)"
# The screens that wait for a key and the paused one, each shown a tenth of a second or more: the
# same pictures in the same order, each as long within 3/100 s: a wait counts whole frames of
# 1/70 s, so the replay's time of a key is the window's to the nearest frame (half a frame off at
# most, the parts left over carried to the next key), and the film gives each picture whole
# hundredths (each end of it the nearest hundredth in either film): 1/70 s and two hundredths,
# less than 3.43 hundredths in all. The window's picture of a key comes when the program has
# drawn it, later than the key by as much as the machine made it wait: the longest lateness
# seen while the window ran is added to the allowance (nothing on an idle machine). After an
# animation run the window's own frames come at its real pace, the replay's at exactly 1/70 s.
# (The film merges frames closer than 2/100 s, timed by the window's clock: which of two
# animation frames a picture shows is the window's timing, and the statistics and trace above
# hold what the frames were.) The last picture, the menu at "Kraj", is shown until the program
# has ended: its start is a key's, checked as the end of the one before, but its end comes after
# the program's clean-ups, real time in the window and none on the replay's clock; it is the
# same picture, and neither its time nor the films' time after its start is compared.
late_ms=$(cat late.txt)
limit=$(awk -v l="$late_ms" 'BEGIN { print int(3.43 + l / 10) }')
echo "the machine's lateness while the window ran: $late_ms ms at most; allowed: $limit hundredths"
held() { head -n -1 "$1" | awk -v limit="$limit" '$2 >= 10 { print $1, $2, limit }'; }
[ "$(tail -n 1 window.txt | cut -d' ' -f1)" = "$(tail -n 1 headless.txt | cut -d' ' -f1)" ] ||
  { echo "the films end on another picture"; fail=1; }
held window.txt >window-held.txt
held headless.txt >headless-held.txt
echo "pictures shown 1/10 s or more: $(wc -l <window-held.txt) in the window, $(wc -l <headless-held.txt) in the replay"
[ "$(wc -l <window-held.txt)" -ge 15 ] || { echo "too few screens in the window's film"; fail=1; }
[ "$(wc -l <window-held.txt)" -eq "$(wc -l <headless-held.txt)" ] ||
  { echo "the films hold another number of such pictures"; fail=1; }
worst=$(paste -d' ' window-held.txt headless-held.txt | awk '{ d = $2 - $5; if (d < 0) d = -d; if (d > m) m = d } END { print m + 0 }')
echo "the held pictures' times differ by $worst hundredths at most"
paste -d' ' window-held.txt headless-held.txt | awk '
  $1 != $4 { print "held picture " NR ": another picture"; bad = 1; next }
  $2 - $5 > $3 || $5 - $2 > $3 { print "held picture " NR ": " $2 " hundredths in the window, " $5 " in the replay"; bad = 1 }
  END { exit bad }' || fail=1
# The films last as long up to their last picture, within a frame or two.
until_last() { awk 'NR > 1 { t += d } { d = $2 } END { print t + 0 }' "$1"; }
window_cs=$(until_last window.txt)
headless_cs=$(until_last headless.txt)
echo "the window's film lasts $window_cs hundredths to its last picture, the replay's $headless_cs"
[ $((window_cs - headless_cs)) -le "$limit" ] && [ $((headless_cs - window_cs)) -le "$limit" ] ||
  { echo "the films last different times"; fail=1; }
exit $fail
