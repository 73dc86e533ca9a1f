#!/bin/sh
# Writes the page of a real run, the README's 8 elements at Range 20 with
# seed 105, explained: page_of_run.sh FOREL FILE [SOURCE]. With SOURCE,
# the same 8 values are written to the data file SOURCE, whatever its
# name, and clustered from there.
set -eu
forel=$1 page=$2
if [ $# -ge 3 ]; then
  mkdir -p -- "$(dirname -- "$3")"
  printf '20 7 15 19 8 7 17 3\n' >"$3"
  exec "$forel" --batch --seed 105 --coefficient 0.9 --explain \
    --data "$3" --html "$page" >/dev/null
fi
exec "$forel" --batch --seed 105 --count 8 --range 20 --coefficient 0.9 \
  --explain --html "$page" >/dev/null
