#!/usr/bin/env bash
# The program with its keyboard and screen piped: no pause waits or swallows a command, each
# command is shown after its prompt, and no terminal control sequence reaches the transcript.
set -euo pipefail
korvel=$1
share=$2
data=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$share"/KORVEL.DEF "$share"/KORVEL.MEN "$share"/KORVEL.HLP "$data"/SURVEY.PRX "$work"/
cd "$work"
printf '\nUSE SURVEY\nST\nTTEST INCOME / SEX\nNOTE LAST\nQU\n' | LANG=C "$korvel" > transcript
fail() { echo "pipe_test: $1" >&2; cat -A transcript >&2; exit 1; }
grep -q "INDEPENDENT SAMPLES T-TEST ON   INCOME" transcript || fail "the t-test did not run"
grep -q "^ LAST" transcript || fail "the note after the t-test did not run"
grep -q "^ >TTEST INCOME / SEX$" transcript || fail "the transcript does not show the command"
! grep -q "Press ENTER" transcript || fail "a pause asked for Enter"
! grep -q $'\x1b' transcript || fail "a control sequence was written"
echo "pipe_test: passed"
