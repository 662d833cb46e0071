#!/usr/bin/env bash
# cbrun --same-name settles LOADDATA of a name the program holds: replace,
# join or keep, each with its note; without it the program's variable is
# joined (row by row for matrices without dates).
set -euo pipefail
cbrun="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "same_name_test: $*" >&2; exit 1; }
printf 'a = |1, 2, 3, 4|;\nSAVEDATA a, "a.cbd", CBC_FILE_NEW;\n' >"$scratch/save.txt"
printf 'a = |7, 8, 9|;\nLOADDATA "a.cbd";\nPRINT Sum(a);\n' >"$scratch/load.txt"
(cd "$scratch" && "$cbrun" --default-options save.txt >/dev/null 2>&1) || fail "the save failed"
expect() {  # expect SUM NOTE ARGS...
  local wanted="$1" note="$2"; shift 2
  local got
  got="$(cd "$scratch" && "$cbrun" --default-options "$@" load.txt 2>"$scratch/err" | tr -d '[:space:]')"
  [[ "$got" == "$wanted" ]] || fail "cbrun $* printed '$got', wanted '$wanted'"
  grep -q "a: $note" "$scratch/err" || fail "cbrun $* gave no note '$note': $(cat "$scratch/err")"
}
expect 10.0000 "被联结了."                         # the program's rule: joined row by row
expect 10.0000 "被替换了." --same-name=replace
expect 10.0000 "被联结了." --same-name=join
expect 24.0000 "被忽略了." --same-name=keep
echo "same_name_test: passed"
