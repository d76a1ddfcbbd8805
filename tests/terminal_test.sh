#!/usr/bin/env bash
# The program in a real terminal: the banner, Enter, the menu screen with the prompt on the
# command row, a help topic, a command typed at a pause and its error on the menu screen, and the
# end of the run.
set -euo pipefail
korvel=$1
share=$2
work=$(mktemp -d)
session="korvel-test-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$share"/KORVEL.DEF "$share"/KORVEL.MEN "$share"/KORVEL.HLP "$work"/

test_name=terminal_test
source "$(dirname "$0")/tmux_helpers.sh"

start_program
wait_for "##############################################################"
wait_for "A Personal Version of PRAXON"
wait_for "Press ENTER <-' or RETURN"
[ "$(screen | sed -n 24p | cut -c1-25)" = "Press ENTER <-' or RETURN" ] ||
  fail "the pause is not on row 24"

tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"
[ "$(screen | sed -n 1p | cut -c1-38)" = " KORVEL   A Personal Version of PRAXON" ] ||
  fail "no title bar on row 1"
screen | sed -n 3p | grep -q "USE" ||
  fail "no menu entries on row 3"
[ "$(screen | sed -n 12p | cut -c1-5)" = "    >" ] ||
  fail "the prompt is not at column 4 of row 12"

tmux send-keys -t "$session" "HELP QUIT" Enter
wait_for "QU  -"
tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"

# A command typed at a pause runs; its error stays on the menu screen until the next command.
tmux send-keys -t "$session" "HELP QUIT" Enter
wait_for "QU  -"
tmux send-keys -t "$session" "note first results here" Enter
wait_for " FIRST"
tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"
wait_for "NOTE FIRST RESULTS"
[ "$(screen | sed -n 15p)" = " ERROR: UNABLE TO DECIPHER TEXT AT END OF THIS LINE:" ] ||
  fail "the error is not on row 15 of the menu screen"

tmux send-keys -t "$session" "QUIT" Enter
wait_for "KORVEL PROCESSING FINISHED"
echo "terminal_test: passed"
