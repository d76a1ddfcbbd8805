#!/usr/bin/env bash
# A box plot in a real UTF-8 terminal: the frame of the box shows the line characters of the
# graphic drawing set (not question marks or stray bytes), and after CHARACTERS GENERAL the
# plain ones.
set -euo pipefail
korvel=$1
korvel_csv=$2
share=$3
work=$(mktemp -d)
session="korvel-box-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$share"/KORVEL.DEF "$share"/KORVEL.MEN "$share"/KORVEL.HLP "$work"/
printf 'X\n1\n2\n3\n4\n5\n6\n7\n8\n9\n40\n' >"$work"/x.csv
"$korvel_csv" import "$work"/x.csv "$work"/X.PRX

test_name=box_plot_terminal_test
source "$(dirname "$0")/../../../tests/tmux_helpers.sh"
# Fails unless the screen comes to hold the line exactly (trailing blanks aside): the title of
# the plot shows before its box is drawn.
expect_line() {
  local line=$1
  poll 'screen | sed "s/ *\$//" | grep -qxF -- "$line"' 30 || fail "no line: $line"
}

start_program 80 25
wait_for "Press ENTER <-' or RETURN"
tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"
tmux send-keys -t "$session" "USE X" Enter
wait_for "VARIABLES IN KORVEL FILE ARE:"

tmux send-keys -t "$session" "BOXPLOT X" Enter
wait_for "BOX PLOT OF VARIABLE:"
expect_line "        ┌──┬───┐"
expect_line "      ──┤  ┼   ├──                                               0"
expect_line "        └──┴───┘"
absent "?"
tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"

tmux send-keys -t "$session" "CHARACTERS GENERAL" Enter
tmux send-keys -t "$session" "BOXPLOT X" Enter
wait_for "BOX PLOT OF VARIABLE:"
expect_line "        +--+---+"
expect_line "      --+  +   +--                                               0"
tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"
tmux send-keys -t "$session" "QUIT" Enter
wait_for "KORVEL PROCESSING FINISHED"
echo "box_plot_terminal_test: passed"
