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
    (sleep 0.3 && exec "$korvel" --quiet PIPE.CMD 2> err) | true
    status=${PIPESTATUS[0]}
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
