#!/usr/bin/env bash
# The page in a real browser: browser_test.sh CHECK KEEP_DIR MAKER [ARG...],
# where `MAKER ARG... FILE [SOURCE]` writes the page to FILE (SOURCE: a
# data file's name for its heading). Needs Debian's chromium,
# chromium-driver, python3-selenium and poppler-utils; without them the
# check skips, or fails under CI=true. Chromium failing to start always
# fails it. KEEP_DIR keeps the check's screenshot and PDF.
set -euo pipefail
here=${0%/*}
. "$here/need.sh"
need "${FOREL_CHROMIUM:-chromium}" chromedriver pdfinfo pdftotext
python=
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null &&
    "$candidate" -c 'import selenium' 2>/dev/null; then
    python=$candidate
    break
  fi
done
if [ -z "$python" ]; then
  if [ "${CI:-}" = true ]; then
    echo "missing under CI: python3-selenium" >&2
    exit 1
  fi
  echo "skipped: needs python3-selenium"
  exit 77
fi
check=$1 keep=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
"$python" "$here/browser_test.py" "$check" "$work" "$@" || status=$?
mkdir -p "$keep"
cp "$work"/*.png "$work"/*.pdf "$keep"/ 2>/dev/null || true
exit $status
