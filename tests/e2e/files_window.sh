#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The files of a run in the window. A display's name is outside text: an X server named with an
# escape byte in DISPLAY that goes away is said in one line with the byte escaped, status 1. An X
# server that stops answering holds the program past one stop signal, never past two: the files
# are then finished as for one. F12 never takes a name one of the run's outputs writes. A screenshot that cannot be saved is lost output: F12 on a full disk says why in the title, the
# program goes on, and its end is status 1 with one line on standard error, its film and
# statistics whole.
#
#   files_window.sh BROWNIAN PNGPROBE WORKDIR
#
# Exit status 77 (skipped) when Xvfb or xdotool is not installed, or without root for the full
# disk (a tmpfs of its own) once the rest has passed.
set -uo pipefail
brownian=$1 pngprobe=$2 work=$3 here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
. "$here/xsession.sh"
: "$pngprobe"

# DISPLAY with an escape byte in it (X takes "unix/HOST:N" as the local server N), then the
# server killed under the animation.
start_x
printf 'right right enter wait 999999999\n' >long.keys
DISPLAY="unix/$(printf '\033[31m')$DISPLAY" "$brownian" --keys long.keys >stdout.txt 2>stderr.txt &
brownian_pid=$!
timeout 10 xdotool search --sync --onlyvisible --name '^brownian$' >/dev/null ||
  { echo "no window"; cat stderr.txt; exit 1; }
sleep 0.5
stop_x
ended "DISPLAY with an escape, the X server gone" 5 1
grep -qE '^brownian: the X server unix/\\x1b\[31m:[0-9]+ closed the window' stderr.txt ||
  { echo "the X server's name not escaped:"; od -c stderr.txt | head -5; fail=1; }
if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' stderr.txt; then
  echo "a control byte reached standard error"; fail=1
fi

# An X server that stops answering (SIGSTOP) under the animation with a film and statistics:
# one SIGTERM cannot reach the program's next look; a second drops the display's connection and
# the files are finished as for one, status 0, no line.
mkdir frozen && cd frozen || exit 1
start_x
printf 'old film\n' >film.gif
start --seed 1 --record film.gif --stats stats.csv
xdotool key Right Right Return
sleep 0.8
kill -STOP "$xvfb_pid"
sleep 0.3
kill -TERM "$brownian_pid"
sleep 1
kill -TERM "$brownian_pid"
ended "the X server stopped, two SIGTERMs" 5 0
kill -CONT "$xvfb_pid"
[ -s stderr.txt ] && { echo "the X server stopped: standard error said:"; cat stderr.txt; fail=1; }
[ "$(head -c 6 film.gif)" = GIF89a ] && [ "$(tail -c 1 film.gif | od -An -tx1 | tr -d ' ')" = 3b ] ||
  { echo "the X server stopped: film.gif is not a whole film"; fail=1; }
[ "$(head -n1 stats.csv 2>/dev/null)" = run,frame,brm,brmol,vsr,ek,t ] && [ "$(wc -l <stats.csv)" -gt 5 ] ||
  { echo "the X server stopped: stats.csv is not whole"; fail=1; }
[ -z "$(find . -name '.*brownian-*')" ] || { echo "the X server stopped: a temporary file is left"; fail=1; }
stop_x
cd .. || exit 1

# F12 in a run whose recording and statistics take the screenshots' first names, which have no
# file until the end: the screenshots take the next free names, the run's files keep theirs.
mkdir names && cd names || exit 1
# The folder as the title names it: ~ for the home folder.
here_shown=$PWD
home=${HOME%/}
[ -n "$home" ] && [ "$home" != / ] && case $PWD in "$home"/*) here_shown="~${PWD#"$home"}" ;; esac
start_x
start --seed 1 --save-keys brownian-0001.png --stats brownian-0002.png
xdotool key Right Right Return
sleep 0.5
for want in 0003 0004; do
  xdotool key F12
  got=''
  for _ in $(seq 50); do
    got=$(xdotool getwindowname "$wid" 2>/dev/null)
    [ "$got" = "brownian - saved $here_shown/brownian-$want.png" ] && break
    sleep 0.1
  done
  [ "$got" = "brownian - saved $here_shown/brownian-$want.png" ] || { echo "F12: title \"$got\", wanted brownian-$want.png"; fail=1; }
done
kill -TERM "$brownian_pid"
ended "F12 beside the run's own names, then SIGTERM"
stop_x
head -n1 brownian-0001.png | grep -q '^# brownian: the keys' || { echo "brownian-0001.png is not the recording"; fail=1; }
[ "$(head -n1 brownian-0002.png)" = run,frame,brm,brmol,vsr,ek,t ] || { echo "brownian-0002.png is not the statistics"; fail=1; }
for n in 0003 0004; do
  [ "$(head -c 4 brownian-$n.png | od -An -c | tr -d ' ')" = '211PNG' ] || { echo "brownian-$n.png is no picture"; fail=1; }
done
cd .. || exit 1

[ "$(id -u)" -eq 0 ] || { echo "a full disk of its own needs root: skipped"; [ "$fail" -eq 0 ] && exit 77; exit "$fail"; }
mkdir small
mount -t tmpfs -o size=64k tmpfs small 2>/dev/null || { echo "no tmpfs can be mounted here: skipped"; exit 77; }
trap 'finish; umount "$work/small" 2>/dev/null' EXIT
head -c 1M /dev/zero >small/fill 2>/dev/null
start_x

# The program in the full folder, its standard streams, film and statistics outside it.
(cd small && exec env --default-signal=INT "$brownian" --seed 1 --record ../film.gif \
  --stats ../stats.csv) >stdout.txt 2>stderr.txt &
brownian_pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^brownian$' | head -n1)
[ -n "$wid" ] || { echo "no window"; cat stderr.txt; exit 1; }
timeout 10 xdotool windowfocus --sync "$wid"
xdotool key Right Right Return
sleep 0.5
xdotool key F12
want="^brownian - no screenshot: (writing|cannot write) brownian-0001.png: No space left on device$"
got=''
for _ in $(seq 50); do
  got=$(xdotool getwindowname "$wid" 2>/dev/null)
  [[ $got =~ $want ]] && break
  sleep 0.1
done
[[ $got =~ $want ]] || { echo "title \"$got\", wanted \"$want\""; fail=1; }
sleep 0.3
kill -TERM "$brownian_pid"
ended "F12 on a full disk, then SIGTERM" 5 1
grep -qE "^brownian: no screenshot: (writing|cannot write) brownian-0001.png: No space left on device$" stderr.txt ||
  { echo "standard error said:"; cat stderr.txt; fail=1; }
[ "$(head -c 6 film.gif)" = GIF89a ] && [ "$(tail -c 1 film.gif | od -An -tx1 | tr -d ' ')" = 3b ] ||
  { echo "film.gif is not a whole film"; fail=1; }
[ "$(head -n1 stats.csv)" = run,frame,brm,brmol,vsr,ek,t ] && [ "$(wc -l <stats.csv)" -gt 5 ] ||
  { echo "stats.csv is not whole"; fail=1; }
[ -z "$(find . -name '.*brownian-*')" ] || { echo "a temporary file is left"; fail=1; }
[ "$fail" -eq 0 ] && echo "files_window: a display's name escaped, a lost screenshot said and status 1"
exit "$fail"
