#!/usr/bin/env bash
# Every include of the program's own headers runs from a room to itself or
# to a room below it, in the order that src/README.md draws; a room that
# reaches up, or two rooms that reach each other, fail here. Linking the
# room libraries catches a call that reaches up; this catches a header.
set -euo pipefail
src=${1:?usage: layers_test.sh SRC_DIR}

# Each room and the rooms it may include, besides itself.
declare -A below=(
  [core]=""
  [text]="core"
  [input]="text core"
  [explain]="input text core"
  [pictures]="text core"
  [judging]="pictures text core"
  [pages]="pictures input text core"
  [console]="pages judging explain pictures input text core"
  [listeners]="console pages judging explain pictures input text core"
  [stages]="listeners console pages judging explain pictures input text core"
)

status=0
for dir in "$src"/*/; do
  room=$(basename "$dir")
  if [ -z "${below[$room]+set}" ]; then
    echo "$room: a folder with no place in the order"
    status=1
    continue
  fi
  while IFS=: read -r file include; do
    target=${include%%/*}
    case " $room ${below[$room]} " in
      *" $target "*) ;;
      *) echo "${file#"$src"/}: $room may not include $include"; status=1 ;;
    esac
  done < <(grep -o '^#include "[a-z_]*/[a-z_]*\.h"' "$dir"* /dev/null |
           sed 's/#include "\(.*\)"/\1/')
done
exit $status
