#!/usr/bin/env bash
# Runs tools/check-includes.sh on a scratch tree of a few files: an upward include of the main
# widget or of the running picker's state is accepted only from the files the script names.
#   include-layers-check.sh SCRIPT
set -u
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# Case: INCLUDING_FILE HEADER EXPECTED_EXIT
check() {
    local file="$1" header="$2" expected="$3" tree output status
    tree="$work/tree$((++cases))"
    mkdir -p "$tree/tools" "$tree/qtwidgets" "$tree/inc"
    for folder in colour database config widgets palette pages picker extension; do
        mkdir -p "$tree/$folder"
    done
    cp "$script" "$tree/tools/check-includes.sh"
    touch "$tree/inc/Core.h" "$tree/picker/MainWidget.h" "$tree/extension/Global.h"
    mkdir -p "$(dirname "$tree/$file")"
    printf '#include "%s"\n' "$header" > "$tree/$file"
    output="$("$tree/tools/check-includes.sh" "$tree/qtwidgets" inc/Core.h 2>&1)"
    status=$?
    if ((status != expected)); then
        echo "FAIL: $file including $header: exit $status, expected $expected"
        printf '%s\n' "$output"
        failures=$((failures + 1))
    elif ((expected == 1)) && [[ $output != *"$file: includes $header from above"* ]]; then
        echo "FAIL: $file including $header: the refusal does not name the include"
        printf '%s\n' "$output"
        failures=$((failures + 1))
    fi
}
cases=0

check widgets/ImageButton.cpp picker/MainWidget.h 1
check widgets/ImageButton.cpp extension/Global.h 1
check pages/ColorSchemerWidget.cpp picker/MainWidget.h 1
check pages/PageScrollArea.h picker/MainWidget.h 1
check palette/MyPaletteFullWidget.cpp extension/Global.h 1
check config/Settings.cpp picker/MainWidget.h 1
check database/DBManager.cpp config/CollectionSettings.h 1
check pages/PageScrollArea.cpp picker/MainWidget.h 0
check palette/MyPaletteWidget.cpp extension/Global.h 0
check picker/AboutBox.cpp extension/Global.h 0
check database/DBManagerTooltip.cpp config/CollectionSettings.h 0
check picker/CardRollerWidget.cpp picker/MainWidget.h 0

echo "$cases cases, $failures failed"
((failures == 0))
