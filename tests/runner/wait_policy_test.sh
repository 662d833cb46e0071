#!/usr/bin/env bash
# cbrun starts once more with OMP_WAIT_POLICY=passive when the environment
# names no policy, so that idle matrix threads sleep; a policy the user set
# is kept and starts nothing again, and so does a run under valgrind. The dynamic loader's trace counts the
# starts: it says "transferring control" once per program start.
set -euo pipefail
cbrun="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
printf 'PRINT 1;\n' >"$scratch/one.txt"
fail() { echo "wait_policy_test: $*" >&2; exit 1; }
starts() {  # starts ENV...: how often cbrun started, and it printed 1
  local out
  out="$(env "$@" LD_DEBUG=files LD_DEBUG_OUTPUT="$scratch/ld" "$cbrun" --default-options "$scratch/one.txt" 2>/dev/null |
         tr -d '[:space:]')" || fail "cbrun failed with status $?"
  [[ "$out" == 1* ]] || fail "cbrun printed '$out'"
  cat "$scratch"/ld.* | grep -c 'transferring control' || true
  rm -f "$scratch"/ld.*
}
got="$(starts -u OMP_WAIT_POLICY)"
[[ "$got" == 2 ]] || fail "without a policy cbrun started $got times, wanted 2"
got="$(starts OMP_WAIT_POLICY=active)"
[[ "$got" == 1 ]] || fail "with the user's policy cbrun started $got times, wanted 1"
# Under a memory checker the program is not started again (it would leave
# the tool), and runs.
if command -v valgrind >/dev/null; then
  out="$(env -u OMP_WAIT_POLICY valgrind -q "$cbrun" --default-options "$scratch/one.txt" 2>/dev/null | tr -d '[:space:]')" ||
    fail "cbrun under valgrind failed with status $?"
  [[ "$out" == 1* ]] || fail "cbrun under valgrind printed '$out'"
fi
echo "wait_policy_test: passed"
