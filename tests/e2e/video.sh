#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Films as videos (--record FILE.webm, FILE.mp4) beside the GIF of the same run, read back by
# FFmpeg's own tools: each has the GIF's frames (ffprobe counts them) and its length, and its last
# frame is the run's last picture within the measures filmprobe holds it to (a channel's mean
# difference at most 3 of 255, three quarters of the ink nearest its own colour), on the about
# box, the settings dialog, the panel, a run of 20 000 frames and the raw page; the worst text of
# them is printed. FFmpeg's libraries are loaded for a video alone. A name of another ending is
# refused at start, a video into a named pipe
# arrives whole, and one lost on a full device is said in one line, status 1, the other files
# whole.
#
#   video.sh BROWNIAN FILMPROBE WORKDIR
set -uo pipefail
brownian=$1 filmprobe=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
command -v ffprobe >/dev/null || { echo "no ffprobe: install ffmpeg to read the films"; exit 1; }
fail=0

# The frames FFmpeg decodes from a film, and its length in milliseconds.
frames_of() { ffprobe -v error -count_frames -select_streams v:0 \
  -show_entries stream=nb_read_frames -of csv=p=0 "$1"; }
length_of() { ffprobe -v error -show_entries format=duration -of csv=p=0 "$1" |
  awk '{ printf "%d", $1 * 1000 + 0.5 }'; }

# Each run: its name, its keys (ending on the shot of its last picture), the options besides.
# BROWNIAN_VIDEO_SHORT=1 (the sanitizers' builds) leaves out the long run.
while IFS='|' read -r name keys options; do
  [ -n "$name" ] || continue
  [ "$name" = long ] && [ "${BROWNIAN_VIDEO_SHORT:-}" = 1 ] && continue
  echo "$keys" >"$name.keys"
  read -ra extra <<<"$options"
  raw=()
  [[ " $options " == *" --raw-pictures "* ]] && raw=(--raw)
  start=$(date +%s%N)
  timeout 300 "$brownian" --headless --seed 7 --keys "$name.keys" --record "$name.gif" "${extra[@]}" ||
    { echo "$name: the GIF run failed"; fail=1; continue; }
  gif_took_ms=$((($(date +%s%N) - start) / 1000000))
  mv s.png "$name.png"
  gif_frames=$(frames_of "$name.gif") gif_ms=$(length_of "$name.gif")
  for kind in webm mp4; do
    film=$name.$kind
    start=$(date +%s%N)
    timeout 600 "$brownian" --headless --seed 7 --keys "$name.keys" --record "$film" "${extra[@]}" ||
      { echo "$film: the run failed"; fail=1; continue; }
    took_ms=$((($(date +%s%N) - start) / 1000000))
    cmp -s s.png "$name.png" || { echo "$film: the run's last picture is not the GIF run's"; fail=1; }
    frames=$(frames_of "$film") ms=$(length_of "$film")
    [ "$frames" = "$gif_frames" ] && [ "$ms" = "$gif_ms" ] ||
      { echo "$film: $frames frames, $ms ms; the GIF $gif_frames frames, $gif_ms ms"; fail=1; }
    measures=$("$filmprobe" "$film" "$name.png" "${raw[@]}" --mean 3 --ink 0.75) || fail=1
    echo "$film: $frames frames, $ms ms, $(stat -c %s "$film") bytes (GIF $(stat -c %s "$name.gif")), made in $took_ms ms (GIF $gif_took_ms ms); $measures"
    echo "$measures" | sed -n "s/.*ink \([0-9.]*\) of.*/\1 $film/p" >>ink.txt
  done
done <<'RUNS'
about|enter wait 20 shot s.png|
dialog|right enter wait 10 down wait 10 shot s.png|
panel|right right enter wait 20 d wait 40 shot s.png|
raw|right right enter wait 20 d wait 40 shot s.png|--raw-pictures
long|right right enter d wait 20000 shot s.png|
RUNS
echo "the worst text: $(sort -n ink.txt | head -n 1)"

# FFmpeg's libraries are loaded for a video film alone: a GIF's run loads none of them.
loaded() { LD_DEBUG=files "$brownian" --headless --keys about.keys "$@" 2>&1 >/dev/null |
  grep -c 'file=libav\(util\|codec\|format\)\.so.*generating link map'; }
[ "$(loaded --record lesson.gif)" -eq 0 ] || { echo "a GIF's run loads FFmpeg's libraries"; fail=1; }
[ "$(loaded --record lesson.webm)" -eq 3 ] || { echo "a video's run does not load FFmpeg's three libraries"; fail=1; }

# Any other ending: one line naming the file and the endings, status 2, nothing written.
timeout 10 "$brownian" --headless --keys about.keys --record lesson.avi >out.txt 2>err.txt
got=$?
[ "$got" -eq 2 ] && [ "$(wc -l <err.txt)" -eq 1 ] && [ ! -e lesson.avi ] &&
  grep -qxF "brownian: --record: lesson.avi: a film's name ends in .gif, .webm or .mp4 (or has no ending, for a GIF)" err.txt ||
  { echo "--record lesson.avi: status $got, said:"; cat err.txt; fail=1; }

# Into a named pipe: the video comes whole to its reader at the end.
mkfifo pipe.webm
timeout 120 cat pipe.webm >piped.webm &
reader=$!
timeout 60 "$brownian" --headless --seed 7 --keys panel.keys --record pipe.webm ||
  { echo "a video into a pipe failed"; fail=1; }
wait "$reader"
[ "$(frames_of piped.webm)" = "$(frames_of panel.gif)" ] ||
  { echo "the video through the pipe is not whole"; fail=1; }

# On a full device: one line, status 1, and the statistics beside it whole.
ln -s /dev/full full.mp4
timeout 60 "$brownian" --headless --seed 7 --keys panel.keys --record full.mp4 --stats stats.csv \
  2>err.txt
got=$?
[ "$got" -eq 1 ] && [ "$(wc -l <err.txt)" -eq 1 ] &&
  grep -qxF "brownian: writing full.mp4: No space left on device; the film ends here" err.txt ||
  { echo "a video on a full device: status $got, said:"; cat err.txt; fail=1; }
timeout 60 "$brownian" --headless --seed 7 --keys panel.keys --stats alone.csv
cmp -s stats.csv alone.csv || { echo "the statistics beside the lost video are not whole"; fail=1; }
exit "$fail"
