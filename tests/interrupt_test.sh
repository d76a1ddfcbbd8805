#!/usr/bin/env bash
# Signals sent to the built programs: SIGTERM and SIGHUP end a run cleanly (reports on the
# disk, no temporary file, the status of the signal), Ctrl-C at the prompt discards the line,
# Ctrl-C stops command files that submit each other, an interrupted korvel-csv leaves nothing
# behind, and Ctrl-\ ends a run as SIGTERM does, the terminal's mode given back.
set -euo pipefail
korvel=$1
korvel_csv=$2
share=$3
work=$(mktemp -d)
session="korvel-interrupt-$$"
trap 'exec 3>&- 2>/dev/null; tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$share"/KORVEL.DEF "$share"/KORVEL.MEN "$share"/KORVEL.HLP "$work"/
cd "$work"
printf 'NO PING\nSUBMIT PONG\n' >PING.CMD
printf 'NO PONG\nSUBMIT PING\n' >PONG.CMD

test_name=interrupt_test
source "$(dirname "$0")/tmux_helpers.sh"
no_temporary_files() {
  if ls | grep -q '\.tmp-'; then fail "temporary files left: $(ls)"; fi
}

# SIGTERM and SIGHUP: once at the prompt, once while command files run with a SAVE pending.
printf 'A\n1\n2\n' >x.csv
"$korvel_csv" import x.csv X.PRX
for signal in TERM HUP; do
  for while_running in prompt files; do
    rm -f RES.DAT SAVED.PRX in
    mkfifo in
    "$korvel" <in >screen 2>&1 &
    pid=$!
    exec 3>in
    printf '\nME OFF\nOUTPUT RES\nNO FIRST\nUSE X\nSAVE SAVED\n' >&3
    wait_until "grep -q FIRST RES.DAT 2>/dev/null && ls | grep -q 'SAVED.PRX.tmp-'"
    if [ $while_running = files ]; then
      printf 'SUBMIT PING\n' >&3
      wait_until "grep -q PONG RES.DAT"
    fi
    kill -$signal $pid
    status=0
    wait $pid || status=$?
    exec 3>&-
    expected=$((128 + $(kill -l $signal)))
    [ $status -eq $expected ] || fail "SIG$signal at the $while_running: status $status"
    grep -q FIRST RES.DAT || fail "SIG$signal at the $while_running: the report was lost"
    [ ! -e SAVED.PRX ] || fail "SIG$signal at the $while_running: an unfinished SAVE was kept"
    no_temporary_files
  done
done

# korvel-csv stopped by Ctrl-C in the middle of a large import.
awk 'BEGIN { print "A,B,C"; for (i = 0; i < 2000000; i++) print i "," i / 7 "," i % 13 }' >big.csv
"$korvel_csv" import big.csv BIG.PRX &
pid=$!
# The temporary file appears after a first pass over the whole table.
wait_until "ls | grep -q 'BIG.PRX.tmp-'" 120
kill -INT $pid
status=0
wait $pid || status=$?
[ $status -eq 130 ] || fail "korvel-csv after Ctrl-C: status $status"
[ ! -e BIG.PRX ] || fail "korvel-csv after Ctrl-C: the output was kept"
no_temporary_files
rm big.csv

# Ctrl-C in a real terminal.
start_program
wait_for "Press ENTER <-' or RETURN"
tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"
tmux send-keys -t "$session" "ME OFF" Enter
# At the prompt: the line typed so far is discarded, a new prompt is shown.
tmux send-keys -t "$session" "XYZZY PLUGH"
wait_for "XYZZY PLUGH"
tmux send-keys -t "$session" C-c
tmux send-keys -t "$session" "NO 'AFTER CTRL-C'" Enter
wait_for " AFTER CTRL-C"
if screen | grep -qF "UNABLE TO DECIPHER"; then fail "the discarded line was run"; fi
# Command files that submit each other are stopped, and the keyboard takes over again.
tmux send-keys -t "$session" "SUBMIT PING" Enter
wait_for " PONG"
tmux send-keys -t "$session" C-c
wait_for "INTERRUPTED.  THE COMMAND WAS STOPPED."
tmux send-keys -t "$session" "NO 'BACK AGAIN'" Enter
wait_for " BACK AGAIN"
# The end-of-job listing of every line read goes to a file; the run ends normally.
tmux send-keys -t "$session" "OUTPUT END" Enter
tmux send-keys -t "$session" "QUIT" Enter
wait_until "grep -q 'INPUT STATEMENTS FOR THIS JOB' END.DAT 2>/dev/null"

# Ctrl-\ (SIGQUIT) at the command line, while the line editor has the terminal without echo,
# ends the run as SIGTERM does and gives the terminal its mode back. The shell in the pane
# outlives the signal and shows how the program ended and the terminal's mode after it.
printf 'trap : QUIT\n%s %s\necho "status $?" >quit.txt\nstty -a >>quit.txt\n' \
  "$(pane_env)" "$korvel" >quit.sh
start_pane "sh quit.sh" 80 24
wait_for "Press ENTER <-' or RETURN"
tmux send-keys -t "$session" Enter
wait_for "If you are a new user, type DEMO"
tmux send-keys -t "$session" "ME OFF" Enter
tmux send-keys -t "$session" "SAVE UNDONE" Enter
wait_until "ls | grep -q 'UNDONE.PRX.tmp-'"
tmux send-keys -t "$session" 'C-\'
wait_until "grep -q '^status' quit.txt 2>/dev/null && grep -q echo quit.txt"
grep -q '^status 131$' quit.txt || fail "Ctrl-\\ ended the run with $(head -1 quit.txt)"
grep -Eq '(^| )echo( |$)' quit.txt || fail "Ctrl-\\ left the terminal without echo"
grep -Eq '(^| )icanon( |$)' quit.txt || fail "Ctrl-\\ left the terminal out of line mode"
no_temporary_files
echo "interrupt_test: passed"
