#!/usr/bin/env bash
# A page looked back at, whose entry was typed with every control byte:
# drawn again in a terminal emulator (tmux), it is the page the screen
# showed live, and it changes neither the window's title nor the character
# set; the --html page shows the same caret forms.
#
# Every byte from 0 to 31 and 127 is typed at the coefficient's entry, each
# quoted with Ctrl-V so that the terminal takes it as it is, but the tab,
# which needs no quoting, and Ctrl-J, which ends the entry.
#
# review_echo_test.sh FOREL
set -euo pipefail
. "$(dirname "$0")/need.sh"
need tmux

forel=$1
dir=$(mktemp -d)
socket="forel-echo-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

screen() { tmux_ capture-pane -p -t run; }
title() { tmux_ display-message -p -t run '#{pane_title}'; }

# Waits, up to ten seconds, until the screen's last line that is not blank
# ends with text.
wait_for_last_line() {
  for _ in $(seq 1 200); do
    [[ "$(screen | grep -v '^ *$' | tail -n 1)" == *"$1" ]] && return 0
    sleep 0.05
  done
  screen >&2
  fail "no line ending with '$1'"
}

# Waits, up to ten seconds, until the screen shows text.
wait_for_text() {
  for _ in $(seq 1 200); do
    [[ "$(screen | tr -d '\n')" == *"$1"* ]] && return 0
    sleep 0.05
  done
  screen >&2
  fail "no '$1' on the screen"
}

# Sends bytes to the terminal as typed, all at once.
type_bytes() {
  printf "$1" >"$dir/typed"
  tmux_ load-buffer "$dir/typed"
  tmux_ paste-buffer -d -r -t run
}

tmux_ new-session -d -x 80 -y 24 -s run \
  "exec '$forel' --review --seed 3 --count 5 --range 100 --html '$dir/page.html'"
tmux_ set-option -t run remain-on-exit on
tmux_ select-pane -t run -T before
wait_for_last_line "(press any key for continue)."
type_bytes 'kk'  # the announcement's key and the listing's
wait_for_last_line "Takson koeficient ="

typed='0.9'
shown='0.9'
for byte in $(seq 0 31) 127; do
  [ "$byte" -eq 10 ] && continue
  if [ "$byte" -eq 9 ]; then
    typed+='\t'
  else
    typed+="\\026\\$(printf '%03o' "$byte")"
  fi
done
type_bytes "$typed\\n"
wait_for_last_line "M[data]=51.000008"
live=$(screen)
[ "$(title)" = before ] || fail "the live echo set the title to '$(title)'"

# Back to the listing's page, and forward again to the live pause, which
# is drawn again from the record.
type_bytes '\033[D'
wait_for_last_line "(press any key for continue)."
[[ "$(screen | head -n 1)" == "Looking back: pause 2 of 3"* ]] ||
  fail "no page looked back at: $(screen | head -n 1)"
type_bytes '\033[C'
for _ in $(seq 1 200); do
  [[ "$(screen | head -n 1)" != "Looking back"* ]] && break
  sleep 0.05
done
wait_for_last_line "M[data]=51.000008"
drawn=$(screen)
if [ "$drawn" != "$live" ]; then
  diff <(echo "$live") <(echo "$drawn") >&2 || true
  fail "the page drawn again is not the page that was live"
fi
[ "$(title)" = before ] || fail "the page drawn again set the title to '$(title)'"
# The screen shows the tab as the blanks to its stop.
before_tab='0.9^@^A^B^C^D^E^F^G^H'
after_tab='^K^L^M^N^O^P^Q^R^S^T^U^V^W^X^Y^Z^[^\^]^^^_^?'
caret="$before_tab	$after_tab"
for part in "Takson koeficient = $before_tab " "$after_tab"; do
  [[ "$(echo "$drawn" | tr -d '\n')" == *"$part"* ]] ||
    fail "the echo is not in its caret forms: $drawn"
done

# The character set is as it was: text after the page still reads as text.
type_bytes 'k'
wait_for_text "Tacson with minimal radius Rmin=50."
wait_for_last_line "(press any key for continue)."

# To the end, for the page: keys typed ahead answer the pauses that follow.
type_bytes "$(printf 'k%.0s' $(seq 1 60))"
for _ in $(seq 1 200); do
  [ "$(tmux_ display-message -p -t run '#{pane_dead}')" = 1 ] && break
  sleep 0.05
done
[ "$(tmux_ display-message -p -t run '#{pane_dead}')" = 1 ] ||
  fail "the run did not end"
[ -s "$dir/page.html" ] || fail "no page was written"
grep -qF "Takson koeficient = $caret" "$dir/page.html" ||
  fail "the page does not show the caret forms"
if grep -q $'\xEF\xBF\xBD' "$dir/page.html"; then
  fail "the page shows U+FFFD"
fi
echo "ok"
