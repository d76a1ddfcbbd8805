#!/usr/bin/env bash
# Jobs: a command file run as `korvel FILE` or `korvel -`, with reports on standard output,
# errors also on standard error, and the exit status saying how it went.
set -uo pipefail
korvel=$1
share=$2
data=$3
csv=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$share"/KORVEL.DEF "$share"/KORVEL.MEN "$share"/KORVEL.HLP "$data"/SURVEY.PRX "$work"/
cd "$work"
failures=0
fail() {
  echo "job_test: $1" >&2
  failures=$((failures + 1))
}

# A job that succeeds: its report on standard output, nothing on standard error, no banner,
# no pause, no control sequence, and the listing of its commands at the end.
printf 'USE SURVEY\nST INCOME\nNOTE DONE\n' > GOOD.CMD
LANG=C "$korvel" GOOD.CMD > out 2> err
status=$?
[ "$status" -eq 0 ] || fail "a good job ended with status $status"
[ ! -s err ] || fail "a good job wrote to standard error: $(cat err)"
grep -q "MEAN              43343.478" out || fail "the good job's report is missing"
grep -q "^ INPUT STATEMENTS FOR THIS JOB:" out || fail "the end-of-job listing is missing"
! grep -q "Press ENTER\|PRAXON\|####" out || fail "a pause or the banner was written"
! grep -q $'\x1b' out || fail "a control sequence was written"
! grep -q "^ >" out || fail "a prompt was written"

# --quiet leaves out the listing only.
LANG=C "$korvel" --quiet GOOD.CMD > out 2> err
status=$?
[ "$status" -eq 0 ] || fail "a quiet job ended with status $status"
grep -q "MEAN              43343.478" out || fail "the quiet job's report is missing"
! grep -q "INPUT STATEMENTS" out || fail "the quiet job listed its commands"

# An error on the third line: status 1, the message on standard error with the file, the line
# number and the line, and the commands after it still run.
printf 'USE SURVEY\nST AGE\nTTEST NOSUCH / SEX\nNOTE AFTERWARDS\nST INCOME\n' > BAD.CMD
LANG=C "$korvel" BAD.CMD > out 2> err
status=$?
[ "$status" -eq 1 ] || fail "a job with an error ended with status $status"
grep -q "^korvel: BAD.CMD:3: error 1: UNABLE TO DECIPHER" err || fail "no message on stderr"
grep -q "^  TTEST NOSUCH / SEX$" err || fail "the line in error is not on stderr"
[ "$(wc -l < err)" -eq 2 ] || fail "standard error holds more than the one message"
grep -q "^ AFTERWARDS" out || fail "the command after the error did not run"
grep -q "MEAN              43343.478" out || fail "the last command did not run"

# A line longer than 999 columns is refused whole, not run cut short: status 1, the message on
# standard error, and the next line runs.
printf 'USE SURVEY\nST%996sINCOME\nNOTE AFTERWARDS\n' '' > LONG.CMD
LANG=C "$korvel" LONG.CMD > out 2> err
status=$?
[ "$status" -eq 1 ] || fail "a job with a long line ended with status $status"
grep -q "^korvel: LONG.CMD:2: error 1: .*THE LINE IS LONGER THAN 999 COLUMNS" err ||
  fail "the long line was not refused: $(cat err)"
! grep -q "MEAN" out || fail "a long line ran cut short"
grep -q "^ AFTERWARDS" out || fail "the command after the long line did not run"

# One error of each table in one job: the graph messages (no input file, too many cases for a
# graph, a scale beyond the machine's precision) and the model messages (no model, a singular
# matrix, no variation) raise as the general ones do. Each reaches standard error with its
# line, the job goes on after each, and the status is 1. The graph that holds only part of its
# file is still drawn after its message.
{
  echo "X,Y,Z,F"
  for i in 1 2 3 4 5 6 7 8 9 10; do echo "$i,$(((i * 7) % 5)),$((2 * i)),5"; done
} > flat.csv
{ echo "X"; for i in $(seq 1 800); do echo "$((i % 37))"; done; } > wide.csv
printf 'X\n1\n2\n3\n1e308\n-1e308\n' > huge.csv
for name in flat wide huge; do
  "$csv" import $name.csv "$(echo $name | tr a-z A-Z).PRX" > /dev/null 2>&1 ||
    fail "korvel-csv could not write $name"
done
printf '%s\n' 'HISTOGRAM X' 'PLOT X * Y' 'USE FLAT' 'ESTIMATE' 'MODEL Y = CONSTANT + X + Z' \
  'ESTIMATE' 'MODEL F = CONSTANT + X' 'ESTIMATE' 'USE WIDE' 'HISTOGRAM X' 'USE HUGE' \
  'BOXPLOT X' 'NOTE AFTERWARDS' > KINDS.CMD
