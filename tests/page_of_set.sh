#!/bin/sh
# Writes the page of a straight run on a data set: page_of_set.sh FOREL
# FILE SET [OPTION...], from seed 1, the set named as a reader in its
# folder names it; what the run printed goes to FILE.out.
set -eu
forel=$1 page=$2 set=$3
shift 3
cd "$(dirname -- "$set")"
exec "$forel" --batch --seed 1 --data "$(basename -- "$set")" "$@" \
  --html "$page" >"$page.out"
