#!/usr/bin/env bash
# Jobs: a command file run as `korvel FILE` or `korvel -`, with reports on standard output,
# errors also on standard error, and the exit status saying how it went.
set -uo pipefail
korvel=$1
share=$2
data=$3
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

# Commands on standard input from a pipe.
printf 'USE SURVEY\nST INCOME\n' | LANG=C "$korvel" - > out 2> err
status=$?
[ "$status" -eq 0 ] || fail "korvel - ended with status $status"
grep -q "MEAN              43343.478" out || fail "korvel - did not run its commands"

# Usage errors: status 2 and the usage on standard error.
for args in "A.CMD B.CMD" "--quiet" "--bogus A.CMD" "MISSING.CMD"; do
  # shellcheck disable=SC2086
  "$korvel" $args > out 2> err < /dev/null
  status=$?
  [ "$status" -eq 2 ] || fail "'korvel $args' ended with status $status"
  grep -q "korvel: " err || fail "'korvel $args' gave no message"
done

[ "$failures" -eq 0 ] || exit 1
echo "job_test: passed"
