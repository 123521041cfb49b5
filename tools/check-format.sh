#!/usr/bin/env bash
# Fails, naming the files, when a tracked C or C++ source differs from the root .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
unformatted="$(clang-format --style=file --dry-run "${files[@]}" 2>&1 | { grep -o '^[^:]*:[0-9]*:[0-9]*: warning:' || true; } | cut -d: -f1 | sort -u)"
if [ -n "$unformatted" ]; then
    printf 'Not formatted (clang-format -i --style=file):\n%s\n' "$unformatted" >&2
    exit 1
fi
