#!/usr/bin/env bash
# Books the system writes, read by an independent reader (xlrd): updating a
# spreadsheet program's book (tests/datafile/data/workbooks/calc_book.xls)
# keeps every cell of its sheets with its value and kind (formula results as
# numbers, dates, booleans, errors), and a block saved over a longer one
# leaves nothing of it. Skipped (77) where no python3 has xlrd.
set -euo pipefail
cbrun="$1"
fixture="$(cd "$(dirname "$0")/../datafile/data/workbooks" && pwd)/calc_book.xls"
python=""
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c "import xlrd" >/dev/null 2>&1; then python="$candidate"; break; fi
done
if [[ -z "$python" ]]; then echo "workbook_outside_reader_test: no python3 with xlrd; skipped"; exit 77; fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "workbook_outside_reader_test: $*" >&2; exit 1; }
cp "$fixture" "$scratch/book.xls"
printf 'V = |5, 6|;\nSAVEDATA V, "book.xls", 6;\nLOADDATA B\n[1990]\n1\n2\n3\n4\n5\n6\n[1995]\nEND LOADDATA;\nSAVEDATA B, "short.xls";\n' \
  >"$scratch/save.txt"
printf 'LOADDATA B\n[1990]\n9\n9\n9\n[1992]\nEND LOADDATA;\nSAVEDATA B, "short.xls";\n' >"$scratch/again.txt"
(cd "$scratch" && "$cbrun" --default-options save.txt >"$scratch/out" 2>&1) || fail "the save failed: $(cat "$scratch/out")"
(cd "$scratch" && "$cbrun" --default-options again.txt >"$scratch/out" 2>&1) || fail "the second save failed: $(cat "$scratch/out")"
"$python" - "$fixture" "$scratch/book.xls" "$scratch/short.xls" <<'PY' || fail "the reader disagrees"
import sys
import xlrd

original, updated, short = (xlrd.open_workbook(p) for p in sys.argv[1:4])
problems = []
if updated.nsheets != original.nsheets + 1:
    problems.append(f"{updated.nsheets} sheets, wanted {original.nsheets + 1}")
for s in range(original.nsheets):
    was, now = original.sheet_by_index(s), updated.sheet_by_index(s)
    if now.name != was.name:
        problems.append(f"sheet {s + 1} is named {now.name!r}, was {was.name!r}")
    if (now.nrows, now.ncols) != (was.nrows, was.ncols):
        problems.append(f"{was.name}: {now.nrows} x {now.ncols} cells, was {was.nrows} x {was.ncols}")
        continue
    for r in range(was.nrows):
        for c in range(was.ncols):
            a, b = was.cell(r, c), now.cell(r, c)
            if (a.ctype, a.value) != (b.ctype, b.value):
                problems.append(f"{was.name} {xlrd.cellname(r, c)}: {b!r}, was {a!r}")
dated = updated.sheet_by_name("Dated")
kinds = [dated.cell(1, 1).ctype, dated.cell(2, 1).ctype, dated.cell(5, 3).ctype]
if kinds != [xlrd.XL_CELL_DATE, xlrd.XL_CELL_BOOLEAN, xlrd.XL_CELL_ERROR]:
    problems.append(f"Dated B2, B3, D6 are of kinds {kinds}")
if updated.sheet_by_name("Series").cell(4, 2).value != 167:
    problems.append("Series C5 lost its formula's value")
new = updated.sheet_by_index(original.nsheets)
cells = [v for r in range(new.nrows) for v in new.row_values(r) if v != ""]
if [str(cells[0]).upper()] + cells[1:] != ["V", 5, 6]:
    problems.append(f"the new sheet holds {[new.row_values(r) for r in range(new.nrows)]}")
rows = short.sheet_by_index(0)
values = [v for v in rows.row_values(1) if isinstance(v, float)]
if rows.nrows != 2 or rows.row_values(0)[-1] != "1992" or values != [9, 9, 9]:
    problems.append(f"the shorter series reads {[rows.row_values(r) for r in range(rows.nrows)]}")
for p in problems[:20]:
    print(p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
echo "workbook_outside_reader_test: passed"
