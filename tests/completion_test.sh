#!/usr/bin/env bash
# The bash completion, sourced into bash: options, --data's, --csv's and
# --html's file names in both forms, and --color='s values.
set -euo pipefail
. "${0%/*}/need.sh"
need bash
completion=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/sets"
touch "$work/sets/three-groups.txt" "$work/sets/two.txt"
cd "$work"

# shellcheck source=/dev/null
. "$completion"

failures=0
# expect "WORDS..." "EXPECTED": the line typed so far, split as bash splits
# it, and the completions wanted, sorted and joined by spaces.
expect() {
  local line=$1 want=$2
  # shellcheck disable=SC2206
  COMP_WORDS=($line)
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _forel || :
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' ' -)
  if [[ $got != "$want" ]]; then
    echo "'$line': got '$got', want '$want'"
    failures=$((failures + 1))
  fi
}

expect 'forel --p' '--plane --plot'
expect 'forel --s' '--seed --start-seed'
expect 'forel --st' '--start-seed'
expect 'forel --start-seed ' ''
expect 'forel --e' '--explain'
expect 'forel --col' '--color --color='
expect 'forel --co' '--coefficient --color --color= --compare --compare-radius --count'
expect 'forel --comp' '--compare --compare-radius'
expect 'forel --compare ' ''
expect 'forel --compare-radius ' ''
expect 'forel --ra' '--radius --range'
expect 'forel --b' '--batch'
expect 'forel --r' '--radius --range --review'
expect 'forel --d' '--data --delay'
expect 'forel --delay ' ''
expect 'forel --csv sets/th' 'sets/three-groups.txt'
expect 'forel --csv = sets/t' 'sets/three-groups.txt sets/two.txt'
expect 'forel --h' '--help --html'
expect 'forel --html sets/th' 'sets/three-groups.txt'
expect 'forel --html = sets/t' 'sets/three-groups.txt sets/two.txt'
expect 'forel --html=sets/tw' 'sets/two.txt'
expect 'forel --count ' ''
expect 'forel --coefficient ' ''
expect 'forel --color = al' 'always'
expect 'forel --color = a' 'always auto'
expect 'forel --color =' 'always auto never'
expect 'forel --data sets/th' 'sets/three-groups.txt'
expect 'forel --data = sets/t' 'sets/three-groups.txt sets/two.txt'
expect 'forel --seed ' ''
expect 'forel --plot --v' '--version'
[ "$(complete -p forel)" = 'complete -F _forel forel' ] || {
  echo "not registered for forel"
  failures=$((failures + 1))
}
[ $failures -eq 0 ] && echo "completion: ok"
[ $failures -eq 0 ]
