#!/bin/sh
# The rank-test passage of the demonstration command file runs on the sample data without an
# error: the lines of DEMO.CMD from "USE GROWTH" to "KS BEFORE AFTER", submitted as a command
# file.  Usage: demo_passage_test.sh KORVEL SHARE-FOLDER SAMPLE-DATA-FOLDER
set -eu
korvel=$1 share=$2 data=$3
. "$(dirname "$0")/../../../tests/error_lines.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$share/KORVEL.DEF" "$share/KORVEL.MEN" "$share/KORVEL.HLP" "$data/GROWTH.PRX" "$work/"
sed -n '/^USE GROWTH/,/^KS BEFORE AFTER/p' "$share/DEMO.CMD" > "$work/PASSAGE.CMD"
grep -q '^WILCOXON' "$work/PASSAGE.CMD"
cd "$work"
printf '\nME OFF\nSU PASSAGE\nQU\n' | "$korvel" > screen.txt
grep -q 'WILCOXON SIGNED RANKS TEST RESULTS' screen.txt
grep -q 'KOLMOGOROV-SMIRNOV TWO SAMPLE TEST RESULTS' screen.txt
if error_lines screen.txt; then exit 1; fi
