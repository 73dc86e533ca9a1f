#!/usr/bin/env bash
# con::printf takes only the conversions the console writes, each with an
# argument of its kind: anything else must not compile. The good forms
# must, so that a failure below is the check's and not the harness's.
set -euo pipefail
compiler=$1
sources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

compiles() {
  printf '#include "console/console.h"\nvoid f(short s, float x) { (void)s; (void)x; con::printf(%s); }\n' "$1" \
    >"$work/check.cpp"
  "$compiler" -std=c++20 -fsyntax-only -I"$sources" "$work/check.cpp" 2>"$work/errors"
}

for good in '"plain"' '"%d", s' '"  %.2d=%.2d", s, s' '"%f", x' '"R=%d, M=%f", s, x'; do
  compiles "$good" || { echo "does not compile: $good"; cat "$work/errors"; exit 1; }
done
for bad in '"%s", "x"' '"%d"' '"%d", s, s' '"%f", s' '"%d", x' '"%.2f", x' '"%5d", s' '"%%"' \
  '"%d", 5L' '"%.3d", s' '"%f", 1.5L' '"%d", true' '"%"'; do
  if compiles "$bad"; then
    echo "compiles, but must not: $bad"
    exit 1
  fi
  grep -q 'con::printf takes' "$work/errors" || { echo "fails for another reason: $bad"; cat "$work/errors"; exit 1; }
done
echo "printf formats: checked where they are written"
