#!/usr/bin/env bash
# Files made by the office suite users have, read headless: a program that
# the word processor saved as rich text runs as its plain text, also with
# the six-per-em, no-break and ideographic spaces word processors put in;
# the newer spreadsheet formats are refused with the reason; books the
# spreadsheet saved load with their quarters and dates as periods, and
# what the block rules read otherwise than meant (an empty row or cell, a
# heading over the period column) is said, naming the cells. The inputs are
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
printf ',GDP,CONS\n2001,1,5\n2002,,6\n2003,3,7\n\n2005,4,8\n' >"$scratch/gap.csv"
printf 'year,GDP\n2001,1\n2002,2\n2003,3\n' >"$scratch/heading.csv"
printf ',GDP\n2001Q4,1\n2002Q1,2\n2002Q2,3\n' >"$scratch/quarters.csv"
printf ',GDP\n2001-10-01,1\n2002-01-01,2\n2002-04-01,3\n' >"$scratch/dates.csv"
convert rtf prog.txt
convert ods annual.csv
convert xlsx annual.csv
convert xls gap.csv heading.csv quarters.csv dates.csv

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
load() {  # book, names; prints each name's values
  { printf 'LOADDATA "%s";\nMATRIX %s;\n' "$1" "$2"; for name in ${2//,/ }; do printf 'PRINT %s;\n' "$name"; done; } \
    >"$scratch/made/load.txt"
  run load.txt
}
expect() {  # text the output must hold
  grep -qF -- "$1" "$scratch/out" || fail "expected \"$1\" in: $(cat "$scratch/out")"
}
load gap.xls GDP,CONS
expect 'empty cell B3 inside series GDP read as 0.'
expect '3 filled cells (A6, B6, C6) lie outside the blocks that were read and were not loaded'
load heading.xls GDP
expect 'the text "year" in A1 made the block one of matrices without periods'
for book in quarters dates; do
  load "$book.xls" GDP
  expect '[2001.4]'
  expect '[2002.2]'
done
echo "office_files_test: passed"