LANG=C "$korvel" --quiet KINDS.CMD > out 2> err
status=$?
[ "$status" -eq 1 ] || fail "a job with graph and model errors ended with status $status"
while IFS='|' read -r line text; do
  grep -q "^korvel: KINDS.CMD:$line: error: $text" err ||
    fail "line $line: no '$text' on standard error: $(cat err)"
done <<'CASES'
1|YOU HAVE NOT GIVEN AN INPUT FILE WITH USE COMMAND.
2|YOU HAVE NOT GIVEN AN INPUT FILE WITH USE COMMAND.
4|YOU HAVE NOT SPECIFIED A MODEL.
6|A MATRIX IN YOUR SYSTEM IS SINGULAR.
8|THERE IS NO VARIATION IN YOUR DEPENDENT VARIABLE(S).
10|OUT OF MEMORY.  FOLLOWING GRAPH INCLUDES ONLY
12|MACHINE PRECISION EXCEEDED.  RESCALE YOUR DATA.
CASES
[ "$(grep -c '^korvel: ' err)" -eq 7 ] || fail "standard error holds other messages: $(cat err)"
grep -q "^ AFTERWARDS" out || fail "the job did not run to its end after graph and model errors"
! grep -q "RETURNING CONTROL TO KEYBOARD" out || fail "a job was told control returns to a keyboard"
sed -n '/FOLLOWING GRAPH INCLUDES ONLY/,$p' out | grep -q "^ *X *$" ||
  fail "the histogram of the cases that fitted was not drawn after its message"

# SUBMIT in a job runs the named file and then the rest of the job; an error in the submitted
# file names that file and its line; a file submitted again while it runs (itself, or through a
# cycle) is refused with error 45 and its chain goes on, so that the job ends.
printf 'NOTE BEFORE\nSUBMIT INNER\nNOTE AFTER\nSUBMIT NOSUCH\nNOTE LAST\n' > OUTER.CMD
printf 'NOTE INSIDE\nTTEST\nNOTE INSIDEAGAIN\n' > INNER.CMD
printf 'SUBMIT B2\nNOTE A2DONE\n' > A2.CMD
printf 'SUBMIT A2\nNOTE B2DONE\n' > B2.CMD
printf 'NOTE SELF\nSUBMIT SELF\nNOTE SELFDONE\n' > SELF.CMD
while IFS='|' read -r job notes errors; do
  LANG=C timeout 20 "$korvel" --quiet "$job" > out 2> err
  status=$?
  [ "$status" -eq 1 ] || fail "$job ended with status $status"
  [ "$(grep '^ [A-Z0-9]*$' out | tr -d ' ' | tr '\n' ' ')" = "$notes " ] ||
    fail "$job ran its notes as $(grep '^ [A-Z0-9]*$' out | tr -d ' ' | tr '\n' ' ')"
  IFS=';' read -ra wanted <<< "$errors"
  for error in "${wanted[@]}"; do
    grep -q "$error" err || fail "$job: no '$error' on standard error: $(cat err)"
  done
  [ "$(grep -c '^korvel: ' err)" -eq "${#wanted[@]}" ] || fail "$job: other errors: $(cat err)"
done <<'CASES'
OUTER.CMD|BEFORE INSIDE INSIDEAGAIN AFTER LAST|INNER.CMD:2: error 6: ;OUTER.CMD:4: error 10: 
A2.CMD|B2DONE A2DONE|B2.CMD:1: error 45: THIS COMMAND FILE IS ALREADY RUNNING: A2.CMD.$
SELF.CMD|SELF SELFDONE|SELF.CMD:2: error 45: THIS COMMAND FILE IS ALREADY RUNNING: SELF.CMD.$
CASES

# The listing at the end of a long job keeps its last 5000 lines and says how many it left out.
for i in $(seq 1 5100); do echo "FO 3"; done > LONG.CMD
echo "NOTE LAST" >> LONG.CMD
LANG=C "$korvel" LONG.CMD > out 2> err
status=$?
[ "$status" -eq 0 ] || fail "a long job ended with status $status"
grep -q "^ THE FIRST 102 INPUT STATEMENTS ARE NOT LISTED: ONLY THE LAST 5000 ARE KEPT.$" out ||
  fail "the listing does not say what it left out: $(grep 'NOT LISTED' out)"
[ "$(sed -n '/INPUT STATEMENTS FOR THIS JOB/,$p' out | grep -c '^ FO 3 *$')" -eq 4999 ] ||
  fail "the listing holds $(grep -c '^ FO 3 *$' out) lines of the job"

