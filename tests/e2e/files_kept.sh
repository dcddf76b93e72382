#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Nothing lost, as a careless or a malicious user tries it: the streams the shell opened or
# closed, other users' files, sticky folders, dangling links, long names, FIFOs, ignored signals,
# full disks, escape bytes, names given twice, empty runs and killed runs; a run beside another
# of another PID namespace or through another mount, the user's files of the temporaries' name,
# a file-size limit, a long plot, a name that cannot be replaced (mounted over, append-only,
# taken by another user), another user's link in a sticky folder, a descriptor set not to block,
# a saved script that must replay, a NUL byte in a name, the film's line, the progress line.
# Each case is a row: its command, its status, its one line on standard error (a pattern;
# empty: none) and the bytes of every file around it afterwards.
#
#   files_kept.sh BROWNIAN WORKDIR
#
# The rows with another user (setpriv as nobody), a full disk (a tmpfs of its own), a mount, a
# file's flags or a PID namespace (unshare) need root; without it they are skipped, each said
# so, and the script ends with status 77 if every row that ran passed but some could not run.
set -uo pipefail
brownian=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail=0 skipped=0
root=0
[ "$(id -u)" -eq 0 ] && root=1
command -v setpriv >/dev/null || root=0

printf 'right right enter wait 30 esc\n' >c.keys          # a short animation
printf 'right right enter wait 999999999\n' >long.keys     # until a signal ends it
printf 'right right enter wait 3000 esc\n' >mid.keys       # more lines than a small disk holds
printf 'quit\n' >quit.keys                                 # nothing recorded
# Two molecules (set in the dialog), then 3000 frames: many lines, quickly drawn.
printf 'right enter enter backspace backspace backspace "2" enter esc right enter wait 3000 esc\n' >few.keys
header=run,frame,brm,brmol,vsr,ek,t

