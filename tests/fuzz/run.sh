#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the key-stream fuzzer for a bounded time from the seed corpus of key scripts. A crash is
# saved as a key script beside the fuzzer's own file and printed, with the command that
# replays it. Its random choices start from a fixed seed (BROWNIAN_FUZZ_SEED, 1 by default),
# not from the clock, so that a run takes the same first steps every time; another seed
# explores elsewhere.
#
#   run.sh FUZZ_KEYS WORKDIR [SECONDS [WORKERS]]   (WORKERS: the cores, at most 4, by default)
set -uo pipefail
cores=$(nproc)
fuzz=$1 work=$2 seconds=${3:-60} workers=${4:-$((cores < 4 ? cores : 4))}
seed=${BROWNIAN_FUZZ_SEED:-1}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work"/{seeds,corpus,crashes} || exit 1
for keys in "$here"/corpus/*.keys; do
  "$fuzz" --from-keys "$keys" "$work/seeds/$(basename "$keys" .keys)" || exit 1
done
# One input is at most 256 words; the frames of its waits are bounded in keystream.h.
"$fuzz" -seed="$seed" -max_total_time="$seconds" -max_len=256 -timeout=60 -rss_limit_mb=4096 \
  -fork="$workers" -print_final_stats=1 -artifact_prefix="$work/crashes/" \
  "$work/corpus" "$work/seeds" >"$work/fuzz.log" 2>&1
status=$?
grep -E "^#[0-9]+: cov:" "$work/fuzz.log" | tail -1
echo "fuzz: seed $seed, $workers workers"
crashes=("$work"/crashes/*)
if [ "$status" -eq 0 ] && [ ! -e "${crashes[0]}" ]; then
  echo "fuzz: no fault in $seconds s"
  exit 0
fi
tail -n 40 "$work/fuzz.log"
for c in "${crashes[@]}"; do
  [ -e "$c" ] || continue
  "$fuzz" --to-keys "$c" >"$c.keys"
  echo "== $c.keys (replay: $fuzz --run-keys $c.keys, or brownian --headless --seed 1 --fps 0 --keys $c.keys):"
  cat "$c.keys"
done
exit 1
