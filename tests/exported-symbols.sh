#!/usr/bin/env bash
# The module exports its entry points and nothing else: exported-symbols.sh MODULE
set -euo pipefail
expected="Init_Zuvosku
InitPlugin
ShowPickerAboutDialog
ShowPickerDialog"
actual="$(nm -D --defined-only "$1" | awk '{ print $NF }' | LC_ALL=C sort)"
if [ "$actual" != "$(LC_ALL=C sort <<<"$expected")" ]; then
    echo "exported symbols differ from the entry points:" >&2
    diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual") >&2 || true
    exit 1
fi
