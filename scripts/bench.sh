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
