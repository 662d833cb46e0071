#!/usr/bin/env bash
# Every example program of examples/ (the ones docs/guide.md quotes) runs
# with cbrun from a copy of the examples folder, without errors, and prints
# what examples/expected/NAME.out holds. CB_UPDATE_EXAMPLES=1 writes the
# printed text into the .out files instead of comparing.
set -euo pipefail
cbrun="$(readlink -f "$1")"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../examples" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r "$source_dir/." "$scratch/"
failed=0
count=0
for program in "$source_dir"/*.txt; do
  name="$(basename "$program" .txt)"
  count=$((count + 1))
  status=0
  (cd "$scratch" && "$cbrun" --default-options "$name.txt" >"$scratch/$name.got" 2>"$scratch/$name.err") || status=$?
  if [[ $status -ne 0 ]] || ! grep -q "Number of running error =0" "$scratch/$name.err"; then
    echo "examples_test: $name.txt ended with status $status:" >&2
    cat "$scratch/$name.err" >&2
    failed=1
    continue
  fi
  expected="$source_dir/expected/$name.out"
  if [[ "${CB_UPDATE_EXAMPLES:-0}" == 1 ]]; then
    mkdir -p "$source_dir/expected"
    cp "$scratch/$name.got" "$expected"
  elif ! cmp -s "$scratch/$name.got" "$expected"; then
    echo "examples_test: $name.txt printed other text than expected/$name.out:" >&2
    diff "$expected" "$scratch/$name.got" | head -40 >&2 || true
    failed=1
  fi
done
[[ $count -gt 0 ]] || { echo "examples_test: no example programs found" >&2; exit 1; }
[[ $failed -eq 0 ]] || exit 1
echo "examples_test: $count example programs passed"
