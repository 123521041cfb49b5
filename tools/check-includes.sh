#!/usr/bin/env bash
# Fails, naming each include, when a source includes from a folder above its own (other than the
# back-references the design makes on purpose), or when a source of the core library includes a
# widgets header: a header of widgets/, of a source built into the widgets library, or of Qt Widgets.
#   tools/check-includes.sh QT_WIDGETS_INCLUDE_DIR CORE_LIBRARY_SOURCE...
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# < 2)); then
    echo "usage: $0 QT_WIDGETS_INCLUDE_DIR CORE_LIBRARY_SOURCE..." >&2
    exit 2
fi
qt_widgets_dir=$1
shift

# Folders from the bottom up; a folder includes only from itself and the folders below it.
layers=(inc colour database config widgets palette pages picker extension)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
# The upward includes the design makes, each as "including file:header": the running picker's
# state (extension/Global.h) and main widget (picker/MainWidget.h), and the collection settings the
# tooltip builder reads.
allowed_upward=(
    "pages/PageScrollArea.cpp:extension/Global.h" "pages/PageScrollArea.cpp:picker/MainWidget.h"
    "pages/TexturesViewport.cpp:extension/Global.h" "pages/TexturesViewport.cpp:picker/MainWidget.h"
    "palette/MyPaletteWidget.cpp:extension/Global.h" "palette/MyPaletteWidget.cpp:picker/MainWidget.h"
    "palette/MyPaletteWidgetLayout.cpp:extension/Global.h"
    "palette/MyPaletteWidgetLayout.cpp:picker/MainWidget.h"
    "picker/AboutBox.cpp:extension/Global.h"
    "picker/CardRollerWidgetInteraction.cpp:extension/Global.h"
    "picker/MainWidgetLinks.cpp:extension/Global.h"
    "picker/SKUPluginMainWindow.cpp:extension/Global.h"
    "database/DBManagerTooltip.cpp:config/CollectionSettings.h")
# The folders whose sources are built into the widgets library, unless listed as core sources.
widget_folders=(widgets palette pages picker extension)

declare -A core
for source in "$@"; do
    source=${source#"$PWD/"}
    [[ $source == /* ]] && source=$(realpath -m --relative-to=. "$source")
    core[$source]=1
    [[ $source == *.cpp && -f ${source%.cpp}.h ]] && core[${source%.cpp}.h]=1
done

failures=()

# Sets resolved to the include as the compiler finds it: beside the including file, else from the root.
resolve() {
    local file=$1 header=$2
    resolved="${file%/*}/$header"
    [[ -f $resolved ]] || resolved=$header
    if [[ $resolved == *./* ]]; then
        resolved=$(realpath -m --relative-to=. "$resolved")
    fi
}

is_allowed_upward() {
    local file=$1 header=$2 entry
    for entry in "${allowed_upward[@]}"; do
        [[ $entry == "$file:$header" ]] && return 0
    done
    return 1
}

is_widgets_header() {
    local header=$1 folder=${1%%/*}
    [[ $folder == widgets ]] && return 0
    [[ " ${widget_folders[*]} " == *" $folder "* && -f ${header%.h}.cpp && -z ${core[${header%.h}.cpp]:-} ]]
}

check_project_include() {
    local file=$1 header=$2 own=${1%%/*} target=${2%%/*}
    if [[ -n ${rank[$target]:-} ]] && ((rank[$target] > rank[$own])) && ! is_allowed_upward "$file" "$header"; then
        failures+=("$file: includes $header from above $own/")
    fi
    if [[ -n ${core[$file]:-} ]] && is_widgets_header "$header"; then
        failures+=("$file: a core-library source includes the widgets header $header")
    fi
}

check_system_include() {
    local file=$1 header=$2
    if [[ -n ${core[$file]:-} && ($header == QtWidgets/* || -f $qt_widgets_dir/$header) ]]; then
        failures+=("$file: a core-library source includes the Qt Widgets header <$header>")
    fi
}

include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'
while IFS= read -r line; do
    file=${line%%:*}
    [[ ${line#*:} =~ $include_pattern ]] || continue
    if [[ ${BASH_REMATCH[1]} == '"' ]]; then
        resolve "$file" "${BASH_REMATCH[2]}"
        check_project_include "$file" "$resolved"
    else
        check_system_include "$file" "${BASH_REMATCH[2]}"
    fi
done < <(find "${layers[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z \
    | xargs -0 grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]')

if ((${#failures[@]})); then
    printf 'Includes against the folder order (%s):\n' "${layers[*]}" >&2
    printf '  %s\n' "${failures[@]}" >&2
    exit 1
fi
