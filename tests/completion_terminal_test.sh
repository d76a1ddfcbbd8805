#!/usr/bin/env bash
# Tab completion at the prompt of a real terminal: a file name after USE, a command word, a
# variable of the file in use, and a second Tab that lists the choices below the line.
set -euo pipefail
korvel=$1
share=$2
data=$3
work=$(mktemp -d)
session="korvel-completion-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$share"/KORVEL.DEF "$share"/KORVEL.MEN "$share"/KORVEL.HLP "$work"/
cp "$data"/SURVEY.PRX "$data"/GROWTH.PRX "$work"/

test_name=completion_terminal_test
source "$(dirname "$0")/tmux_helpers.sh"

start_program
wait_for "Press ENTER <-' or RETURN"
tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"
type_line "MENU OFF"
wait_until '[ "$(screen | grep -c "^ >")" -ge 1 ]'

tmux send-keys -t "$session" -l "USE SUR"
key Tab
wait_for " >USE SURVEY"
tmux send-keys -t "$session" Enter
wait_for "INCOME"
tmux send-keys -t "$session" -l "his"
key Tab
tmux send-keys -t "$session" -l "INC"
key Tab
wait_for " >HISTOGRAM INCOME"
tmux send-keys -t "$session" C-u
# ST is the start of two commands: the first Tab adds nothing, the second lists them both, and
# the line stands again below the list.
tmux send-keys -t "$session" -l "ST"
tmux send-keys -t "$session" Tab Tab
wait_for "STATISTICS  STEM"
wait_until '[ "$(screen | grep -v "^\$" | tail -1)" = " >ST" ]'
tmux send-keys -t "$session" -l "AT AG"
key Tab
wait_for " >STAT AGE"
tmux send-keys -t "$session" Enter
wait_for "N OF CASES"
type_line "QUIT"
wait_for "KORVEL PROCESSING FINISHED"
echo "completion_terminal_test: passed"
