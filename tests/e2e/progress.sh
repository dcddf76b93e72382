#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The progress line of a long headless run: under `script` (a pseudo-terminal as standard
# error) a run of 20 000 frames shows "brownian: frame N of 20000 (P%)[, M:SS left]" rewritten
# in place, the frames never going back, and leaves the terminal's line blank at the end, with
# nothing on standard output; through a pipe or into a file, standard error holds nothing. The
# line is shown only when the script waits more than two seconds' worth of frames at --fps (at
# 70 a second with --fps 0).
#
#   progress.sh BROWNIAN WORKDIR
set -uo pipefail
brownian=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail=0
say() { echo "$*"; fail=1; }
command -v script >/dev/null || { echo "no script: install bsdutils"; exit 1; }

# Runs the program with standard error on a pseudo-terminal and standard output into stdout.txt;
# the terminal's bytes go to tty.txt.
on_terminal() {
  local command
  printf -v command '%q ' "$brownian" --headless --seed 1 "$@"
  script -qec "$command >stdout.txt" typescript.txt >/dev/null </dev/null || return 1
  # What the program wrote: the lines between script's own first and last.
  sed '1d; $d' typescript.txt >tty.txt
}

# What the terminal shows of the program's bytes, and each text the line was rewritten to.
read_terminal() {
  python3 - "$@" <<'PY'
import re, sys
data = open("tty.txt", "rb").read().decode()
wanted_total = sys.argv[1]
if data.endswith("\n"):
    data = data[:-1]  # script's own line end before its last line
if "\n" in data:
    print(f"the program ended a line: {data!r}")
    sys.exit(1)
# The terminal: a carriage return goes back to the start, characters overwrite.
screen, at, texts = [], 0, []
for part in re.split(r"(\r)", data):
    if part == "\r":
        at = 0
        continue
    if part.strip():
        texts.append(part.strip())
    for ch in part:
        if at < len(screen):
            screen[at] = ch
        else:
            screen.append(ch)
        at += 1
faults = []
last = -1
for t in texts:
    m = re.fullmatch(r"brownian: frame (\d+) of (\d+) \((\d+)%\)(, \d+:\d\d left)?", t)
    if not m:
        faults.append(f"a line not of the progress: {t!r}")
        continue
    n, total, percent = int(m[1]), m[2], int(m[3])
    if total != wanted_total or percent != n * 100 // int(total) or n < last:
        faults.append(f"'{t}' after frame {last}, wanted of {wanted_total}")
    last = n
if not texts:
    faults.append("no progress line")
if "".join(screen).strip():
    faults.append(f"the terminal's line still shows {''.join(screen).strip()!r}")
print("\n".join(faults) if faults else f"{len(texts)} lines")
sys.exit(1 if faults else 0)
PY
}

# 20 000 frames at 100 molecules ("Podesavanje", the first row), in the animation.
printf 'right enter enter "100" enter esc right enter wait 20000 esc\n' >long.keys
on_terminal --keys long.keys || say "the run under script failed"
result=$(read_terminal 20000) || say "on a terminal: $result"
echo "on a terminal: $result"
[ -s stdout.txt ] && say "standard output holds: $(head -c 200 stdout.txt)"

# Not a terminal: nothing at all.
"$brownian" --headless --seed 1 --keys long.keys 2>&1 | cat >piped.txt
[ -s piped.txt ] && say "through a pipe: $(head -c 200 piped.txt)"
"$brownian" --headless --seed 1 --keys long.keys >/dev/null 2>file.txt
[ -s file.txt ] && say "into a file: $(head -c 200 file.txt)"

# Two seconds' worth of frames at --fps, as the script's waits add up, shows nothing; one frame
# more shows the line.
while IFS='|' read -r waits fps shown; do
  printf 'right right enter %s esc\n' "$waits" >short.keys
  on_terminal --fps "$fps" --keys short.keys || { say "'$waits' at --fps $fps failed"; continue; }
  if [ "$shown" = yes ]; then
    total=$(($(echo "$waits" | tr -cs '0-9' '+' | sed 's/^+//; s/+$//')))
    result=$(read_terminal "$total") || say "'$waits' at --fps $fps: $result"
  elif [ -n "$(tr -d '\n' <tty.txt)" ]; then
    say "'$waits' at --fps $fps shows: $(cat -v tty.txt)"
  fi
done <<CASES
wait 140|70|no
wait 141|70|yes
wait 100|50|no
wait 70 wait 31|50|yes
wait 140|0|no
wait 141|0|yes
CASES
exit "$fail"
