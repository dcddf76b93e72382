#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds brownian and its benchmarks (the bench preset: Release, as
# scripts/run.sh builds the program) and runs them: the figures of the Performance section of
# docs/developing.md. Each benchmark is repeated and the fastest repetition is kept, which on a
# shared machine is the one least disturbed by others. Then the peak resident memory of a run of
# 2000 frames at 100 molecules, headless and, when Xvfb is there, in the window; then, when Xvfb
# and openbox are there, what the window costs (bench/window_cost.sh; BROWNIAN_WINDOW_BEFORE
# names a brownian from before to measure beside it). Arguments go to the benchmark program (for
# instance --benchmark_filter=balls).
#
# Then, in the same run, the program against the one before the page drew its picture at the
# screen's size (36cfce3, or the commit BROWNIAN_BEFORE names), built from a worktree of its own
# under build/before: headless, 20 000 frames at 100 molecules, the two taken in turn; and the
# page in headless Chromium without a GPU (bench/page.js), drawn by the processor against the
# page before, then by WebGL2 (SwiftShader) alone. BROWNIAN_BENCH_ROUNDS sets the rounds of both
# (default 11 headless, 5 for the page).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
cmake --preset bench >/dev/null
cmake --build --preset bench
build/bench/bench/brownian_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  "$@"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/run.keys" <<'KEYS'
right enter          # "Podesavanje"
enter "100" enter    # 100 molecules
esc
right enter          # "Simulacija"
wait 2000
quit
KEYS
program=build/bench/brownian
echo
/usr/bin/time -f %M -o "$work/headless" "$program" --headless --seed 7 --keys "$work/run.keys"
echo "peak resident memory, headless: $(cat "$work/headless") kB"
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1024x768x24" \
    /usr/bin/time -f %M -o "$work/window" "$program" --fps 0 --seed 7 --keys "$work/run.keys"
  echo "peak resident memory, in the window (Xvfb): $(cat "$work/window") kB"
fi

# Key scripts are held in four bytes a step and their text: the peak of a 16 MiB script of keys
# two bytes apart (the most steps a script can have) and of one of quoted texts.
awk 'BEGIN { for (n = 0; n < 207126; ++n) { for (k = 0; k < 40; ++k) printf "a "; print "" } }' \
  >"$work/keys.keys"
awk 'BEGIN { for (n = 0; n < 207126; ++n) { printf "\""; for (k = 0; k < 78; ++k) printf "a"; print "\"" } }' \
  >"$work/text.keys"
for script in keys text; do
  /usr/bin/time -f %M -o "$work/$script.rss" "$program" --headless --fps 0 --keys "$work/$script.keys"
  echo "peak resident memory, a $(stat -c %s "$work/$script.keys")-byte key script of $script: $(cat "$work/$script.rss") kB"
done

# What the window costs, printed, not judged: its CPU, the X server's and its memory at scale 1
# and 3 and in full screen, on the program's own path and on SDL's OpenGL renderer.
if command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
  echo
  bash bench/window_cost.sh "$PWD/$program" "$work/window_cost" | sed 's/^cpu: //'
fi

# Headless, the program against the one before: 20 000 frames at 100 molecules, seed 7, as fast
# as they go, the two taken in turn (in the other order every round); the median of the rounds
# with their range, and of this / before round by round.
cat >"$work/frames.keys" <<'KEYS'
right enter          # "Podesavanje"
enter "100" enter    # 100 molecules
esc
right enter          # "Simulacija"
wait 20000
quit
KEYS
# The wall-clock time of one run, in microseconds.
run_us() {
  local t0 t1
  t0=$(date +%s%N)
  "$1" --headless --seed 7 --keys "$work/frames.keys" >/dev/null
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000))
}
# "median (min-max)" of numbers, one a line, divided by $1, with $2 decimals.
spread() {
  sort -g | awk -v d="$1" -v p="$2" '{ v[NR] = $1 / d } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.*f (%.*f-%.*f)", p, m, p, v[1], p, v[NR] }'
}

before_commit="${BROWNIAN_BEFORE:-36cfce3}"
before=build/before
echo
if ! git rev-parse -q --verify "$before_commit^{commit}" >/dev/null; then
  echo "bench.sh: no commit $before_commit in this clone (a shallow one?): nothing measured against it"
  exit 0
fi
if [ ! -e "$before/.git" ]; then
  rm -rf "$before"
  git worktree add -q --detach "$before" "$before_commit"
fi
git -C "$before" checkout -q --detach "$before_commit"
cmake -S "$before" -B "$before/build/release" -DCMAKE_BUILD_TYPE=Release -DBROWNIAN_TESTS=OFF \
  >/dev/null
cmake --build "$before/build/release" -j"$(nproc)" --target brownian >/dev/null
rounds="${BROWNIAN_BENCH_ROUNDS:-11}"
: >"$work/now.us"
: >"$work/before.us"
: >"$work/ratio"
for ((round = 0; round < rounds; ++round)); do
  if ((round % 2)); then
    b=$(run_us "$before/build/release/brownian")
    n=$(run_us "$program")
  else
    n=$(run_us "$program")
    b=$(run_us "$before/build/release/brownian")
  fi
  echo "$n" >>"$work/now.us"
  echo "$b" >>"$work/before.us"
  awk -v n="$n" -v b="$b" 'BEGIN { print n / b }' >>"$work/ratio"
done
echo "headless, 20 000 frames at 100 molecules, seed 7, $rounds rounds taken in turn:" \
  "this build $(spread 1000000 3 <"$work/now.us") s, $before_commit $(spread 1000000 3 <"$work/before.us") s;" \
  "this / $before_commit round by round $(spread 1 3 <"$work/ratio")"

# The page, this build's against the one before, in headless Chromium without a GPU.
bash scripts/web.sh >/dev/null
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S "$before" -B "$before/build/web" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$before/build/web" -j"$(nproc)" --target brownian >/dev/null
[ -d tests/web/node_modules/puppeteer-core ] ||
  npm ci --prefix tests/web --ignore-scripts --no-audit --no-fund >/dev/null
page_rounds="${BROWNIAN_BENCH_ROUNDS:-5}"
echo
node bench/page.js build/web/brownian.html "$before/build/web/brownian.html" --rounds "$page_rounds"
echo
node bench/page.js build/web/brownian.html --query "&draw=webgl" --rounds "$page_rounds"
