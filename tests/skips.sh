#!/usr/bin/env bash
# Why each test of the last CTest run in BUILD_DIR (build/test unless
# given) was skipped: one line a test, its name and the reason it gave.
# CTest itself shows only "***Skipped"; the reason is in the test's output,
# which CTest keeps in its log.
set -euo pipefail
log=${1:-build/test}/Testing/Temporary/LastTest.log
[ -r "$log" ] || { echo "skips: no test log at $log" >&2; exit 1; }
# A test's block starts "N/M Test: NAME"; a tool-bound test says
# "skipped: ...", a GoogleTest test "FILE:LINE: Skipped" and the reason on
# the next line.
awk '
  /^[0-9]+\/[0-9]+ Test: / { name = $3; reason_next = 0; next }
  reason_next { print name ": " $0; reason_next = 0; skips++; next }
  /^skipped: / { print name ": " substr($0, 10); skips++; next }
  /: Skipped$/ { reason_next = 1 }
  END { if (!skips) print "no test was skipped" }
' "$log"
