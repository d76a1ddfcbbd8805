#!/usr/bin/env bash
# The demonstration in a real terminal: each command it runs stands after the prompt above its
# report, the pause says how to stop it, and Esc or Ctrl-C at a pause stops it with the menu
# screen back (the demonstration's file is not blamed for it).
set -euo pipefail
korvel=$1
share=$2
data=$3
work=$(mktemp -d)
session="korvel-demo-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$share"/KORVEL.DEF "$share"/KORVEL.MEN "$share"/KORVEL.HLP "$share"/DEMO.CMD \
  "$data"/*.PRX "$work"/

test_name=demo_terminal_test
source "$(dirname "$0")/tmux_helpers.sh"
pause="Press ENTER <-' or RETURN to go on, Esc to stop the demonstration"

start_program
wait_for "Press ENTER <-' or RETURN"
tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"

# The first commands, each on the first row of its screen above its report.
type_line "DEMO"
wait_for "Welcome to KORVEL"
wait_for "$pause"
key Enter
wait_for "After each step"
absent "Welcome to KORVEL"
key Enter
wait_row 1 " >USE SURVEY"
wait_for "$pause"
wait_for "REGION\$"
key Enter
wait_for "USE named the data file"
key Enter
wait_row 1 " >STATISTICS AGE INCOME SCORE1 SCORE2"
wait_for "N OF CASES"
wait_for "$pause"
absent " >USE SURVEY"

# Esc at a pause stops it: the menu screen comes back with the note, and a command typed next
# runs from the keyboard.
key Escape
wait_for "DEMONSTRATION STOPPED."
wait_for "If you are a new user, type DEMO"
absent "SOMETHING IS WRONG"
absent "$pause"
type_line "NAMES"
wait_for "SCORE2"
absent "ERROR"

# Ctrl-C at a pause stops it the same way.
key Enter
type_line "DEMO"
wait_for "$pause"
key C-c
wait_for "DEMONSTRATION STOPPED."
wait_for "If you are a new user, type DEMO"
absent "SOMETHING IS WRONG"
type_line "QUIT"
wait_for "KORVEL PROCESSING FINISHED"
echo "demo_terminal_test: passed"
