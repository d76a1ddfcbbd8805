#!/usr/bin/env bash
# The data editor in a real terminal: names and values typed with Enter, the arrow keys, PgDn,
# Home and Esc acting at once, and leaving without saving; then a sample file edited with LET
# and FIND, saved, and used by a procedure after the editor.
set -euo pipefail
korvel=$1
share=$2
data=$3
work=$(mktemp -d)
session="korvel-editor-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$share"/KORVEL.DEF "$share"/KORVEL.MEN "$share"/KORVEL.HLP "$share"/KORVEL.TXT "$work"/
cp "$data"/GROWTH.PRX "$work"/

test_name=editor_terminal_test
source "$(dirname "$0")/tmux_helpers.sh"

start_program
wait_for "Press ENTER <-' or RETURN"
tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"
type_line "EDIT"
wait_for "KORVEL Editor"
wait_row 3 "   Case"
type_line "'height'"
wait_row 3 "   Case     HEIGHT"
type_line "'name\$'"
wait_row 3 "   Case     HEIGHT         NAME\$"
# Home puts the cursor on case 1; the values go along the case and on to the next.
key Home
type_line "1.5"
wait_row 4 "       1         1.500"
type_line "'Ann'"
wait_row 4 "       1         1.500          Ann"
type_line "2"
wait_row 5 "       2         2.000"
type_line "'Bo'"
wait_row 5 "       2         2.000           Bo"
type_line "3"
wait_row 6 "       3         3.000"
# Up twice, and Right, which stays on the last variable: case 1's name is replaced, then the
# cursor moves on to case 2.
key Up
key Up
tmux send-keys -t "$session" Right
type_line "'Cy'"
wait_row 4 "       1         1.500           Cy"
# PgDn scrolls the last case to the top row; Home brings case 1 back.
key NPage
wait_row 4 "       3         3.000"
wait_row 5 "       4"
key Home
wait_row 4 "       1         1.500           Cy"
# Down, a value and Esc: the value lands on case 2, and the cursor goes to the command line.
key Down
type_line "7"
wait_row 5 "       2         7.000           Bo"
key Escape
type_line "QUIT"
wait_for "YOU HAVE NOT SAVED YOUR WORK."
tmux send-keys -t "$session" Enter
wait_for "Exiting editor..."
# A sample file: LET adds a variable to every case, FIND goes to the cases it names.
type_line "EDIT GROWTH"
wait_row 4 "       1         1.000        1.000       12.500       16.600"
key Escape
type_line "LET GAIN = AFTER - BEFORE"
wait_row 3 "   Case      PLANT        TREAT       BEFORE        AFTER         GAIN"
wait_row 4 "       1         1.000        1.000       12.500       16.600        4.100"
type_line "FIND GAIN > 4.5"
wait_for " TESTING CASE   14"
# FIND leaves the cursor in the window on case 14's GAIN: a value typed lands there.
type_line "4.9"
wait_row 17 "      14        14.000        2.000       13.900       18.700        4.900"
# The value moved the cursor on to case 15; Esc goes back to the command line, where FIND
# alone searches on from there: case 18, off the window, becomes its first row, with GAIN in its
# first column.
key Escape
type_line "FIND"
wait_row 3 "   Case       GAIN"
wait_row 4 "      18         5.000"
key Escape
type_line "SAVE GROWGAIN"
wait_for "24 CASES SAVED INTO KORVEL FILE"
type_line "QUIT"
wait_for "Exiting editor..."
absent "YOU HAVE NOT SAVED"
type_line "USE GROWGAIN"
wait_for "GAIN"
type_line "ST GAIN / MAXIMUM"
wait_for "N OF CASES               24"
wait_for "MAXIMUM               5.600"
tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"
type_line "QUIT"
wait_for "KORVEL PROCESSING FINISHED"
echo "editor_terminal_test: passed"
