#!/usr/bin/env bash
# The Debian package: built with cpack from the build folder, unpacked into a scratch root,
# and used from there in a folder of its own, as on a fresh machine: a short session on the
# installed sample data, the help and the tutorial found among the installed companion files,
# the manual pages in place and compressed, the copyright file, and korvel-csv a link to
# korvel-convert rather than a second copy.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }
. "$(dirname "$0")/error_lines.sh"

cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" > "$work/cpack.log" ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/package/*.deb)
info=$(dpkg-deb --info "$deb")
grep -q "Package: korvel" <<< "$info" || fail "not a korvel package"
dpkg-deb -x "$deb" "$work/root"
root=$work/root/usr
for f in bin/korvel bin/korvel-convert share/doc/korvel/copyright share/korvel/KORVEL.DEF share/korvel/KORVEL.MEN \
         share/korvel/KORVEL.HLP share/korvel/KORVEL.TXT share/korvel/DEMO.CMD \
         share/korvel/SURVEY.PRX share/korvel/GROWTH.PRX share/korvel/CLASS.PRX; do
  [ -f "$root/$f" ] || fail "the package lacks $f"
done
[ "$(readlink "$root/bin/korvel-csv")" = korvel-convert ] ||
  fail "bin/korvel-csv is not a link to korvel-convert"
for page in korvel korvel-csv korvel-convert; do
  gzip -t "$root/share/man/man1/$page.1.gz" 2>/dev/null ||
    fail "the package lacks the compressed manual page $page.1.gz"
done
[ -z "$(find "$root/share/man" -name '*.1')" ] || fail "the package holds uncompressed manual pages"
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
  "$root/share/doc/korvel/copyright" || fail "the copyright file is not in the Debian format"

mkdir "$work/session"
cd "$work/session"
cp "$root/share/korvel/SURVEY.PRX" .
printf '\nME OFF\nUSE SURVEY\nST AGE / MEAN\nHELP QU\nINTRO\nQ\nQU\n' |
  "$root/bin/korvel" > session.out 2>&1 || fail "the session failed"
grep -q "TOTAL OBSERVATIONS" session.out || { cat session.out >&2; fail "no statistics report"; }
grep -q "QU  -" session.out || { cat session.out >&2; fail "no help topic"; }
grep -q "W E L C O M E" session.out || { cat session.out >&2; fail "no tutorial"; }
if error_lines session.out >/dev/null; then cat session.out >&2; fail "the session raised an error"; fi
# The demonstration runs in an empty folder from the installed DEMO.CMD and sample data.
mkdir "$work/empty"
(cd "$work/empty" && printf '\nME OFF\nDEMO\nQU\n' | "$root/bin/korvel" > demo.out 2>&1) ||
  fail "the demonstration failed"
grep -q "FRIEDMAN TEST STATISTIC" "$work/empty/demo.out" ||
  { cat "$work/empty/demo.out" >&2; fail "the demonstration did not run to its end"; }
if error_lines "$work/empty/demo.out" >/dev/null; then
  cat "$work/empty/demo.out" >&2; fail "the demonstration raised an error"
fi
# A newcomer in a folder of their own is told where the installed samples are and how to copy
# them: by the message of a USE that finds no file, by HELP USE and by the tutorial's first page.
mkdir "$work/fresh"
(cd "$work/fresh" && printf '\nME OFF\nUSE SURVEY\nHELP USE\nINTRO\nQ\nQU\n' |
  "$root/bin/korvel" > fresh.out 2>&1) || fail "the session in a fresh folder failed"
grep -qxF " SURVEY.PRX DOES NOT EXIST IN $work/fresh." "$work/fresh/fresh.out" ||
  { cat "$work/fresh/fresh.out" >&2; fail "USE does not say where it looked"; }
[ "$(grep -cF "cp $root/share/korvel/*.PRX ." "$work/fresh/fresh.out")" = 2 ] ||
  { cat "$work/fresh/fresh.out" >&2; fail "HELP USE and the tutorial do not name the samples"; }
"$root/bin/korvel-csv" export SURVEY.PRX survey.csv || fail "korvel-csv export failed"
head -1 survey.csv | grep -q "^ID,REGION\$,SEX,AGE" || fail "korvel-csv wrote no heading"
echo "package_test: passed"
