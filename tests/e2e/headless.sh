#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one end-to-end case without a window and checks what it left behind.
#
#   headless.sh BROWNIAN PNGPROBE CASE.keys WORKDIR
#
# The case file is the key script itself (brownian --headless --seed 1 --keys CASE.keys, run in
# WORKDIR, so its shots land there). Its checks are comment lines, which the program skips:
#   #args ARGS...          more arguments for brownian (after --headless --seed 1)
#   #status N              the exit status wanted (default 0)
#   #stderr TEXT           standard error must contain TEXT
#   #probe FILE PROBE...   pngprobe FILE PROBE... must hold (see pngprobe.cpp)
set -uo pipefail
brownian=$1 pngprobe=$2 case=$3 work=$4

rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
args=() status=0 stderr_wants=() probes=()
while IFS= read -r line; do
  case "$line" in
    '#args '*) read -r -a more <<<"${line#\#args }"; args+=("${more[@]}") ;;
    '#status '*) status=${line#\#status } ;;
    '#stderr '*) stderr_wants+=("${line#\#stderr }") ;;
    '#probe '*) probes+=("${line#\#probe }") ;;
  esac
done <"$case"

timeout 60 "$brownian" --headless --seed 1 --keys "$case" "${args[@]}" >stdout.txt 2>stderr.txt
got=$?
fail=0
if [ "$got" -ne "$status" ]; then
  echo "exit status $got, wanted $status"; fail=1
fi
for want in "${stderr_wants[@]}"; do
  grep -qF -- "$want" stderr.txt || { echo "standard error lacks: $want"; fail=1; }
done
for probe in "${probes[@]}"; do
  read -r -a words <<<"$probe"
  "$pngprobe" "${words[@]}" || fail=1
done
if [ "$fail" -ne 0 ]; then
  echo "--- standard error:"; cat stderr.txt
fi
exit "$fail"
