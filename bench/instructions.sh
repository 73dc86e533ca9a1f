#!/usr/bin/env bash
# Counts the instructions of one whole piped run (100 elements, Range 100,
# a fixed seed) under callgrind, and those of cat writing the same
# transcript, the cost of the bytes alone. Instruction counts, unlike times,
# do not depend on what else the machine is doing. A measurement, not a test.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v valgrind >/dev/null; then
  echo "bench: skipped: valgrind is not installed (apt-get install valgrind)"
  exit 0
fi
cmake --workflow --preset release >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input='100\n100\n'

# Instructions of one command under callgrind; its output is dropped.
instructions() {
  local log=$work/log
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" \
    >/dev/null 2>"$log"
  sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$log"
}

printf "$input" | ./build/release/forel --seed 1 >"$work/transcript"
run=$(printf "$input" | instructions ./build/release/forel --seed 1)
copy=$(instructions cat "$work/transcript")
bytes=$(wc -c <"$work/transcript")
echo "whole run (forel --seed 1, 100 elements): $run instructions"
echo "cat of its $bytes-byte transcript:          $copy instructions"
awk -v a="$run" -v b="$copy" 'BEGIN { printf "ratio: %.2f\n", a / b }'
