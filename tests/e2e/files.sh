#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Nothing lost: the files a run writes and the files around them. Each case is a command line
# with its status, the one line it says on standard error (a pattern; empty: none), and checks of
# every file around it afterwards: the files that were there keep their bytes, a symbolic link
# stays a link, a device stays a device, no temporary file is left, and the files it wrote are
# whole (a GIF ends with its trailer, every CSV line has its seven fields).
#
#   files.sh BROWNIAN WORKDIR
#
# The cases with a device node of their own (a full device, a null device) need root; without
# it they are skipped, and said so.
set -uo pipefail
brownian=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail=0
root=0
[ "$(id -u)" -eq 0 ] && root=1

# A run of the animation that lasts until a signal ends it, a short one with a shot, and one
# whose statistics are more than a pipe or a small disk holds.
printf 'right right enter wait 999999999\n' >long.keys
printf 'right right enter wait 20 shot shot.png esc\n' >short.keys
printf 'right right enter wait 3000 esc\n' >mid.keys

# A fresh folder of files around the case: an old film, an old CSV, a link to a film elsewhere
# and, as root, devices of its own.
setup() {
  rm -rf case && mkdir case && cd case || { echo "cannot make the folder of a case"; exit 1; }
  printf 'old film\n' >film.gif
  printf 'old stats\n' >stats.csv
  printf 'the target\n' >target.gif
  ln -s target.gif link.gif
  cp ../long.keys ../short.keys ../mid.keys .
  if [ "$root" -eq 1 ]; then
    mknod full c 1 7
    mknod null c 1 3
  fi
}

# run STATUS PATTERN COMMAND...: the case's status and its one line of standard error (or none).
run() {
  local want=$1 pattern=$2
  shift 2
  "$@" >out.txt 2>err.txt
  got=$?
  if [ "$got" -ne "$want" ]; then
    echo "$case_name: status $got, wanted $want"; cat err.txt; fail=1
  fi
  if [ -z "$pattern" ]; then
    [ -s err.txt ] && { echo "$case_name: wanted nothing on standard error, got:"; cat err.txt; fail=1; }
  elif [ "$(wc -l <err.txt)" -ne 1 ] || ! grep -qE -- "$pattern" err.txt; then
    echo "$case_name: wanted one line matching '$pattern', got:"; cat err.txt; fail=1
  fi
}

