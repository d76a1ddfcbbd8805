#!/usr/bin/env bash
# Reports at a terminal of any size and locale: at 120x40 a table with its statistics stays whole
# above the pause that follows it, and PgDn at that pause acts as Enter; at 80x24 the same table
# pauses at each screenful and Q skips the rest of a long plot; an arrow at a question is not
# part of the answer; in the C locale a box plot is drawn with plain characters only.
set -euo pipefail
korvel=$1
share=$2
data=$3
work=$(mktemp -d)
session="korvel-pause-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$share"/KORVEL.DEF "$share"/KORVEL.MEN "$share"/KORVEL.HLP "$work"/
cp "$data"/SURVEY.PRX "$work"/

test_name=report_pause_terminal_test
source "$(dirname "$0")/tmux_helpers.sh"

# The row (from 1) of the first line of the screen that holds the text; 0 when none does.
row_of() {
  local row
  row=$(screen | grep -nF -- "$1" | head -1 | cut -d: -f1)
  echo "${row:-0}"
}

# Starts the program in a fresh pane of the given size and environment, past the banner, with
# SURVEY in use.
start() {
  start_program "$@"
  wait_for "Press ENTER <-' or RETURN"
  tmux send-keys -t "$session" Enter
  wait_for "If you are a new user, type DEMO"
  type_line "USE SURVEY"
  wait_for "VARIABLES IN KORVEL FILE ARE:"
}

# 120x40: the whole table, its tests and its coefficients, then the pause below the last line.
start 120 40 "$(pane_env)"
type_line 'TABLE SEX * REGION$'
wait_for "Press ENTER <-' or RETURN"
for text in "TABLE OF      SEX" "FREQUENCIES" "PEARSON CHI-SQUARE" "PHI" "UNCERTAINTY"; do
  [ "$(row_of "$text")" -gt 0 ] || fail "the table lost: $text"
done
[ "$(row_of "Press ENTER")" -gt "$(row_of "UNCERTAINTY")" ] || fail "the pause is over the table"
# PgDn at the pause is Enter: back to the menu, nothing typed into a command.
key PgDn
wait_for "If you are a new user, type DEMO"
absent "UNABLE TO DECIPHER"
absent "[6~"

# An arrow at the overwrite question is ignored: "Y" typed after it is the answer.
echo old > "$work/RES.DAT"
type_line "OUTPUT RES"
wait_for "DO YOU WANT TO WRITE OVER IT? (Y OR N)"
tmux send-keys -t "$session" Up
type_line "Y"
type_line "NOTE 'written'"
type_line "OUTPUT *"
wait_until 'grep -q " written" "$work/RES.DAT"' 10

# 80x24: the table pauses with its heading on the top row and its first lines whole.
start 80 24 "$(pane_env)"
type_line 'TABLE SEX * REGION$'
wait_row 24 " Press ENTER <-' or RETURN"
[ "$(row_of "TABLE OF      SEX")" = 1 ] || fail "the first page does not begin with the heading"
absent "UNCERTAINTY"
key PgDn
wait_for "UNCERTAINTY"
wait_row 24 " Press ENTER <-' or RETURN"
absent "TABLE OF      SEX"
tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"
# Q at the first pause of a plot: no more of it, no second pause, the menu at once.
type_line "PLOT INCOME * AGE"
wait_row 24 " Press ENTER <-' or RETURN"
key q
wait_for "If you are a new user, type DEMO"
absent "Press ENTER"
type_line "NOTE 'after'"
wait_for " after"

# The C locale shows no code page: the box plot has plain lines and no byte above 127.
start 80 24 "LC_ALL=C HOME=$work XDG_STATE_HOME=$work/state"
type_line 'BOXPLOT INCOME * REGION$'
wait_for "Press ENTER <-' or RETURN"
wait_for "+--------+"
if screen | LC_ALL=C grep -q $'[\x80-\xff]'; then fail "a byte above 127 reached the screen"; fi

echo "report_pause_terminal_test: passed"
