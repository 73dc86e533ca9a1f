#!/usr/bin/env bash
# Counts the instructions of whole piped runs (100 drawn elements in every
# mode, a sample set from a file, a run with a key at every wait, and a
# comparison of four coefficients, 804 runs, at a small Range and the
# largest) under callgrind, and those of cat writing the same transcripts,
# the cost of the bytes alone.
# Instruction counts, unlike times, do not depend on what else the machine
# is doing. A measurement, not a test.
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

# One piped run under callgrind, and cat of its transcript.
measure() {
  local name=$1 input=$2
  shift 2
  # forel may end before it reads every key: printf then dies of SIGPIPE.
  { printf "$input" || true; } | ./build/release/forel "$@" >"$work/transcript"
  local run copy bytes
  run=$({ printf "$input" || true; } | instructions ./build/release/forel "$@")
  copy=$(instructions cat "$work/transcript")
  bytes=$(wc -c <"$work/transcript")
  echo "$name (forel $*): $run instructions"
  echo "cat of its $bytes-byte transcript: $copy instructions"
  awk -v a="$run" -v b="$copy" 'BEGIN { printf "ratio: %.2f\n", a / b }'
}

keys=$(printf 'k%.0s' $(seq 3000))
more_keys=$(printf 'k%.0s' $(seq 60000))
measure "whole run, 100 elements" "$input" --seed 1
measure "--plot run, 100 elements" "$input" --seed 1 --plot
measure "--explain run, 100 elements" "$input" --seed 1 --explain
measure "--plot --color=always run, 100 elements" "$input" --seed 1 --plot --color=always
measure "all three, 100 elements" "$input" --seed 1 --plot --color=always --explain
measure "--data run, 18 elements" 'kk0.5\n' --seed 1 --data data/three-groups.txt
measure "--data run with all three" 'kk0.5\n' --seed 1 --data data/three-groups.txt --plot --color=always --explain
measure "a key byte at every wait, 100 elements" "${input}kkkk0.5\n$keys" --seed 1
# A key costs the same however much input waits behind it: the same run
# with twenty times the keys buffered costs about the same.
measure "the same, 60000 keys buffered" "${input}kkkk0.5\n$more_keys" --seed 1
# A comparison runs each of its four choices from the seed and from start
# seeds 1 to 200: at most 40 million instructions, at any Range.
measure "a comparison, Range 100" "" --compare 0.5,0.7,0.9,1 --count 100 --range 100 --seed 7
measure "a comparison, Range 32767" "" --compare 0.5,0.7,0.9,1 --count 100 --range 32767 --seed 7
