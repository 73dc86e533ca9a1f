#!/usr/bin/env bash
# browser_start_test.sh FIXTURE: a Chromium that fails to come up is
# started once more, and only once. A stand-in for it fails its first
# starts, then runs the real one: failing once, the check passes; failing
# twice, it fails and says so.
set -euo pipefail
here=${0%/*}
. "$here/need.sh"
need chromium
fixture=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/chromium" <<STANDIN
#!/bin/sh
echo start >>"$work/starts"
[ "\$(wc -l <"$work/starts")" -gt "\$(cat "$work/failures")" ] &&
  exec chromium "\$@"
exit 1
STANDIN
chmod +x "$work/chromium"
status=0
for failures in 1 2; do
  echo "$failures" >"$work/failures"
  rm -f "$work/starts"
  result=0
  FOREL_CHROMIUM=$work/chromium "$here/browser_test.sh" loads "$work/keep" \
    "$fixture" >"$work/out" 2>"$work/err" || result=$?
  # The check's own skip: a tool it needs is missing.
  [ "$result" -eq 77 ] && { cat "$work/out"; exit 77; }
  starts=$(wc -l <"$work/starts")
  want=$([ "$failures" -eq 1 ] && echo 0 || echo 1)
  if [ "$result" -ne "$want" ] || [ "$starts" -ne 2 ]; then
    echo "failing $failures times: status $result (not $want)," \
      "$starts starts (not 2)"
    cat "$work/err"
    status=1
  fi
  if [ "$failures" -eq 2 ] && ! grep -q 'did not start, twice' "$work/err"; then
    echo "failing twice: no word of it"
    cat "$work/err"
    status=1
  fi
done
exit $status
