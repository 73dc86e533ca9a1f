#!/usr/bin/env bash
# bench/compare.sh OLD NEW [SEEDS]: runs two forel binaries over the same
# seeded, piped runs in every mode, with hostile entries and with random
# bytes, and compares their standard output, standard error, exit status
# and --csv and --html files byte for byte. Prints each run that differs
# (the first 20) and the totals; exits 1 when any differs. Run it from the top of the tree (it reads
# data/). For a change that must not alter any run, such as a rework of
# the code under the dialogue.
set -u
old=$1 new=$2 seeds=${3:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

modes=(
  ""
  "--plot"
  "--explain"
  "--plot --color=always"
  "--plot --explain --color=always"
  "--batch"
  "--batch --plot --explain"
  "--radius 7"
  "--radius 12 --coefficient 0.8 --plot"
  "--count 30 --range 50 --coefficient 0.7 --batch --explain"
  "--plane --plot --explain"
  "--compare 0.5,0.7,0.9,1"
  "--plane --compare-radius 5,20 --plot"
)
for file in data/*.txt; do
  modes+=("--data $file" "--data $file --radius 10 --plot --explain")
done

# Answers to the questions, followed by keys: ordinary numbers, then
# octal, hex, 16-bit overflow, bad and partial numbers, empty lines, a
# Range below 1, CR line ends and an Escape at a view.
inputs=(
  '100\n100\n' '30\n40\n0.5\n' '8\n20\n0.9\n' '5\n1\n' '0\n' '3\n3\n1.5\n'
  '100\n32767\n0.95\n' '40\n300\n1\n'
  '010\n0x20\n' '0x1A\n017\n0.9\n' '99999\n70000\n2\n' '-65535\n65546\n'
  '7.5\n' 'abc\n' '12abc\n50\n' '\n\n\n' '  \t 20\n 30 \n 0,9\n'
  '12\n-5\n' '20\n-32768\n' '1e3\n5\n' '20\r\n30\r\n.8\r\n'
  '+15\n+60\n+.7\n' '15\n60\n1e40\n' '15\n60\n-0.5\n' '15\n60\nnan\n'
  '25\n90\n0.9\nkkkkkk\033'
)
keys=$(printf 'k%.0s' $(seq 400))

total=0 differ=0
# Runs both on the input in $work/input with the options given; counts it
# and says how it differs, if it does.
compare() {
  local side binary part
  for side in old new; do
    binary=${!side}
    rm -f "$work/$side.csv" "$work/$side.html"
    timeout 10 "$binary" "$@" --csv "$work/$side.csv" \
      --html "$work/$side.html" <"$work/input" \
      >"$work/$side.out" 2>"$work/$side.err"
    echo $? >"$work/$side.status"
    touch "$work/$side.csv" "$work/$side.html"
    sed -i "s#$binary#forel#g" "$work/$side.err"
  done
  total=$((total + 1))
  for part in out err status csv html; do
    if ! cmp -s "$work/old.$part" "$work/new.$part"; then
      differ=$((differ + 1))
      [ $differ -le 20 ] && echo "differs ($part): $* with $what"
      return
    fi
  done
}

for seed in $(seq 1 "$seeds"); do
  for mode in "${modes[@]}"; do
    input=${inputs[$(((seed + total) % ${#inputs[@]}))]}
    printf -- "$input$keys" >"$work/input"
    what="input '$input'"
    # shellcheck disable=SC2086
    compare --seed "$seed" $mode
  done
  # Random bytes, NULs and escape sequences among them.
  LC_ALL=C awk -v seed="$seed" 'BEGIN { srand(seed);
    for (i = 0; i < 3000; i++) printf "%c", int(rand() * 256) }' >"$work/input"
  what="random bytes $seed"
  compare --seed "$seed"
  compare --seed "$seed" --plot --explain --color=always
done
echo "$total runs compared, $differ differ"
[ $differ -eq 0 ]
