#!/usr/bin/env bash
# Fails when a C++ source differs from what .clang-format makes of it.
# Usage: check-format.sh [--fix]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find engine binding kit live phonebook media video upload options shell tests bench -name '*.cpp' -o -name '*.h' 2>/dev/null)
fi
[ ${#files[@]} -eq 0 ] && { echo "check-format: no sources found" >&2; exit 1; }
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
clang-format --dry-run -Werror "${files[@]}"
echo "check-format: ${#files[@]} files formatted"
