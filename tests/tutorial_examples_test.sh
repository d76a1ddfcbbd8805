#!/usr/bin/env bash
# Every example sentence of the tutorial, run in the order the pages give them on the sample
# data files, as a newcomer would type them: none may raise a message. An example is a line
# indented eight blanks that begins with a capital letter; the sentence ends where two blanks
# begin its explanation. The lines listed under "NAME.CMD:" are that command file's lines (the
# SUBMIT after them runs them). EDIT and INTRO take the screen: Esc, typed as Q at a keyboard
# that is no terminal, leaves the tutorial and moves from the editor's window to its command line.
set -euo pipefail
korvel=$1
share=$2
data=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "tutorial_examples_test: $*" >&2; exit 1; }
. "$(dirname "$0")/error_lines.sh"

cp "$share"/KORVEL.DEF "$share"/KORVEL.MEN "$share"/KORVEL.HLP "$share"/KORVEL.TXT \
  "$share"/DEMO.CMD "$data"/*.PRX "$work"/
cd "$work"
awk -v cmd_file="" '
  /[A-Z0-9]+\.CMD:$/ { cmd_file = $NF; sub(/:$/, "", cmd_file); next }
  /^        [A-Z]/ {
    sentence = substr($0, 9)
    sub(/  .*/, "", sentence)
    if (cmd_file != "") { print sentence > cmd_file; next }
    print sentence > "examples"
    if (sentence ~ /^(EDIT|FIND|INTRO)/) print "Q" > "examples"
    next
  }
  /^ *[a-z]/ { if (cmd_file != "") close(cmd_file); cmd_file = "" }
' KORVEL.TXT
[ -s examples ] || fail "no example sentences found in the tutorial"
[ -s WEEKLY.CMD ] || fail "the command file of the tutorial was not found"
grep -q "^ST INCOME / BY SEX$" examples || fail "the examples lack a BY statistics sentence"
{ printf '\nMENU OFF\n'; cat examples; printf 'QUIT\n'; } | LANG=C "$korvel" > transcript 2>&1 ||
  { tail -30 transcript >&2; fail "the session failed"; }
if error_lines transcript; then
  echo "tutorial_examples_test: an example raised a message; the sentences were:" >&2
  cat examples >&2
  grep -n -B3 -A3 -E '^ (ERROR:|\*\*\*ERROR\*\*\*)' transcript >&2
  exit 1
fi
grep -q "KORVEL PROCESSING FINISHED" transcript || fail "the session did not reach its end"
echo "tutorial_examples_test: passed ($(wc -l < examples) sentences)"
