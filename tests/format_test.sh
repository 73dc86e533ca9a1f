#!/usr/bin/env bash
# The sources are formatted as clang-format 14 formats them, the version the
# project formats with (Debian 12's). Another major version formats some
# constructs differently, so it is not asked.
set -euo pipefail
. "${0%/*}/need.sh"
want=14
for candidate in clang-format-$want clang-format; do
  if command -v "$candidate" >/dev/null &&
     "$candidate" --version | grep -q "version $want\."; then
    exec "$candidate" --dry-run --Werror "$@"
  fi
done
need clang-format-$want
