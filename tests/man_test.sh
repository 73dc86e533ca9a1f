#!/usr/bin/env bash
# The manual page renders without a single groff warning.
set -euo pipefail
. "${0%/*}/need.sh"
need groff
page=$1
warnings=$(groff -man -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
  printf '%s\n' "$warnings"
  exit 1
fi
grep -q '^\.SH EXIT STATUS' "$page"
