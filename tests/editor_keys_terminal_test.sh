#!/usr/bin/env bash
# The data editor's keyboard in a real terminal: Ctrl-C while a value is typed keeps the cell's
# old value and leaves the named keys working; pasted text is echoed whole and Ctrl-C drops a
# command typed on the command line; the screen is drawn again after Ctrl-L and when the window
# is resized, and a window too small for it says so until it has grown.
set -euo pipefail
korvel=$1
share=$2
data=$3
work=$(mktemp -d)
session="korvel-editor-keys-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$share"/KORVEL.DEF "$share"/KORVEL.MEN "$share"/KORVEL.HLP "$work"/
cp "$data"/GROWTH.PRX "$work"/

test_name=editor_keys_terminal_test
source "$(dirname "$0")/tmux_helpers.sh"

case1="       1         1.000        1.000       12.500       16.600"
case9="       9         9.000        1.000       12.400       16.400"

start_program
wait_for "Press ENTER <-' or RETURN"
tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"
type_line "EDIT GROWTH"
wait_row 4 "$case1"

# 5 typed over PLANT's 1.000 shows, Ctrl-C drops it: the cell shows 1.000 again, and Enter then
# stores nothing.
tmux send-keys -t "$session" -l "5"
wait_row 4 "       1  5      1.000        1.000       12.500       16.600"
key C-c
wait_row 4 "$case1"
tmux send-keys -t "$session" Enter
# The arrows still move the cursor: a value typed lands on case 3 (not 4: Enter stored nothing).
key Down
key Down
type_line "7"
wait_row 6 "       3         7.000        1.000       11.600       15.300"
wait_row 4 "$case1"
absent "ERROR"

# Pasted on the command line, a whole command shows before Enter runs it.
key Escape
tmux send-keys -t "$session" -l "LET GAIN = AFTER - BEFORE"
wait_row 20 "   >LET GAIN = AFTER - BEFORE"
tmux send-keys -t "$session" Enter
wait_row 3 "   Case      PLANT        TREAT       BEFORE        AFTER         GAIN"
# A command dropped with Ctrl-C leaves an empty command line: Enter then runs nothing.
tmux send-keys -t "$session" -l "LET Z = 1"
wait_row 20 "   >LET Z = 1"
key C-c
wait_row 20 "   >"
tmux send-keys -t "$session" Enter
# A letter typed after it shows once the Enter has been taken; an error of the Enter would stand
# below the command line by then.
tmux send-keys -t "$session" -l "X"
wait_row 20 "   >X"
absent "ERROR"
key C-c
wait_row 20 "   >"

# Values pasted in the window are echoed and stored one after another.
key Escape
key Home
tmux send-keys -t "$session" -l $'11\n12\n'
wait_row 4 "       1        11.000       12.000       12.500       16.600        4.100"

# A window that shrinks is told what the editor needs; grown again, it shows the whole screen,
# each case on its own row.
tmux resize-window -t "$session" -x 70 -y 18
wait_for "THE EDITOR NEEDS A WINDOW OF AT LEAST 80 COLUMNS AND 24 ROWS."
tmux resize-window -t "$session" -x 100 -y 30
wait_row 2 "KORVEL Editor"
wait_row 4 "       1        11.000       12.000       12.500       16.600        4.100"
wait_row 12 "$case9        4.000"
absent "THE EDITOR NEEDS"
# A screen wiped from outside comes back with Ctrl-L.
tmux send-keys -t "$session" -R
wait_until '[ -z "$(screen | tr -d " \n")" ]' 10
key C-l
wait_row 12 "$case9        4.000"
# FORMAT draws the window again with one row of names.
key Escape
type_line "FORMAT 1"
wait_row 4 "       1          11.0         12.0         12.5         16.6          4.1"
[ "$(screen | grep -c "Case      PLANT")" = 1 ] || fail "more than one row of names"
type_line "QUIT"
wait_for "YOU HAVE NOT SAVED YOUR WORK."
echo "editor_keys_terminal_test: passed"