setup() {
  rm -rf case && mkdir case && cd case || { echo "cannot make the folder of a case"; exit 1; }
  cp ../*.keys .
}
done_case() { no_temporary; cd ..; }
skip() { echo "$case_name: skipped: $1"; skipped=1; }

# run STATUS PATTERN COMMAND...: the status and the one line on standard error (or none).
run() {
  local want=$1 pattern=$2
  shift 2
  "$@" >out.txt 2>err.txt
  got=$?
  said "$want" "$pattern"
}
said() {
  local want=$1 pattern=$2
  if [ "$got" -ne "$want" ]; then
    echo "$case_name: status $got, wanted $want"; head -c 400 err.txt; fail=1
  fi
  if [ -z "$pattern" ]; then
    [ -s err.txt ] && { echo "$case_name: wanted nothing on standard error, got:"; head -c 400 err.txt; fail=1; }
  elif [ "$(wc -l <err.txt)" -ne 1 ] || ! grep -qE -- "$pattern" err.txt; then
    echo "$case_name: wanted one line matching '$pattern', got:"; head -c 400 err.txt | od -c | head -5; fail=1
  fi
  # No byte a terminal acts on: every control byte but the line's end is escaped.
  if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' err.txt; then
    echo "$case_name: a control byte reached standard error"; fail=1
  fi
}

same() { # FILE TEXT: the file holds exactly these bytes (printf's escapes)
  local want
  want=$(printf "$2"; echo x)
  [ "$(cat "$1" 2>/dev/null; echo x)" = "$want" ] ||
    { echo "$case_name: $1 changed: $(head -c 60 "$1" 2>&1 | od -c | head -2)"; fail=1; }
}
owner() { # FILE USER
  [ "$(stat -c %U "$1")" = "$2" ] || { echo "$case_name: $1 is owned by $(stat -c %U "$1"), not $2"; fail=1; }
}
is_link() { [ -L "$1" ] || { echo "$case_name: $1 is no longer a link"; fail=1; }; }
no_temporary() {
  local left
  left=$(find . -name '.*brownian-*' | head -n1)
  [ -z "$left" ] || { echo "$case_name: a temporary file is left: $left"; fail=1; }
}
whole_film() { # FILE: a GIF89a that ends with its trailer and holds no line of text
  [ "$(head -c 6 "$1")" = GIF89a ] && [ "$(tail -c 1 "$1" | od -An -tx1 | tr -d ' ')" = 3b ] ||
    { echo "$case_name: $1 is not a whole film"; fail=1; }
  if grep -qa -e "$header" -e "brownian: writing" "$1"; then
    echo "$case_name: $1 holds a line of text"; fail=1
  fi
}
whole_csv() { # FILE [FIRST]: the header (after FIRST lines of others), then lines of seven fields
  local bad
  bad=$(awk -F, -v first="${2:-0}" -v header="$header" '
    NR <= first { next }
    NR == first + 1 && $0 != header { print "header: " $0; exit }
    NR > first + 1 && NF != 7 { print "line " NR ": " $0; exit }
    END { if (NR < first + 2) print "no line" }' "$1")
  [ -z "$bad" ] || { echo "$case_name: $1 torn: $bad"; fail=1; }
  [ "$(tail -c 1 "$1" | od -An -c | tr -d ' ')" = '\n' ] || { echo "$case_name: $1 ends inside a line"; fail=1; }
}

# ---- 1. the streams the shell opened: written through, never renamed over ------------------
for name in /dev/stdout /dev/fd/1 /proc/self/fd/1 log.csv; do
  case_name="--stats $name >> log.csv"
  setup
  printf 'old\n' >log.csv
  inode=$(stat -c %i log.csv)
  "$brownian" --headless --keys c.keys --stats "$name" >>log.csv 2>err.txt
  got=$?
  said 0 ""
  [ "$(head -n1 log.csv)" = old ] || { echo "$case_name: the appended-to log lost its first line"; fail=1; }
  whole_csv log.csv 1
  [ "$(stat -c %i log.csv)" = "$inode" ] || { echo "$case_name: log.csv was replaced"; fail=1; }
  done_case
done

case_name="--stats log.csv, the shell's descriptor 3 appending to log.csv"
setup
printf 'old\n' >log.csv
inode=$(stat -c %i log.csv)
(exec 3>>log.csv; exec "$brownian" --headless --keys c.keys --stats log.csv) >out.txt 2>err.txt
got=$?
said 0 ""
[ "$(head -n1 log.csv)" = old ] || { echo "$case_name: log.csv lost its first line"; fail=1; }
whole_csv log.csv 1
[ "$(stat -c %i log.csv)" = "$inode" ] || { echo "$case_name: log.csv was replaced"; fail=1; }
done_case

case_name="--record /dev/stdout --stats - > out.bin"
setup
printf 'old\n' >out.bin
"$brownian" --headless --keys c.keys --record /dev/stdout --stats - >out.bin 2>err.txt
got=$?
said 2 "--record and --stats name the same file -"
[ -s out.bin ] && { echo "$case_name: out.bin was written"; fail=1; }
done_case

case_name="--stats through a link of its own to /proc/self/fd/1, standard output closed"
setup
ln -s /proc/self/fd/1 mine
run 0 "" sh -c "exec '$brownian' --headless --keys c.keys --stats mine >&-"
is_link mine
done_case

# ---- 2. closed standard streams are never given to a file ----------------------------------
case_name="--record g.gif --stats - >&-"
setup
run 0 "" sh -c "exec '$brownian' --headless --keys c.keys --record g.gif --stats - >&-"
whole_film g.gif
done_case

case_name="--record g.gif --stats /dev/full 2>&-: the fault's line goes nowhere, not into the film"
setup
"$brownian" --headless --keys c.keys --record g.gif --stats /dev/full 2>&-
got=$?
: >err.txt
said 1 ""
whole_film g.gif
done_case

case_name="--record g.gif <&- >&- 2>&-"
setup
sh -c "exec '$brownian' --headless --keys c.keys --record g.gif --stats s.csv <&- >&- 2>&-"
got=$?
: >err.txt
said 0 ""
whole_film g.gif; whole_csv s.csv
done_case

# ---- 4, 6. other users' files, sticky folders: refused at start, owners kept ---------------
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
if [ "$root" -eq 1 ]; then
  case_name="nobody over root's mode-444 file in a folder open to all"
  setup
  mkdir open && chmod 0777 open && printf 'root\n' >open/s.csv && chmod 0444 open/s.csv
  run 2 "^brownian: --stats: cannot write open/s.csv: Permission denied$" as_nobody \
    "$brownian" --headless --keys c.keys --stats open/s.csv
  same open/s.csv 'root\n'; owner open/s.csv root
  done_case

  case_name="root over nobody's file: replaced, still nobody's, mode kept"
  setup
  printf 'nobody\n' >s.csv && chown nobody:nogroup s.csv && chmod 0604 s.csv
  run 0 "" "$brownian" --headless --keys c.keys --stats s.csv
  whole_csv s.csv; owner s.csv nobody
  [ "$(stat -c %a:%G s.csv)" = 604:nogroup ] || { echo "$case_name: s.csv is $(stat -c %a:%G s.csv)"; fail=1; }
  done_case

  case_name="nobody over root's file in a sticky folder: refused at start"
  setup
  mkdir sticky && chmod 1777 sticky && printf 'root\n' >sticky/s.csv && chmod 0666 sticky/s.csv
  run 2 "^brownian: --stats: cannot write sticky/s.csv: it is another user's file in a sticky folder$" \
    as_nobody "$brownian" --headless --keys c.keys --stats sticky/s.csv --record sticky/g.gif
  same sticky/s.csv 'root\n'; [ -e sticky/g.gif ] && { echo "$case_name: a film was made"; fail=1; }
  done_case

  case_name="nobody's own file in a sticky folder: replaced"
  setup
  mkdir sticky && chmod 1777 sticky && printf 'nobody\n' >sticky/s.csv && chown nobody sticky/s.csv
  run 0 "" as_nobody "$brownian" --headless --keys c.keys --stats sticky/s.csv
  whole_csv sticky/s.csv; owner sticky/s.csv nobody
  done_case
else
  case_name="other users and sticky folders"; skip "needs root and setpriv"
fi

# ---- 5. a dangling symbolic link gets the file it names ------------------------------------
case_name="--stats a dangling link"
setup
mkdir elsewhere && ln -s elsewhere/made.csv l.csv
run 0 "" "$brownian" --headless --keys c.keys --stats l.csv
is_link l.csv; whole_csv elsewhere/made.csv
(cd elsewhere && no_temporary)
done_case

# ---- 7. a failed F12 is lost output: under Xvfb, in files_window.sh -------------------------

# ---- 8. --fps 0 headless: no film without a pace ---------------------------------------------
case_name="--headless --fps 0 --record film.gif"
setup
printf 'old film\n' >film.gif
run 2 "^brownian: --record: a headless film needs a pace" "$brownian" --headless --fps 0 \
  --keys c.keys --record film.gif
same film.gif 'old film\n'
done_case
# A key script recorded at --fps 0 carries that pace: the line names the script's word and
# the option that gives a pace, not an --fps the user never typed.
case_name="--headless --keys (fps 0) --record film.gif"
setup
printf 'old film\n' >film.gif
{ echo "fps 0"; cat c.keys; } >pace0.keys
run 2 "^brownian: --record: a headless film needs a pace, and the key script's fps 0 has none \\(--fps 70" \
  "$brownian" --headless --keys pace0.keys --record film.gif
same film.gif 'old film\n'
run 0 "" "$brownian" --headless --fps 70 --keys pace0.keys --record film.gif
done_case

# ---- 9. a torn CSV line on a full disk is cut back ------------------------------------------
if [ "$root" -eq 1 ]; then
  case_name="--stats - > a full disk"
  setup
  mkdir small
  if mount -t tmpfs -o size=48k tmpfs small 2>/dev/null; then
    "$brownian" --headless --keys mid.keys --stats - >small/out.csv 2>err.txt
    got=$?
    said 1 "writing standard output: No space left on device; the statistics ends here"
    whole_csv small/out.csv
    umount small
  else
    skip "no tmpfs of its own can be mounted here"
  fi
  done_case
else
  case_name="--stats - > a full disk"; skip "needs root for a tmpfs"
fi

# ---- 10. long names: the longest the folder holds is taken, a longer one refused at start ---
long=$(printf 'n%.0s' $(seq 245)).csv # 249 bytes
case_name="--stats a name of 249 bytes"
setup
run 0 "" "$brownian" --headless --keys c.keys --stats "$long"
whole_csv "$long"
done_case

case_name="a shot of a name of 249 bytes, with a film"
setup
printf 'right right enter wait 5 shot %s esc\n' "$long" >s.keys
run 0 "" "$brownian" --headless --keys s.keys --record film.gif
[ "$(head -c 4 "$long" | od -An -c | tr -d ' ')" = '211PNG' ] || { echo "$case_name: no shot"; fail=1; }
whole_film film.gif
done_case

case_name="a shot of a name of 300 bytes: refused at start"
setup
printf 'old film\n' >film.gif
printf 'right right enter wait 5 shot %s esc\n' "$(printf 'n%.0s' $(seq 300))" >s.keys
run 2 "^brownian: shot: cannot write n{40}.*: File name too long$" "$brownian" --headless \
  --keys s.keys --record film.gif
same film.gif 'old film\n'
done_case

# ---- 11. a FIFO no process reads: one line at once, nothing lost ----------------------------
for option in --stats --record; do
  case_name="$option a FIFO with no reader"
  setup
  mkfifo p
  printf 'old\n' >s.csv
  other=--stats
  [ "$option" = --stats ] && other=--trace
  start=$(date +%s%N)
  timeout -k 2 -s TERM 5 "$brownian" --headless --keys c.keys "$option" p "$other" s.csv >out.txt 2>err.txt
  got=$?
  said 2 "^brownian: $option: cannot write p: no process reads this pipe$"
  ms=$((($(date +%s%N) - start) / 1000000))
  [ "$ms" -lt 1000 ] || { echo "$case_name: took $ms ms"; fail=1; }
  same s.csv 'old\n'
  done_case
done

case_name="a shot into a FIFO with no reader"
setup
mkfifo p
printf 'right right enter wait 5 shot p esc\n' >s.keys
timeout -k 2 -s TERM 5 "$brownian" --headless --keys s.keys --record film.gif >out.txt 2>err.txt
got=$?
said 1 "^brownian: shot: cannot write p: no process reads this pipe$"
whole_film film.gif
done_case

case_name="a FIFO with a reader, one SIGTERM"
setup
mkfifo p
# The reader holds the FIFO open before the program starts (read and write, so that opening it
# does not wait), and reads on after the program has gone.
exec 3<>p
cat <&3 >read.csv &
reader=$!
exec 3>&-
env --default-signal=INT "$brownian" --headless --keys long.keys --stats p --record film.gif 2>err.txt &
pid=$!
for _ in $(seq 100); do [ -s read.csv ] && break; sleep 0.05; done
kill -TERM "$pid"
for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && { echo "$case_name: one SIGTERM did not end it within a second"; kill -KILL "$pid"; fail=1; }
wait "$pid"; got=$?
sleep 0.3
kill "$reader"; wait "$reader" 2>/dev/null
said 0 ""
whole_csv read.csv; whole_film film.gif
done_case

case_name="a FIFO whose reader stalls, two SIGTERMs: its statistics given up, the film finished"
setup
mkfifo p
printf 'old film\n' >film.gif
exec 3<>p # the reader, which never reads
env --default-signal=INT "$brownian" --headless --keys long.keys --stats p --record film.gif 2>err.txt &
pid=$!
# Until the program waits in a write to the full pipe.
for _ in $(seq 200); do
  grep -q pipe_write "/proc/$pid/wchan" 2>/dev/null && break
  sleep 0.05
done
kill -TERM "$pid"; sleep 0.3; kill -TERM "$pid"
for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && { echo "$case_name: two SIGTERMs did not end it"; kill -KILL "$pid"; fail=1; }
wait "$pid"; got=$?
exec 3>&-
said 1 "^brownian: writing p: its reader took nothing more before the stop; the statistics ends here$"
whole_film film.gif
done_case

# ---- 12. signals inherited as ignored stay ignored ------------------------------------------
case_name="nohup: SIGHUP ignored, then SIGTERM"
setup
nohup "$brownian" --headless --keys long.keys --stats s.csv >out.txt 2>err.txt &
pid=$!
for _ in $(seq 100); do [ -n "$(find . -name '.*brownian-*' -size +4k)" ] && break; sleep 0.05; done
kill -HUP "$pid"
sleep 0.5
if kill -0 "$pid" 2>/dev/null; then
  kill -TERM "$pid"
  wait "$pid"; got=$?
  grep -v '^nohup: ' err.txt >err2.txt; mv err2.txt err.txt
  said 0 ""
  whole_csv s.csv
else
  wait "$pid"; echo "$case_name: SIGHUP ended the run under nohup"; fail=1
fi
done_case

case_name="a script's &: SIGINT ignored"
setup
"$brownian" --headless --keys long.keys --stats s.csv >out.txt 2>err.txt &
pid=$!
sleep 0.3
kill -INT "$pid"
sleep 0.5
if kill -0 "$pid" 2>/dev/null; then
  kill -TERM "$pid"; wait "$pid"; got=$?
  said 0 ""; whole_csv s.csv
else
  wait "$pid"; echo "$case_name: SIGINT ended a run started with it ignored"; fail=1
fi
done_case

# ---- 15. escape bytes in values and paths ---------------------------------------------------
case_name="--stats with an escape and a forged line in its path"
setup
run 2 '^brownian: --stats: cannot write /x/a\\x1b\[31mRED\\nbrownian: fake: /x: No such file or directory$' \
  "$brownian" --headless --keys c.keys --stats $'/x/a\e[31mRED\nbrownian: fake'
done_case

case_name="a bad value with an escape"
setup
run 2 "^brownian: bad value '1\\\\x1b\\[2J' for --seed" "$brownian" --headless --seed $'1\e[2J'
done_case

case_name="a script's shot path with an escape"
setup
printf 'shot /x/a\033[31mb\n' >s.keys
run 2 '^brownian: shot: cannot write /x/a\\x1b\[31mb: /x: No such file or directory$' \
  "$brownian" --headless --keys s.keys
done_case

case_name="a key script's name with an escape and a line's end"
setup
run 2 '^brownian: cannot read key script no\\x1b\[1m\\nx: No such file or directory$' \
  "$brownian" --headless --keys $'no\e[1m\nx'
done_case

# A display's name with an escape byte (DISPLAY), its server gone; an X server that stops
# answering, then two stop signals; F12 beside the run's own names: under Xvfb, in
# files_window.sh.

# ---- 16. /dev/null twice -------------------------------------------------------------------
case_name="--stats /dev/null --trace /dev/null"
setup
run 0 "" "$brownian" --headless --keys c.keys --stats /dev/null --trace /dev/null
done_case

case_name="--stats /dev/tty --trace /dev/tty, on a terminal of its own"
setup
if command -v script >/dev/null; then
  script -qec "'$brownian' --headless --keys c.keys --stats /dev/tty --trace /dev/tty" /dev/null \
    >tty.txt 2>err.txt
  got=$?
  said 0 ""
  tr -d '\r' <tty.txt | grep -v '^run,frame,x,y,z,vx,vy,vz$' >tty.csv
  whole_csv tty.csv
else
  skip "no script(1) for a terminal"
fi
done_case

# ---- 17. an empty run leaves old files as they were ----------------------------------------
case_name="quit at the menu with --stats and --trace"
setup
printf 'keep\n' >keep.csv; printf 'keept\n' >keept.csv
run 0 "" "$brownian" --headless --keys quit.keys --stats keep.csv --trace keept.csv
same keep.csv 'keep\n'; same keept.csv 'keept\n'
done_case

# ---- 18. a killed run's temporary files are removed by the next run in that folder ---------
for sig in KILL USR1 ALRM; do
  case_name="a run killed by SIG$sig, then another"
  setup
  printf 'old\n' >s.csv
  "$brownian" --headless --keys long.keys --stats s.csv --record g.gif 2>err.txt &
  pid=$!
  for _ in $(seq 100); do [ -n "$(find . -name '.*brownian-*' -size +4k)" ] && break; sleep 0.05; done
  kill -"$sig" "$pid"; wait "$pid" 2>/dev/null
  [ -n "$(find . -name '.*brownian-*')" ] || echo "$case_name: (the killed run left no temporary file)"
  same s.csv 'old\n'
  run 0 "" "$brownian" --headless --keys c.keys --stats s.csv
  whole_csv s.csv
  done_case
done

# ---- 19. temporaries no other run can take: beside a run of another PID namespace ----------
# writing() PID FOLDER: until the run has a file open in FOLDER (its file of no name, or its
# temporary file), that is until it writes there.
writing() {
  for _ in $(seq 200); do
    find "/proc/$1/fd" -lname "$2/*" 2>/dev/null | grep -q . && return 0
    sleep 0.05
  done
  echo "$case_name: the run wrote nothing in $2"; fail=1
}
if [ "$root" -eq 1 ] && command -v unshare >/dev/null; then
  for view in same bind; do
    case_name="a run beside another in a PID namespace of its own, the folder seen through the $view mount"
    setup
    mkdir shared seen
    other=shared
    if [ "$view" = bind ]; then
      mount --bind shared seen || { skip "no bind mount here"; cd ..; continue; }
      other=seen
    fi
    "$brownian" --headless --keys long.keys --stats shared/st.csv 2>err.txt &
    pid=$!
    writing "$pid" "$PWD/shared"
    unshare -p -f --mount-proc "$brownian" --headless --keys c.keys --stats "$other/other.csv" \
      >out2.txt 2>err2.txt
    got2=$?
    kill -TERM "$pid"; wait "$pid"; got=$?
    said 0 ""
    [ "$got2" -eq 0 ] && [ ! -s err2.txt ] || { echo "$case_name: the second run: status $got2"; head -c 300 err2.txt; fail=1; }
    whole_csv shared/st.csv; whole_csv shared/other.csv
    [ "$view" = bind ] && umount seen
    done_case
  done
else
  case_name="runs in other PID namespaces"; skip "needs root and unshare"
fi

# ---- 20. the user's own files of the temporaries' name are never removed --------------------
case_name="files named as the program's temporaries, the user's own: kept"
setup
sh -c 'exit 0' & dead=$!; wait "$dead" # a process id that no process has now
printf 'my lesson\n' >".brownian-$dead-lesson"; printf 'my config\n' >.brownian-1-config
touch -d 2000-01-01 ".brownian-$dead-lesson" .brownian-1-config # older than any process
run 0 "" "$brownian" --headless --keys c.keys --stats s.csv
same ".brownian-$dead-lesson" 'my lesson\n'; same .brownian-1-config 'my config\n'; whole_csv s.csv
cd ..

# ---- 21. a file-size limit is lost output of that file alone -------------------------------
case_name="ulimit -f 200: the film over the limit, the statistics and the keys under it"
setup
printf 'old film\n' >f.gif
printf 'right right enter wait 300 esc\n' >k.keys # a film of about 900 kB, statistics of 21 kB
(ulimit -f 200; exec "$brownian" --headless --seed 4 --keys k.keys --record f.gif --stats s.csv \
  --save-keys s.keys) >out.txt 2>err.txt
got=$?
said 1 "^brownian: writing f.gif: File too large; the film was not written; f.gif kept as it was$"
same f.gif 'old film\n'; whole_csv s.csv
"$brownian" --headless --keys s.keys --stats again.csv 2>err.txt && cmp -s s.csv again.csv ||
  { echo "$case_name: the saved keys do not replay the statistics"; fail=1; }
done_case

# ---- 22. --plot keeps a bounded part of a long run ----------------------------------------
case_name="--plot over 200000 frames: the peak memory of the run without it"
setup
sed 's/wait 3000/wait 200000/' few.keys >big.keys
/usr/bin/time -f %M -o plain.txt "$brownian" --headless --fps 0 --seed 3 --keys big.keys \
  --stats /dev/null 2>err.txt
/usr/bin/time -f %M -o plot.txt "$brownian" --headless --fps 0 --seed 3 --keys big.keys \
  --stats /dev/null --plot p.svg 2>err.txt
got=$?
said 0 ""
plain_kb=$(tail -n1 plain.txt) plot_kb=$(tail -n1 plot.txt)
echo "peak memory over 200000 frames: $plain_kb kB, with --plot $plot_kb kB"
# Every frame kept would be 6 MB and more.
[ "$((plot_kb - plain_kb))" -lt 5120 ] || { echo "$case_name: --plot took $((plot_kb - plain_kb)) kB more"; fail=1; }
grep -q '</svg>' p.svg || { echo "$case_name: no whole plot"; fail=1; }
done_case

# ---- 23. a finished file that cannot take its name is never thrown away -------------------
if [ "$root" -eq 1 ]; then
  case_name="--stats a file mounted over its name: written in place"
  setup
  printf 'real\n' >real.csv; : >s.csv
  if mount --bind real.csv s.csv 2>/dev/null; then
    run 0 "" "$brownian" --headless --keys c.keys --stats s.csv
    umount s.csv
    whole_csv real.csv; same s.csv ''
  else
    skip "no bind mount here"
  fi
  done_case

  case_name="--stats an append-only file: the finished file kept beside it, said"
  setup
  printf 'old\n' >s.csv
  if chattr +a s.csv 2>/dev/null; then
    run 1 "^brownian: writing s.csv: it is append-only; the finished file is kept as s.csv.kept$" \
      "$brownian" --headless --keys c.keys --stats s.csv
    chattr -a s.csv
    same s.csv 'old\n'; whole_csv s.csv.kept
  else
    skip "no append-only files here"
  fi
  done_case

  case_name="--stats in a sticky folder, the name taken by another user during the run"
  setup
  mkdir sticky && chmod 1777 sticky
  # In a subshell that becomes the program, so that $! is the program's own process.
  (exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$brownian" --headless \
    --keys long.keys --stats sticky/s.csv) 2>err.txt &
  pid=$!
  writing "$pid" "$PWD/sticky"
  printf "root's\n" >sticky/s.csv
  kill -TERM "$pid"; wait "$pid"; got=$?
  said 1 "^brownian: writing sticky/s.csv: Operation not permitted; the finished file is kept as sticky/s.csv.kept$"
  same sticky/s.csv "root's\n"; whole_csv sticky/s.csv.kept; owner sticky/s.csv.kept nobody
  done_case
else
  case_name="finished files that cannot take their names"; skip "needs root for a mount, a file's flags and another user"
fi

# ---- 24. another user's link in a sticky folder is not followed ---------------------------
if [ "$root" -eq 1 ]; then
  case_name="--stats through another user's link in a sticky folder, whatever fs.protected_symlinks says"
  setup
  mkdir shared && chmod 1777 shared
  printf 'thesis\n' >thesis.tex
  ln -s ../thesis.tex shared/stats.csv && chown -h nobody:nogroup shared/stats.csv
  run 2 "^brownian: --stats: cannot write shared/stats.csv: it is another user's link in a sticky folder$" \
    "$brownian" --headless --keys c.keys --stats shared/stats.csv
  same thesis.tex 'thesis\n'; is_link shared/stats.csv
  done_case
else
  case_name="another user's link in a sticky folder"; skip "needs root for another user's link"
fi

# ---- 25. a descriptor set not to block is waited on -----------------------------------------
# nonblocking COMMAND...: runs it with its standard output set not to block, as a wrapper that
# shares the pipe may leave it.
nonblocking() {
  python3 -c 'import fcntl, os, sys
fcntl.fcntl(1, fcntl.F_SETFL, fcntl.fcntl(1, fcntl.F_GETFL) | os.O_NONBLOCK)
os.execvp(sys.argv[1], sys.argv[1:])' "$@"
}
case_name="--stats - and --record /dev/stdout set not to block, into a reader that waits a second"
setup
"$brownian" --headless --seed 2 --keys few.keys --stats ref.csv
"$brownian" --headless --seed 2 --keys c.keys --record ref.gif
nonblocking "$brownian" --headless --seed 2 --keys few.keys --stats - 2>err.txt | (sleep 1; cat >got.csv)
got=${PIPESTATUS[0]}
said 0 ""
cmp -s ref.csv got.csv || { echo "$case_name: $(wc -l <got.csv) of $(wc -l <ref.csv) lines"; fail=1; }
nonblocking "$brownian" --headless --seed 2 --keys c.keys --record /dev/stdout 2>err.txt | (sleep 1; cat >got.gif)
got=${PIPESTATUS[0]}
said 0 ""
cmp -s ref.gif got.gif || { echo "$case_name: a film of $(wc -c <got.gif) of $(wc -c <ref.gif) bytes"; fail=1; }
done_case

# ---- 26. a saved script always replays ------------------------------------------------------
case_name="--save-keys of 1900000 keys of '#', which alone take 9 bytes each: replayed"
setup
python3 -c "import sys; sys.stdout.write('\"' + '#' * 1900000 + '\"\n')" >hash.keys
run 0 "" "$brownian" --headless --keys hash.keys --save-keys s.keys
[ "$(wc -c <s.keys)" -le $((16 << 20)) ] || { echo "$case_name: a saved script of $(wc -c <s.keys) bytes"; fail=1; }
run 0 "" "$brownian" --headless --keys s.keys
done_case
# Waits split below the largest a script takes: two thousand million frames take minutes, so
# the unit suite (test_keyscript) shows it.

# ---- 27. a NUL byte in a script's file name ------------------------------------------------
case_name="a shot whose name holds a NUL byte: refused, never written up to it"
setup
printf 'shot x\0y.png\n' >n.keys
run 2 "^brownian: n.keys:1: 'x\\\\0y.png' is not a file name: it holds a NUL byte$" \
  "$brownian" --headless --keys n.keys
[ -e x ] && { echo "$case_name: x was written"; fail=1; }
done_case
# The page's address values: in the page's own test.

# ---- 28. the film's line true to what was kept ---------------------------------------------
for old in yes no; do
  case_name="a film over a file-size limit, an old f.gif: $old"
  setup
  [ "$old" = yes ] && printf 'old film\n' >f.gif
  printf 'right right enter wait 300 esc\n' >k.keys
  (ulimit -f 200; exec "$brownian" --headless --keys k.keys --record f.gif) >out.txt 2>err.txt
  got=$?
  if [ "$old" = yes ]; then
    said 1 "^brownian: writing f.gif: File too large; the film was not written; f.gif kept as it was$"
    same f.gif 'old film\n'
  else
    said 1 "^brownian: writing f.gif: File too large; the film was not written$"
    [ -e f.gif ] && { echo "$case_name: a film was made"; fail=1; }
  fi
  done_case
done
case_name="a film into a pipe whose reader leaves: the part it read is kept"
setup
"$brownian" --headless --keys c.keys --record - 2>err.txt | head -c 20000 >part.gif
got=${PIPESTATUS[0]}
said 1 "^brownian: writing standard output: Broken pipe; the film ends here$"
[ "$(head -c 6 part.gif)" = GIF89a ] || { echo "$case_name: no part of a film"; fail=1; }
done_case

# ---- 29. the progress line on a terminal of its own, cut to its width ---------------------
if command -v script >/dev/null; then
  sed 's/wait 3000/wait 100000/' few.keys >progress.keys
  case_name="the progress line on a terminal that --describe - writes to too"
  setup
  script -qec "'$brownian' --headless --keys progress.keys --describe -" tty.txt >/dev/null </dev/null
  grep -qa 'brownian: frame' tty.txt && { echo "$case_name: the progress line mixed into the description"; fail=1; }
  grep -qa 'Simulacija' tty.txt || { echo "$case_name: no description on the terminal"; fail=1; }
  done_case

  case_name="the progress line on a terminal of 30 columns"
  setup
  script -qec "stty cols 30; '$brownian' --headless --keys progress.keys" tty.txt >/dev/null </dev/null
  longest=$(sed '1d; $d' tty.txt | tr '\r' '\n' | awk '{ if (length($0) > m) m = length($0) } END { print m + 0 }')
  grep -qa 'brownian: frame' tty.txt || { echo "$case_name: no progress line"; fail=1; }
  [ "$longest" -lt 30 ] || { echo "$case_name: a line of $longest columns"; fail=1; }
  done_case
else
  case_name="the progress line"; skip "no script(1) for a terminal"
fi

# ---- 30. one descriptor for two outputs, whatever it has open ------------------------------
for pair in "--stats - --trace -|--stats and --trace" "--stats - --plot /dev/stdout|--stats and --plot" \
  "--stats /proc/self/fd/1 --save-keys -|--stats and --save-keys"; do
  IFS='|' read -r args said_pair <<<"$pair"
  case_name="$args into a pipe"
  setup
  # shellcheck disable=SC2086
  "$brownian" --headless --keys c.keys $args 2>err.txt | cat >got.txt
  got=${PIPESTATUS[0]}
  said 2 "^brownian: $said_pair name the same file "
  [ -s got.txt ] && { echo "$case_name: something was written"; fail=1; }
  done_case
done

# ---- 31. a start refused leaves every file as it was ---------------------------------------
case_name="--save-keys lesson.keys, then a later file refused at start"
setup
mkfifo r.fifo
printf 'seed 5\nwait 96 right\n' >lesson.keys
printf 'old\n' >log.csv
run 2 "^brownian: --describe: cannot write r.fifo: no process reads this pipe$" \
  "$brownian" --headless --keys c.keys --save-keys lesson.keys --describe r.fifo
same lesson.keys 'seed 5\nwait 96 right\n'
# Standard output appended to a file, and a pipe: not even a header.
"$brownian" --headless --keys c.keys --stats - --plot /dev/fd/3 --describe r.fifo >>log.csv 2>err.txt 3>plot.txt
got=$?
said 2 "^brownian: --describe: cannot write r.fifo: no process reads this pipe$"
same log.csv 'old\n'; same plot.txt ''
done_case

# ---- 32. a saved script keeps the pace and each pass's seed ---------------------------------
case_name="--save-keys at --fps 35, replayed without --fps: the film as long"
setup
printf 'right right enter wait 100 esc\n' >k.keys
run 0 "" "$brownian" --headless --fps 35 --keys k.keys --save-keys s.keys --record a.gif --stats a.csv
run 0 "" "$brownian" --headless --keys s.keys --record b.gif --stats b.csv
length() { grep -ao 'brownian: [0-9]* ms of the screen' "$1"; }
[ -n "$(length a.gif)" ] && [ "$(length a.gif)" = "$(length b.gif)" ] ||
  { echo "$case_name: films of '$(length a.gif)' and '$(length b.gif)'"; fail=1; }
cmp -s a.csv b.csv || { echo "$case_name: other statistics"; fail=1; }
run 0 "" "$brownian" --headless --fps 70 --keys s.keys --record c.gif
[ "$(length c.gif)" != "$(length a.gif)" ] || { echo "$case_name: --fps 70 did not take the pace's place"; fail=1; }
done_case

case_name="a seed word where a pass begins, read there on replay"
setup
printf 'seed 4\nright right enter wait 200 esc\nseed 1234\nright right enter wait 200 esc\n' >two.keys
sed '/seed 1234/d' two.keys >one.keys
run 0 "" "$brownian" --headless --keys two.keys --stats two.csv
run 0 "" "$brownian" --headless --keys one.keys --stats one.csv
# The first run the same, the second another.
[ "$(grep -c '^1,' two.csv)" -gt 100 ] && cmp -s <(grep '^1,' one.csv) <(grep '^1,' two.csv) ||
  { echo "$case_name: the first run differs"; fail=1; }
cmp -s <(grep '^2,' one.csv) <(grep '^2,' two.csv) && { echo "$case_name: the second run took no seed"; fail=1; }
done_case

case_name="--save-keys without --seed: each pass seeded from the clock, as unrecorded, and kept"
setup
# The first pass's statistics go through a FIFO whose reader waits a second and a half: the
# clock has moved on when the second pass begins.
sed 's/wait 3000 esc/wait 3000 esc right right enter wait 300 esc/' few.keys >two.keys
mkfifo p
exec 3<>p # a writer for a moment, so that the reader's open returns at once
(exec 3>&- <p; sleep 1.5; exec cat >s.csv) &
reader=$!
for _ in $(seq 100); do [ "$(readlink "/proc/$reader/fd/0")" = "$PWD/p" ] && break; sleep 0.02; done
exec 3>&-
run 0 "" "$brownian" --headless --fps 0 --keys two.keys --save-keys s.keys --stats p
wait "$reader"
awk '/^seed/ { n++ } /esc/ && !e { e = NR } /^seed/ && e && NR > e { later = 1 } END { exit !(n >= 2 && later) }' s.keys ||
  { echo "$case_name: no seed word where the second pass began:"; head -12 s.keys; fail=1; }
run 0 "" "$brownian" --headless --keys s.keys --stats again.csv
cmp -s s.csv again.csv || { echo "$case_name: the replay's statistics differ"; fail=1; }
done_case
# Full screen in the running animation on both drawing paths: under Xvfb, in
# window_fullscreen.sh.

if [ "$fail" -eq 0 ]; then
  echo "files_kept: every case kept every file"
  [ "$skipped" -eq 1 ] && exit 77
fi
exit "$fail"