# SAVE over an existing file: written over without a question, from a file and from a pipe.
for how in file pipe; do
  printf 'old' > OUT.PRX
  printf 'USE SURVEY\nSAVE OUT\nST AGE\n' > SAVE.CMD
  if [ "$how" = file ]; then
    LANG=C "$korvel" SAVE.CMD > out 2> err
  else
    LANG=C "$korvel" - < SAVE.CMD > out 2> err
  fi
  status=$?
  [ "$status" -eq 0 ] || fail "SAVE over a file ($how) ended with status $status: $(cat err)"
  ! grep -q "WRITE OVER IT" out || fail "SAVE over a file ($how) asked a question"
  [ "$(wc -c < OUT.PRX)" -gt 3 ] || fail "SAVE over a file ($how) left the old file"
done

# A write that fails is error 4, in the file the job was writing to: a SAVE beyond the file
# size limit leaves the old file and no temporary file, and the job goes on.
printf 'USE SURVEY\nSAVE BIG\nSORT AGE\nNOTE AFTERWARDS\n' > LIMIT.CMD
printf 'old' > BIG.PRX
(ulimit -f 1 && exec "$korvel" --quiet LIMIT.CMD 2> err) | cat > out
status=${PIPESTATUS[0]}
[ "$status" -eq 1 ] || fail "a SAVE beyond the file size limit ended with status $status"
grep -q "^korvel: LIMIT.CMD:3: error 4: INCORRECT FILE ASSIGNMENT" err ||
  fail "a SAVE beyond the file size limit gave no error 4: $(cat err)"
[ "$(cat BIG.PRX)" = old ] || fail "a SAVE beyond the file size limit replaced the old file"
grep -q "^ AFTERWARDS" out || fail "the job stopped at a SAVE beyond the file size limit"

# Standard output that cannot be written (a pipe whose reader has gone, a full disk) ends the
# run as the end of its input does, with status 1 and a word on standard error; the SAVE under
# way is removed.
printf 'SAVE PIPED\nUSE SURVEY\nSORT AGE\nNOTE AFTERWARDS\n' > PIPE.CMD
for where in pipe full; do
  rm -f PIPED.PRX
  if [ "$where" = pipe ]; then
    # A pipe whose reader has gone before the job starts: the fifo is opened for reading and
    # writing, then for writing, and the reading end is closed.
    mkfifo gone
    exec 5<>gone 6>gone 5<&-
    status=0
    "$korvel" --quiet PIPE.CMD >&6 2> err || status=$?
    exec 6>&-
    rm gone
    reason="Broken pipe"
  elif [ -w /dev/full ]; then
    "$korvel" --quiet PIPE.CMD > /dev/full 2> err
    status=$?
    reason="No space left on device"
  else
    continue
  fi
  [ "$status" -eq 1 ] || fail "standard output lost ($where): status $status"
  grep -q "^korvel: standard output: $reason" err || fail "standard output lost ($where): $(cat err)"
  [ ! -e PIPED.PRX ] || fail "standard output lost ($where): the job went on to SORT"
done
if ls | grep -q '\.tmp-'; then fail "temporary files left: $(ls)"; fi

# In a locale of plain ASCII no byte above 127 is written: boxes and lines are drawn with the
# plain drawing set, on standard output and in a report file alike, and a letter of the code page
# (0x82 is e acute) is shown as "?".
printf 'USE SURVEY\nBOXPLOT INCOME * REGION$\nOUTPUT BOXES\nTABLE SEX * REGION$\nOUTPUT *\n' > PLAIN.CMD
printf "NOTE 'Caf\x82'\n" >> PLAIN.CMD
LC_ALL=C "$korvel" --quiet PLAIN.CMD > out 2> err
grep -q "^ Caf?$" out || fail "the C locale's letter outside ASCII is not shown as ?"
grep -q -- "+--------+" out || fail "the C locale's box plot is not drawn with plain lines"
grep -q -- "+-----" BOXES.DAT || fail "the C locale's table is not framed with plain lines"
! LC_ALL=C grep -q $'[\x80-\xff]' out BOXES.DAT || fail "the C locale was sent a byte above 127"

# Commands on standard input from a pipe.
printf 'USE SURVEY\nST INCOME\n' | LANG=C "$korvel" - > out 2> err
status=$?
[ "$status" -eq 0 ] || fail "korvel - ended with status $status"
grep -q "MEAN              43343.478" out || fail "korvel - did not run its commands"

# Usage errors: status 2 and the usage on standard error.
mkdir FOLDER.CMD
for args in "A.CMD B.CMD" "--quiet" "--bogus A.CMD" "MISSING.CMD" "." "FOLDER.CMD" "/dev/null"; do
  # shellcheck disable=SC2086
  "$korvel" $args > out 2> err < /dev/null
  status=$?
  [ "$status" -eq 2 ] || fail "'korvel $args' ended with status $status"
  grep -q "korvel: " err || fail "'korvel $args' gave no message"
done

[ "$failures" -eq 0 ] || exit 1
echo "job_test: passed"
