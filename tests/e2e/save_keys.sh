#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# --save-keys: a run's keys saved and replayed. A run on every screen (the menu, the about box,
# the dialog with a value refused and one accepted, the animation with d and t, Pause, a second
# run, "Kraj"), seeded from the clock, saved; its script alone repeats it: the same statistics,
# trace and film, byte for byte, and the same script saved again. The molecule t marks may leave
# the box within a frame, whichever seed the clock gave, so the same tour also runs with a fixed
# seed whose trace holds its path, and that trace too is replayed byte for byte. A saved script cut at every
# byte, or with its pace word in the wrong place, is refused with one line and status 2 or
# replays the part that is whole; never a crash. The file is checked at start like every other
# and whole after SIGTERM.
#
#   save_keys.sh BROWNIAN WORKDIR
set -uo pipefail
brownian=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail=0

cat >tour.keys <<'KEYS'
wait 20 enter wait 30 enter                       # the about box, held 30 frames
right wait 10 enter down down wait 5 enter "640" enter wait 20 space   # refused: Los unos
enter "1200" enter down down down enter "3000" wait 7 enter esc
right wait 3 enter wait 40 d wait 20 t wait 60 pause wait 25 x wait 30 esc
wait 15 enter wait 35 t wait 12 esc right right wait 9 enter
KEYS
files=(--stats st.csv --trace tr.csv --record film.gif)
mkdir -p first replay again
(cd first && timeout 60 "$brownian" --headless --keys ../tour.keys --save-keys saved.keys "${files[@]}") ||
  { echo "the first run failed"; exit 1; }
grep -q '^seed [0-9]' first/saved.keys || { echo "no seed word in the saved script"; fail=1; }
(cd replay && timeout 60 "$brownian" --headless --keys ../first/saved.keys --save-keys saved.keys "${files[@]}") ||
  { echo "the replay failed"; exit 1; }
for f in st.csv tr.csv film.gif saved.keys; do
  cmp -s "first/$f" "replay/$f" || { echo "the replay's $f differs from the run's"; fail=1; }
done
# Both t's taken, whatever the seed: the saved script holds every key the program took.
[ "$(grep -c '^\(wait [0-9]* \)\?t$' first/saved.keys)" -eq 2 ] ||
  { echo "the saved script does not hold the two t's"; fail=1; }
mkdir -p seeded seeded/replay
(cd seeded && timeout 60 "$brownian" --headless --keys ../tour.keys --seed 7 --save-keys saved.keys --trace tr.csv &&
  cd replay && timeout 60 "$brownian" --headless --keys ../saved.keys --trace tr.csv) ||
  { echo "the seeded run or its replay failed"; fail=1; }
[ "$(wc -l <seeded/tr.csv)" -gt 50 ] || { echo "seed 7's trace is too short: t was not taken"; fail=1; }
cmp -s seeded/tr.csv seeded/replay/tr.csv || { echo "seed 7's replayed trace differs"; fail=1; }
# --seed on the command line overrides the script's seed word.
seed=$(sed -n 's/^seed //p' first/saved.keys | head -n1)
(cd again && timeout 60 "$brownian" --headless --keys ../first/saved.keys --seed $(((seed + 1) % 65536)) --stats st.csv)
cmp -s first/st.csv again/st.csv && { echo "--seed did not override the script's seed"; fail=1; }
# The high-contrast look is saved with the keys and replayed with them; --look overrides it.
mkdir -p look relook own
(cd look && timeout 60 "$brownian" --headless --seed "$seed" --look contrast --keys ../tour.keys --save-keys saved.keys --record film.gif) ||
  { echo "the run in the high-contrast look failed"; fail=1; }
grep -q '^look contrast$' look/saved.keys || { echo "no look word in the saved script"; fail=1; }
(cd relook && timeout 60 "$brownian" --headless --keys ../look/saved.keys --record film.gif) || fail=1
cmp -s look/film.gif relook/film.gif || { echo "the replay of the high-contrast run differs"; fail=1; }
cmp -s look/film.gif first/film.gif && { echo "the high-contrast film is the program's own"; fail=1; }
(cd own && timeout 60 "$brownian" --headless --look default --keys ../look/saved.keys --record film.gif) || fail=1
cmp -s own/film.gif first/film.gif || { echo "--look default did not override the script's look"; fail=1; }
grep -q '^look' first/saved.keys && { echo "the program's own look is saved with a look word"; fail=1; }
# Standard output takes the script as well.
timeout 60 "$brownian" --headless --keys first/saved.keys --save-keys - >stdout.keys || fail=1
cmp -s first/saved.keys stdout.keys || { echo "--save-keys - differs from the file"; fail=1; }

# Cut at every byte: status 0 (the whole part replayed) or 2 with one line; nothing else.
size=$(wc -c <first/saved.keys) refused=0 replayed=0
for ((n = 0; n < size; n++)); do
  head -c "$n" first/saved.keys >cut.keys
  timeout 30 "$brownian" --headless --fps 0 --keys cut.keys >/dev/null 2>cut.err
  status=$?
  case $status in
    0) replayed=$((replayed + 1)) ;;
    2) refused=$((refused + 1))
       [ "$(wc -l <cut.err)" -eq 1 ] || { echo "cut at $n: not one line:"; cat cut.err; fail=1; } ;;
    *) echo "cut at byte $n: status $status"; cat cut.err; fail=1 ;;
  esac
done
echo "cut at each of $size bytes: $replayed replayed, $refused refused"
[ "$refused" -gt 0 ] && [ "$replayed" -gt 0 ] || { echo "the cuts were all one way"; fail=1; }

# The pace word after a key: the pace is the whole run's (a seed word there is a pass's).
{ echo right; cat first/saved.keys; } >late.keys
timeout 10 "$brownian" --headless --keys late.keys >/dev/null 2>late.err
status=$?
if [ "$status" -ne 2 ] || ! grep -q "^brownian: late.keys:[0-9]*: 'fps' must come once, before the script's first key$" late.err; then
  echo "a pace word in the wrong place: status $status:"; cat late.err; fail=1
fi

# Checked at start like every other file: the same path twice, a folder that cannot take it.
timeout 10 "$brownian" --headless --keys tour.keys --stats x.csv --save-keys x.csv 2>same.err
[ $? -eq 2 ] && grep -q "name the same file" same.err || { echo "one path for two files:"; cat same.err; fail=1; }
timeout 10 "$brownian" --headless --keys tour.keys --save-keys tour.keys 2>same.err
[ $? -eq 2 ] || { echo "--save-keys over the key script was not refused"; fail=1; }
timeout 10 "$brownian" --headless --keys tour.keys --save-keys missing/k.keys 2>missing.err
[ $? -eq 2 ] && grep -q "^brownian: --save-keys: " missing.err || { echo "a missing folder:"; cat missing.err; fail=1; }

# Whole after SIGTERM: the script it leaves replays the same statistics.
echo 'right right enter wait 999999' >long.keys
mkdir -p term
# (Not under timeout, which would send the signal a second time.)
(cd term && exec "$brownian" --headless --keys ../long.keys --save-keys saved.keys --stats st.csv) &
pid=$!
sleep 1 && kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "SIGTERM: status $status"; fail=1; }
(cd term && timeout 60 "$brownian" --headless --keys saved.keys --stats st2.csv) || fail=1
cmp -s term/st.csv term/st2.csv || { echo "the script saved at SIGTERM replays another run"; fail=1; }
exit $fail
