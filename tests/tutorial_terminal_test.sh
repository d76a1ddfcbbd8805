#!/usr/bin/env bash
# The tutorial in a real terminal: PgDn and PgUp act at once, without Enter, and Esc ends it.
set -euo pipefail
korvel=$1
share=$2
work=$(mktemp -d)
session="korvel-tutorial-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$share"/KORVEL.DEF "$share"/KORVEL.MEN "$share"/KORVEL.HLP "$share"/KORVEL.TXT "$work"/

test_name=tutorial_terminal_test
source "$(dirname "$0")/tmux_helpers.sh"

start_program
wait_for "Press ENTER <-' or RETURN"
tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"
tmux send-keys -t "$session" "INTRO" Enter
wait_for "W E L C O M E"
wait_for "PgDn  to go on      PgUp  to go back      Esc  to quit"
tmux send-keys -t "$session" NPage
wait_for "COMMAND SENTENCES"
absent "W E L C O M E"
tmux send-keys -t "$session" NPage
wait_for "A FIRST SESSION"
tmux send-keys -t "$session" PPage
wait_for "COMMAND SENTENCES"
absent "A FIRST SESSION"
tmux send-keys -t "$session" Escape
wait_for "Press ENTER <-' or RETURN"
absent "COMMAND SENTENCES"
tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"
tmux send-keys -t "$session" "QUIT" Enter
wait_for "KORVEL PROCESSING FINISHED"
echo "tutorial_terminal_test: passed"
