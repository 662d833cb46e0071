#!/usr/bin/env bash
# cbrun takes its options from the workbench's settings file, another one
# named by --options, or none with --default-options.
set -euo pipefail
cbrun="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
printf 'PRINT 3.14159265;\n' >"$scratch/pi.txt"
printf '[FloatNum]\nFloatNum=3\n' >"$scratch/three.ini"
mkdir -p "$scratch/config/Corbelline"
printf '[FloatNum]\nFloatNum=4\n' >"$scratch/config/Corbelline/CorbellineXLSSettings30.ini"
fail() { echo "options_test: $*" >&2; exit 1; }
expect() {  # expect WANTED ARGS...: the printed number
  local wanted="$1"; shift
  local got
  got="$(XDG_CONFIG_HOME="$scratch/config" "$cbrun" "$@" "$scratch/pi.txt" 2>"$scratch/err" | tr -d '[:space:]')" ||
    fail "cbrun $* failed with status $?: $(cat "$scratch/err")"
  [[ "$got" == "$wanted" ]] || fail "cbrun $* printed '$got', wanted '$wanted'"
}
expect 3.142                            # the user's settings file (4 digits)
expect 3.14 --options="$scratch/three.ini"
expect 3.14159 --default-options        # the built-in 6 digits
# Strict calculation comes from the settings as well: on by default, a zero
# divisor element ends the run; off, the element stays 0.
printf 'PRINT 1 / |2, 0|;\n' >"$scratch/zero.txt"
printf '[Options]\nm_bCalcErrorStrict=0\n' >"$scratch/lenient.ini"
status=0
"$cbrun" --default-options "$scratch/zero.txt" >/dev/null 2>"$scratch/err" || status=$?
[[ $status -eq 1 ]] || fail "a zero divisor in strict calculation gave status $status, wanted 1"
grep -q "zero division error when dividing a matrix" "$scratch/err" || fail "no zero division error: $(cat "$scratch/err")"
got="$("$cbrun" --options="$scratch/lenient.ini" "$scratch/zero.txt" 2>"$scratch/err" | tr -d '[:space:]')" ||
  fail "a zero divisor without strict calculation failed: $(cat "$scratch/err")"
[[ "$got" == *"0.500000"*"0.00000"* ]] || fail "without strict calculation cbrun printed '$got'"
status=0
"$cbrun" --options="$scratch/none.ini" "$scratch/pi.txt" >/dev/null 2>&1 || status=$?
[[ $status -eq 2 ]] || fail "a missing --options file gave status $status, wanted 2"
echo "options_test: passed"
