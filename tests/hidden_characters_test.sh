#!/usr/bin/env bash
# The table of hidden characters is the one its generator makes from the
# Unicode Character Database: nobody edited it, and nothing was left out.
set -euo pipefail
. "${0%/*}/need.sh"
generator=$1 table=$2
need perl
need_file /usr/share/unicode/UnicodeData.txt unicode-data
if ! diff -u "$table" <(perl "$generator" /usr/share/unicode); then
  echo "the table differs from the database: run $generator" \
       "/usr/share/unicode > $table" >&2
  exit 1
fi
