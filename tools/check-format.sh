#!/usr/bin/env bash
# Fails, naming the files, when a tracked C or C++ source differs from the root .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
unformatted=()
for file in "${files[@]}"; do
    if ! clang-format --style=file --dry-run -Werror "$file" >/dev/null 2>&1; then
        unformatted+=("$file")
    fi
done
if ((${#unformatted[@]})); then
    printf 'Not formatted (clang-format -i --style=file):\n' >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
