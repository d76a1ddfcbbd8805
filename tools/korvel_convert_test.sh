#!/bin/sh
# The built korvel-convert: round trips through every writable format, the PSPP fixture read
# with its warnings, the locale's text, and the exit statuses of refusals and of usage errors.
# Usage: korvel_convert_test.sh KORVEL-CONVERT FIXTURE-FOLDER
set -u
convert=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "FAIL: $*" >&2; exit 1; }

"$convert" "$fixtures/labelled.sav" L.PRX 2>warnings || fail "reading labelled.sav"
grep -q "variable longvariablename renamed LONGVARI" warnings || fail "no rename warning"
grep -q "SCORE: 2 user-missing value(s) made MISSING" warnings || fail "no user-missing warning"
"$convert" L.PRX l.csv || fail "writing CSV"
for extension in sav dta xpt; do
  "$convert" L.PRX "l.$extension" || fail "writing .$extension"
  "$convert" "l.$extension" B.PRX 2>/dev/null || fail "reading .$extension"
  "$convert" B.PRX b.csv || fail "writing CSV after .$extension"
  cmp -s l.csv b.csv || fail ".$extension round trip differs"
done

# A CSV table's text is the locale's: UTF-8 in a UTF-8 locale, held as code page 437 in the data
# file ("u" with two dots is the byte 0x81); in another locale its bytes pass unchanged.
printf 'CITY$\nZ\303\274rich\n' >city.csv
LC_ALL=C.UTF-8 "$convert" city.csv CITY.PRX || fail "importing city.csv"
grep -q "$(printf 'Z\201rich')" CITY.PRX || fail "a UTF-8 table not stored in code page 437"
LC_ALL=C.UTF-8 "$convert" CITY.PRX back.csv && cmp -s city.csv back.csv ||
  fail "a UTF-8 table does not come back byte for byte"
LC_ALL=C "$convert" city.csv CITY.PRX && LC_ALL=C "$convert" CITY.PRX back.csv &&
  cmp -s city.csv back.csv || fail "another locale's table does not pass unchanged"
grep -q "$(printf 'Z\303\274rich')" CITY.PRX || fail "another locale's bytes were converted"

# Portable files are refused by name as a usage error, with the reason.
for arguments in "L.PRX l.por" "l.POR X.PRX"; do
  # shellcheck disable=SC2086
  "$convert" $arguments 2>message
  [ $? -eq 2 ] || fail "korvel-convert $arguments: status not 2"
  grep -q "portable files (.por) are not converted" message || fail "$arguments: no reason given"
done
[ -e l.por ] && fail "a portable file was written"

# A refusal: status 1, a message, and the target left alone.
echo old >KEEP.PRX
"$convert" --vars nope "$fixtures/labelled.sav" KEEP.PRX 2>message
[ $? -eq 1 ] || fail "unknown --vars name: status not 1"
grep -q "holds no variable nope" message || fail "unknown --vars name: no message"
[ "$(cat KEEP.PRX)" = old ] || fail "target changed by a refusal"
"$convert" L.PRX out.sas7bdat 2>/dev/null
[ $? -eq 1 ] || fail "writing .sas7bdat: status not 1"
[ -e out.sas7bdat ] && fail "writing .sas7bdat left a file"

# A data file cut short at a case: converted with its cases and a warning (status 0); damaged:
# refused (status 1) and the target left alone.
size=$(wc -c <L.PRX)
head -c $((size - 1)) L.PRX >CUT.PRX
"$convert" CUT.PRX cut.csv 2>message || fail "a file without its end mark: status not 0"
grep -q "warning: CUT.PRX has no end mark" message || fail "no end-mark warning"
cmp -s l.csv cut.csv || fail "a file without its end mark: cases differ"
head -c $((size - 2)) L.PRX >BAD.PRX
echo old >keep.csv
"$convert" BAD.PRX keep.csv 2>message
[ $? -eq 1 ] || fail "a damaged file: status not 1"
grep -q "BAD.PRX is damaged at byte" message || fail "a damaged file: no message"
[ "$(cat keep.csv)" = old ] || fail "target changed by a damaged file"

# A write beyond the file size limit fails as any write does: status 1, a message, the target
# left alone and no temporary file. The program itself is not ended by the limit.
awk 'BEGIN { print "A,B"; for (i = 0; i < 2000; i++) print i "," i / 7 }' >big.csv
"$convert" big.csv BIG.PRX || fail "converting big.csv"
for target in KEEP.PRX keep.csv; do
  echo old >"$target"
  source=big.csv
  [ "$target" = keep.csv ] && source=BIG.PRX
  (ulimit -f 1 && exec "$convert" "$source" "$target") 2>message
  status=$?
  [ $status -eq 1 ] || fail "$target beyond the file size limit: status $status"
  grep -q "cannot write" message || fail "$target beyond the file size limit: no message"
  [ "$(cat "$target")" = old ] || fail "$target beyond the file size limit: target changed"
  ls | grep -q '\.tmp-' && fail "$target beyond the file size limit: a temporary file was left"
done

# Usage errors: status 2.
for arguments in "l.sav" "l.sav l.dta" "--bogus l.sav X.PRX" "--vars l.sav X.PRX" \
                 "--single l.sav X.PRX"; do
  # shellcheck disable=SC2086
  "$convert" $arguments 2>/dev/null
  [ $? -eq 2 ] || fail "korvel-convert $arguments: status not 2"
done
"$convert" --help | grep -q "sas7bdat" || fail "--help"
exit 0
