#!/usr/bin/env bash
# Line editing and history at the prompt of a real terminal: a command typed, recalled with Up,
# edited in the middle and at the start, and run; the prompt where it always stands on the menu
# screen; Ctrl-C discarding an edited line; the history recalled after a restart; and a run
# through a pipe that leaves the history file alone.
set -euo pipefail
korvel=$1
share=$2
work=$(mktemp -d)
session="korvel-history-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$share"/KORVEL.DEF "$share"/KORVEL.MEN "$share"/KORVEL.HLP "$work"/
history=$work/state/korvel/history

test_name=history_terminal_test
source "$(dirname "$0")/tmux_helpers.sh"

# Starts the program in a new pane and waits for the menu screen; the prompt stands at column 4
# of row 12 with the cursor after it.
start() {
  start_program
  wait_for "Press ENTER <-' or RETURN"
  tmux send-keys -t "$session" Enter
  wait_for "If you are a new user, type DEMO"
  wait_row 12 "    >"
  wait_until '[ "$(cursor)" = "5,11" ]' 10
}

start
type_line "NOTE 'first'"
wait_for " first"
tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"
wait_row 12 "    >"

# Up recalls the line; Left and typing insert before its closing quote; Home goes to its start.
key Up
wait_row 12 "    >NOTE 'first'"
key Left
tmux send-keys -t "$session" -l " again"
wait_row 12 "    >NOTE 'first again'"
key Home
tmux send-keys -t "$session" -l "  "
wait_row 12 "    >  NOTE 'first again'"
# Backspace in the middle of the line, then Enter with the cursor there: the whole line runs.
key End
key Left
key BSpace
tmux send-keys -t "$session" -l "N"
wait_row 12 "    >  NOTE 'first agaiN'"
key Left
key Left
tmux send-keys -t "$session" Enter
wait_for " first agaiN"
tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"
wait_row 12 "    >"
[ "$(cursor)" = "5,11" ] || fail "the prompt moved after an edited command: $(cursor)"

# Ctrl-C discards a recalled and edited line, which is neither run nor kept.
key Up
tmux send-keys -t "$session" -l "XYZZY"
wait_row 12 "    >  NOTE 'first agaiN'XYZZY"
key C-c
wait_row 12 "    >"
wait_until '[ "$(cursor)" = "5,11" ]' 10
absent "UNABLE TO DECIPHER"
type_line "QUIT"
wait_for "KORVEL PROCESSING FINISHED"

[ -f "$history" ] || fail "no history file in the state folder"
[ ! -e "$work/.local" ] || fail "the history went to the home folder, not the state folder"
expected=$(printf "%s\n" "NOTE 'first'" "  NOTE 'first agaiN'" "QUIT")
[ "$(cat "$history")" = "$expected" ] || fail "the history file holds: $(cat "$history")"

# The next run recalls the commands of the last one.
start
key Up
wait_row 12 "    >QUIT"
key Up
wait_row 12 "    >  NOTE 'first agaiN'"
tmux send-keys -t "$session" Enter
wait_for " first agaiN"
tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"
type_line "QUIT"
wait_for "KORVEL PROCESSING FINISHED"
tail -2 "$history" | grep -qx "  NOTE 'first agaiN'" || fail "the recalled command was not kept"

# Commands through a pipe are neither recalled nor kept.
cp "$history" "$work/history.before"
touch -d "2000-01-01" "$history"
(cd "$work" && printf "\nNOTE 'piped'\nQUIT\n" |
  env LANG=C.UTF-8 HOME="$work" XDG_STATE_HOME="$work/state" "$korvel" > piped.out 2>&1)
grep -q " piped" "$work/piped.out" || fail "the piped run did not run its commands"
cmp -s "$history" "$work/history.before" || fail "the piped run changed the history"
[ "$(stat -c %Y "$history")" = "$(date -d 2000-01-01 +%s)" ] ||
  fail "the piped run rewrote the history"
(cd "$work" && printf "\nQUIT\n" |
  env LANG=C.UTF-8 HOME="$work" XDG_STATE_HOME="$work/fresh" "$korvel" > /dev/null 2>&1)
[ ! -e "$work/fresh" ] || fail "the piped run made a state folder"
echo "history_terminal_test: passed"
