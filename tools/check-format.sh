#!/usr/bin/env bash
# Fails, naming the files, when a tracked C or C++ source differs from the root .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t unformatted < <(git ls-files -z '*.c' '*.cpp' '*.h' \
    | xargs -0 -n 16 -P "$(nproc)" sh -c \
        'for f; do clang-format --style=file --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done' _ \
    | sort)
if ((${#unformatted[@]})); then
    printf 'Not formatted (clang-format -i --style=file):\n' >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
