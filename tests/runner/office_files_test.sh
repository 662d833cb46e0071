#!/usr/bin/env bash
# Files made by the office suite users have, read headless: a program that
# the word processor saved as rich text runs as its plain text, also with
# the six-per-em, no-break and ideographic spaces word processors put in;
# the newer spreadsheet formats are refused with the reason. The inputs are
# made here from text and csv files (one converter call per format, as the
# suite starts slowly). Skipped (77) where soffice is missing.
set -euo pipefail
cbrun="$1"
if ! command -v soffice >/dev/null 2>&1; then echo "office_files_test: no soffice; skipped"; exit 77; fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "office_files_test: $*" >&2; exit 1; }
convert() {  # format, files...
  local format="$1"; shift
  (cd "$scratch" && soffice "-env:UserInstallation=file://$scratch/profile" --headless \
     --convert-to "$format" --outdir "$scratch/made" "$@" >"$scratch/convert.log" 2>&1) \
    || fail "soffice could not make .$format: $(cat "$scratch/convert.log")"
}
run() {  # program file; its output in $scratch/out
  (cd "$scratch/made" && "$cbrun" --default-options "$1" >"$scratch/out" 2>&1) || true
}

# A program as a word processor holds it: spaces of Unicode before and
# inside statements.
printf 'x = 3;\n\xe3\x80\x80y = x * 2;\n\xc2\xa0PRINT y;\nz\xe2\x80\x86 = y + 1;\nPRINT z;\n' >"$scratch/prog.txt"
printf 'year,gdp\n2001,1\n2002,2\n2003,3\n' >"$scratch/annual.csv"
convert rtf prog.txt
convert ods annual.csv
convert xlsx annual.csv

run prog.rtf
grep -q '^6\.00000' "$scratch/out" && grep -q '7\.00000' "$scratch/out" \
  || fail "the rich-text program did not print 6 and 7: $(cat "$scratch/out")"
grep -q 'Number of compiling error = 0' "$scratch/out" || fail "the rich-text program did not compile: $(cat "$scratch/out")"

for book in annual.ods annual.xlsx; do
  printf 'LOADDATA "%s";\n' "$book" >"$scratch/made/load.txt"
  run load.txt
  grep -q 'only Excel 97-2003 books (.xls) are read' "$scratch/out" \
    || fail "$book was not refused with the reason: $(cat "$scratch/out")"
done
echo "office_files_test: passed"