# The checks of the files around a case.
same() { # FILE TEXT: the file holds exactly that line
  [ "$(cat "$1" 2>/dev/null)" = "$2" ] || { echo "$case_name: $1 changed: $(head -c 60 "$1" 2>&1)"; fail=1; }
}
is_link() { [ -L "$1" ] || { echo "$case_name: $1 is no longer a link"; fail=1; }; }
is_device() { [ -c "$1" ] || { echo "$case_name: $1 is no longer a device"; fail=1; }; }
no_temporary() {
  local left
  left=$(find . -name '.*brownian-*' | head -n1)
  [ -z "$left" ] || { echo "$case_name: a temporary file is left: $left"; fail=1; }
}
whole_film() { # FILE: a GIF89a that ends with its trailer
  [ "$(head -c 6 "$1")" = GIF89a ] && [ "$(tail -c 1 "$1" | od -An -tx1 | tr -d ' ')" = 3b ] ||
    { echo "$case_name: $1 is not a whole film"; fail=1; }
}
whole_csv() { # FILE [LINES]: the header, then lines of seven fields, at least LINES of them
  local bad
  bad=$(awk -F, 'NR == 1 && $0 != "run,frame,brm,brmol,vsr,ek,t" { print "header: " $0; exit }
                 NR > 1 && NF != 7 { print "line " NR ": " $0; exit }' "$1")
  [ -z "$bad" ] || { echo "$case_name: $1 torn: $bad"; fail=1; }
  [ "$(wc -l <"$1")" -gt "${2:-1}" ] || { echo "$case_name: $1 has too few lines"; fail=1; }
}

# ---- starts that fail touch nothing -------------------------------------------------------
case_name="no display, --record film.gif"
setup
run 1 "cannot open a window" env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  "$brownian" --record film.gif
same film.gif "old film"; no_temporary; cd ..

case_name="no display, --record through a link"
setup
run 1 "cannot open a window" env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  "$brownian" --record link.gif
is_link link.gif; same target.gif "the target"; no_temporary; cd ..

case_name="--stats in no folder, with --record film.gif"
setup
run 2 "--stats: cannot write /no/such/dir/x.csv" "$brownian" --headless --record film.gif \
  --stats /no/such/dir/x.csv
same film.gif "old film"; no_temporary; cd ..

if [ "$root" -eq 1 ]; then
  case_name="no display, --record a null device"
  setup
  run 1 "cannot open a window" env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    "$brownian" --record null
  is_device null; cd ..
fi

# ---- a finished run replaces what it names, whole ------------------------------------------
case_name="a run replaces film.gif and stats.csv, through a link too"
setup
run 0 "" "$brownian" --headless --seed 1 --keys short.keys --record link.gif --stats stats.csv
is_link link.gif; whole_film target.gif; whole_csv stats.csv 20; no_temporary
[ -s shot.png ] || { echo "$case_name: no shot"; fail=1; }
same film.gif "old film"; cd ..

case_name="--stats - writes to standard output"
setup
run 0 "" "$brownian" --headless --seed 1 --keys short.keys --stats -
whole_csv out.txt 20
[ -e ./- ] && { echo "$case_name: a file named '-' was written"; fail=1; }
cd ..

# ---- output that cannot be written is said, and is status 1 --------------------------------
if [ "$root" -eq 1 ]; then
  case_name="shot to a full device"
  setup
  printf 'right right enter wait 5 shot full esc\n' >full.keys
  run 1 "shot: writing full: No space left on device" "$brownian" --headless --keys full.keys \
    --record film.gif
  is_device full; whole_film film.gif; cd ..

  case_name="--record to a full device"
  setup
  run 1 "writing full: No space left on device" "$brownian" --headless --keys short.keys \
    --record full --stats stats.csv
  is_device full; whole_csv stats.csv 20; no_temporary; cd ..

  case_name="--stats to a full device"
  setup
  run 1 "writing full: No space left on device" "$brownian" --headless --keys short.keys \
    --stats full --record film.gif
  is_device full; whole_film film.gif; no_temporary; cd ..

  case_name="--help to a full device"
  setup
  run 1 "writing standard output: No space left on device" sh -c "'$brownian' --help >full"
  cd ..

  case_name="a disk that fills during the run"
  setup
  mkdir small
  if mount -t tmpfs -o size=64k tmpfs small 2>/dev/null; then
    trap 'umount "$work/case/small" 2>/dev/null' EXIT
    printf 'old stats\n' >small/stats.csv
    run 1 "writing small/stats.csv: No space left on device" "$brownian" --headless \
      --keys mid.keys --record-frames 3 --record film.gif --stats small/stats.csv
    same small/stats.csv "old stats"; whole_film film.gif; no_temporary
    umount small
    trap - EXIT
  else
    echo "$case_name: skipped, no tmpfs of its own can be mounted here"
  fi
  cd ..
fi

case_name="a reader of standard output that goes away"
setup
"$brownian" --headless --keys mid.keys --stats - --record film.gif 2>err.txt | head -n 1 >head.txt
got=${PIPESTATUS[0]}
[ "$got" -eq 1 ] || { echo "$case_name: status $got, wanted 1"; fail=1; }
[ "$(wc -l <err.txt)" -eq 1 ] && grep -q "writing standard output: Broken pipe" err.txt ||
  { echo "$case_name: wanted one line on the broken pipe, got:"; cat err.txt; fail=1; }
same head.txt "run,frame,brm,brmol,vsr,ek,t"; whole_film film.gif; cd ..

# ---- signals end a run with its files whole ------------------------------------------------
for sig in HUP TERM; do
  case_name="SIG$sig during the animation"
  setup
  "$brownian" --headless --keys long.keys --record film.gif --stats stats.csv 2>err.txt &
  pid=$!
  # Both temporary files, the film's and the statistics', past 4 kB.
  for _ in $(seq 100); do [ "$(find . -name '.brownian-*' -size +4k | wc -l)" -ge 2 ] && break; sleep 0.05; done
  kill -"$sig" "$pid"
  wait "$pid"
  got=$?
  [ "$got" -eq 0 ] || { echo "$case_name: status $got, wanted 0"; cat err.txt; fail=1; }
  whole_film film.gif; whole_csv stats.csv 20; no_temporary; cd ..
done

# ---- one path for two files is refused ------------------------------------------------------
pairs=(
  "--record x --stats x|--record and --stats name the same file x"
  "--keys short.keys --record short.keys|--keys and --record name the same file short.keys"
  "--keys short.keys --stats ./short.keys|--keys and --stats name the same file ./short.keys"
  "--record link.gif --stats target.gif|--record and --stats name the same file target.gif"
  "--record - --stats -|--record and --stats name the same file -"
  "--keys shot.keys --stats shot.png|--stats and shot name the same file shot.png"
  "--keys shot.keys --record picture.png|--record and picture name the same file picture.png"
)
for pair in "${pairs[@]}"; do
  IFS='|' read -r args line <<<"$pair"
  case_name="refused: $args"
  setup
  printf 'shot shot.png picture picture.png\n' >shot.keys
  # shellcheck disable=SC2086
  run 2 "$line" "$brownian" --headless $args
  same short.keys "$(cat ../short.keys)"; is_link link.gif; same target.gif "the target"
  [ -e x ] && { echo "$case_name: x was written"; fail=1; }
  no_temporary; cd ..
done

# ---- key scripts are bounded ----------------------------------------------------------------
measure() { # NAME COMMAND...: status 2 with one line on the size, and the peak memory
  case_name=$1
  shift
  /usr/bin/time -f %M -o peak.txt "$@" >out.txt 2>err.txt
  got=$?
  [ "$got" -eq 2 ] || { echo "$case_name: status $got, wanted 2"; fail=1; }
  grep -q "is larger than 16 MiB" err.txt && [ "$(wc -l <err.txt)" -eq 1 ] ||
    { echo "$case_name: wanted one line on the size, got:"; head -c 300 err.txt; fail=1; }
  local kb
  kb=$(tail -n1 peak.txt)
  echo "peak memory, $case_name: $kb kB"
  [ "$kb" -lt 65536 ] || { echo "$case_name: $kb kB, over 64 MB"; fail=1; }
}
setup
head -c $((17 << 20)) /dev/zero | tr '\0' 'x' >big.keys
measure "/dev/zero as the key script" "$brownian" --headless --keys /dev/zero
measure "a 17 MiB key script" "$brownian" --headless --keys big.keys
measure "an endless key script on standard input" sh -c "yes enter | '$brownian' --headless --keys -"
cd ..

# ---- what a message shows of a word ---------------------------------------------------------
messages=(
  'right\n\0enter\n|:2: '"'"'\\0enter'"'"' is not a key script word'
  '\xef\xbb\xbfright bogus\n|:1: '"'"'bogus'"'"' is not a key script word'
  'right\rright\rbogus\r|:3: '"'"'bogus'"'"' is not a key script word'
  'right\r\nright\r\nbogus\r\n|:3: '"'"'bogus'"'"' is not a key script word'
  'a\x1b[31mred\n|:1: '"'"'a\\x1b\[31mred'"'"' is not'
)
for m in "${messages[@]}"; do
  text=${m%%|*} line=${m#*|}
  case_name="message of $text"
  setup
  printf "$text" >m.keys
  run 2 "^brownian: m.keys$line" "$brownian" --headless --keys m.keys
  cd ..
done
case_name="a word of 100000 bytes"
setup
head -c 100000 /dev/zero | tr '\0' 'w' >m.keys
run 2 "^brownian: m.keys:1: 'w{40}\.\.\.' is not a key script word$" "$brownian" --headless --keys m.keys
cd ..
for seed in 00000001 010 0; do
  case_name="--seed $seed"
  setup
  run 0 "" "$brownian" --headless --seed "$seed" --keys short.keys
  cd ..
done

[ "$fail" -eq 0 ] && echo "files: every case kept every file"
exit "$fail"
