#!/usr/bin/env bash
# con::printf takes only the conversions the console writes, each with an
# argument of its kind: anything else must not compile. The good forms
# must, so that a failure below is the check's and not the harness's.
# Every form compiles at once, each in a folder of its own.
set -euo pipefail
compiler=$1
sources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Compiles form in the background, in folder $work/$2; its status and
# errors stay there.
start() {
  local form=$1 dir=$work/$2
  mkdir "$dir"
  printf '#include "console/console.h"\nvoid f(short s, float x) { (void)s; (void)x; con::printf(%s); }\n' "$form" \
    >"$dir/check.cpp"
  (
    status=0
    "$compiler" -std=c++20 -fsyntax-only -I"$sources" "$dir/check.cpp" 2>"$dir/errors" || status=$?
    echo "$status" >"$dir/status"
  ) &
}

good=('"plain"' '"%d", s' '"  %.2d=%.2d", s, s' '"%f", x' '"R=%d, M=%f", s, x')
bad=('"%s", "x"' '"%d"' '"%d", s, s' '"%f", s' '"%d", x' '"%.2f", x' '"%5d", s' '"%%"'
  '"%d", 5L' '"%.3d", s' '"%f", 1.5L' '"%d", true' '"%"')
for i in "${!good[@]}"; do start "${good[$i]}" "good$i"; done
for i in "${!bad[@]}"; do start "${bad[$i]}" "bad$i"; done
wait

for i in "${!good[@]}"; do
  dir=$work/good$i
  [ "$(cat "$dir/status")" = 0 ] || { echo "does not compile: ${good[$i]}"; cat "$dir/errors"; exit 1; }
done
for i in "${!bad[@]}"; do
  dir=$work/bad$i
  if [ "$(cat "$dir/status")" = 0 ]; then
    echo "compiles, but must not: ${bad[$i]}"
    exit 1
  fi
  grep -q 'con::printf takes' "$dir/errors" || { echo "fails for another reason: ${bad[$i]}"; cat "$dir/errors"; exit 1; }
done
echo "printf formats: checked where they are written"
