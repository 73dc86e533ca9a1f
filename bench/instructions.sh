#!/usr/bin/env bash
# Counts the instructions of whole piped runs of 100 elements in every
# mode, at Range 100 and at Range 32767, under callgrind, and those of cat
# writing the same transcripts, the cost of the bytes alone; and counts the
# write() calls of each run against its waits (strace); and a comparison
# of four coefficients, 804 runs, at both Ranges, and in the plane; and
# plane runs with their pictures.
# Instruction counts, unlike times, do not depend on what else the machine
# is doing. A measurement, not a test.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in valgrind strace; do
  if ! command -v "$tool" >/dev/null; then
    echo "bench: skipped: $tool is not installed (apt-get install $tool)"
    exit 0
  fi
done
cmake --workflow --preset release >/dev/null
forel=$PWD/build/release/forel

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions of one command under callgrind; its output is dropped.
instructions() {
  local log=$work/log
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" \
    >/dev/null 2>"$log"
  sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$log"
}

# The waits of a transcript: every number entry, every closing prompt, the
# wait after the range mean and after every center of weight, the
# report's last, and a pause
# after every 50th entry of a listing (entries on lines of their own kind,
# not in the explanations' "-- " lines).
waits() {
  awk '
    function close_listing() { pauses += int(entries / 50); entries = 0 }
    /Data printing\.\.\. |Tacson: |Tacson [0-9]+: |Left without tacsons: / {
      close_listing()
    }
    !/^-- / {
      entries += gsub(/  -?[0-9][0-9]+=(-?[0-9][0-9]+|\(-?[0-9][0-9]+,-?[0-9][0-9]+\))/, "&")
    }
    { prompts += gsub(/Complite \(press any key for continue\)\.|M\[data\]=|Center of weight: |Number of elements: |Range 1\.\.\. |Takson koeficient = /, "&") }
    END { close_listing(); print prompts + pauses + 1 }' "$1"
}

# One piped run: its instructions, cat's of its transcript, the ratio, and
# its writes against its waits (the report's last wait included).
measure() {
  local name=$1 input=$2
  shift 2
  # forel may end before it reads every key: printf then dies of SIGPIPE.
  { printf "$input" || true; } | "$forel" "$@" >"$work/transcript"
  local run copy bytes writes
  run=$({ printf "$input" || true; } | instructions "$forel" "$@")
  copy=$(instructions cat "$work/transcript")
  bytes=$(wc -c <"$work/transcript")
  writes=$({ printf "$input" || true; } |
    strace -f -e trace=write -o "$work/strace" "$forel" "$@" >/dev/null
    grep -c '^[0-9]* *write(1,' "$work/strace" || true)
  awk -v name="$name" -v a="$run" -v b="$copy" -v bytes="$bytes" \
    -v writes="$writes" -v waits="$(waits "$work/transcript")" \
    'BEGIN { printf "| %s | %d | %d | %d | **%.2f** | %d / %d |\n",
             name, bytes, a, b, a / b, writes, waits }'
}

keys=$(printf 'k%.0s' $(seq 3000))
more_keys=$(printf 'k%.0s' $(seq 60000))
all=(--plot --color=always --explain)
echo "| run (\`--seed 1\`, 100 elements) | bytes | forel | cat | ratio | writes / waits |"
echo "| --- | --- | --- | --- | --- | --- |"
for range in 100 32767; do
  input="100\n$range\n"
  answers=(--count 100 --range "$range" --coefficient 0.9)
  measure "Range $range" "$input" --seed 1
  measure "Range $range, a key at every wait" "${input}kkkk0.5\n$keys" --seed 1
  measure "Range $range, the same, 60,000 keys buffered" \
    "${input}kkkk0.5\n$more_keys" --seed 1
  measure "Range $range, \`--plot\`" "$input" --seed 1 --plot
  measure "Range $range, \`--plot --color=always\`" "$input" --seed 1 --plot \
    --color=always
  measure "Range $range, \`--explain\`" "$input" --seed 1 --explain
  measure "Range $range, all three" "$input" --seed 1 "${all[@]}"
  measure "Range $range, \`--batch\`, answers given" "" --seed 1 --batch \
    "${answers[@]}"
  measure "Range $range, \`--batch --csv\`" "" --seed 1 --batch \
    "${answers[@]}" --csv "$work/taxa.csv"
  measure "Range $range, \`--batch\` with all three" "" --seed 1 --batch \
    "${answers[@]}" "${all[@]}"
done
# A sample set, and 100 values up to 32767 from a file.
awk 'BEGIN { for (i = 1; i <= 100; i++) print (i * 7919) % 32767 + 1 }' \
  >"$work/wide.txt"
measure "\`--data data/three-groups.txt\` with all three" 'kk0.5\n' --seed 1 \
  --data data/three-groups.txt "${all[@]}"
measure "\`--data\` of 100 values up to 32767 with all three" 'kk0.5\n' \
  --seed 1 --data "$work/wide.txt" "${all[@]}"
# The plane: 100 points drawn, each view a field with its circle in
# braille, at most 1.5 times cat.
for range in 100 9999; do
  LC_ALL=C.UTF-8 measure "Plane, Range $range, \`--plane --plot\`" \
    "100\n$range\n" --seed 1 --plane --plot
done
# A comparison runs each of its four choices from the seed and from start
# seeds 1 to 200: at most 40 million instructions, at any Range.
for range in 100 32767; do
  echo "| \`--compare 0.5,0.7,0.9,1 --count 100 --range $range --seed 7\`, 804 runs | | $(instructions "$forel" --compare 0.5,0.7,0.9,1 --count 100 --range "$range" --seed 7) | | | |"
done
# The same four choices in the plane, with straight-line distances: at
# most twice the line's comparison.
line=$(instructions "$forel" --compare 0.5,0.7,0.9,1 --count 100 --range 100 --seed 7)
plane=$(instructions "$forel" --plane --compare 0.5,0.7,0.9,1 --count 100 --range 100 --seed 7)
awk -v plane="$plane" -v line="$line" 'BEGIN {
  printf "| `--plane --compare 0.5,0.7,0.9,1 --count 100 --range 100 --seed 7`, 804 runs | | %d | | **%.2f** the line'"'"'s | |\n",
    plane, plane / line }'
# Six coefficients and eight radii at Range 32767, 1,206 and 1,608 runs:
# at most 15 and 150 million instructions.
for choices in "--compare 0.5,0.6,0.7,0.8,0.9,1" \
  "--compare-radius 1,2,3,4,5,6,7,8"; do
  # shellcheck disable=SC2086
  echo "| \`$choices --count 100 --range 32767 --seed 7 --batch\` | | $(instructions "$forel" $choices --count 100 --range 32767 --seed 7 --batch) | | | |"
done
# The largest page: radius 1 at Range 32767, a section for every pause,
# each with its picture and sentences; what it costs beyond the same run
# without --html, a page byte: at most 20.
page=(--seed 1 --batch --count 100 --range 32767 --radius 1 --explain --plot)
without=$(instructions "$forel" "${page[@]}")
with=$(instructions "$forel" "${page[@]}" --html "$work/page.html")
awk -v with="$with" -v without="$without" \
  -v bytes="$(wc -c <"$work/page.html")" 'BEGIN {
    printf "| the page of `--radius 1 --range 32767 --explain --plot`, %d bytes | | %d | | **%.1f** a byte | |\n",
      bytes, with - without, (with - without) / bytes }'
