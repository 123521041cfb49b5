#!/usr/bin/env bash
# Waits for a window whose title matches, then sends it an action:
#   send-when-shown.sh TITLE key KEYNAME | close | click X Y | drag X1 Y1 X2 Y2 | class FILE KEYNAME
#                      | steps STEP...
# "class" writes the window's WM_CLASS property to FILE, then sends the key.
# STEP, run in order: click X Y | type TEXT | key KEYNAME | close | drag X1 Y1 X2 Y2
#   | window TITLE (waits until a window so titled is shown; the steps after it go to that one)
#   | gone TITLE (waits until no window so titled is shown)
#   | stored GROUP LINE (waits until the settings store's group holds a line matching the
#     extended regular expression LINE, both without regard to case; GROUP as the store writes
#     it: MyPalette, General, %7B5c0f3b1e-...%7D)
# Every wait is a wait for a state, polled; none is a fixed time. A state that never comes
# ends the script after a minute with the reason on stderr and closes the window the steps
# went to and then the first one (TITLE's, whose call is waiting), so that the call that
# opened it returns and the test fails instead of hanging.
set -u
title="$1"
action="$2"
shift 2
GIVE_UP_POLLS=600 # a minute of polls 0.1 s apart
# What a drag shows under the pointer: a window of the application 128 x 64 pixels.
DRAG_IMAGE_GEOMETRY="128x64"
store="${XDG_CONFIG_HOME:-$HOME/.config}/Velk Ostin/zarnet.sketchup.conf"
host=$PPID
first="" # TITLE's window
window="" # the window the steps go to

# Closes the window the steps went to and, when that is a later one (a dialog over the first),
# the first one once the later one is no longer shown: a window under a modal dialog ignores a
# close request.
give_up() {
    echo "send-when-shown: gave up waiting: $*" >&2
    [ -n "$window" ] && "${ZUVOSKU_CLOSE_WINDOW:?}" "$window"
    if [ -n "$first" ] && [ "$first" != "$window" ]; then
        for _ in $(seq 1 "$GIVE_UP_POLLS"); do
            is_viewable "$window" || break
            sleep 0.1
        done
        "${ZUVOSKU_CLOSE_WINDOW:?}" "$first"
    fi
    exit 1
}

# Polls a check until it succeeds. Stops at once when nobody is left to send to: the process
# that started this script, or the X server, has gone.
wait_for() {
    for _ in $(seq 1 "$GIVE_UP_POLLS"); do
        "$@" && return 0
        kill -0 "$host" 2>/dev/null && xdotool getmouselocation >/dev/null 2>&1 || exit 1
        sleep 0.1
    done
    give_up "$@"
}

shown() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

is_shown() {
    [ -n "$(shown "$1")" ]
}

is_gone() {
    ! is_shown "$1"
}

# Whether the window of that id exists and is mapped.
is_viewable() {
    xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"
}

drag_image_shown() {
    local candidate
    for candidate in $(xdotool search --onlyvisible --class Zuvosku 2>/dev/null); do
        xdotool getwindowgeometry "$candidate" 2>/dev/null | grep -q "Geometry: $DRAG_IMAGE_GEOMETRY" && return 0
    done
    return 1
}

drag_image_gone() {
    ! drag_image_shown
}

# Whether the store's group [GROUP] holds a line matching LINE, both without regard to case.
store_holds() {
    [ -f "$store" ] && awk -v group="[$1]" -v line="$2" '
        tolower($0) == tolower(group) { inside = 1; next }
        /^\[/ { inside = 0 }
        inside && tolower($0) ~ tolower(line) { found = 1 }
        END { exit !found }' "$store"
}

use_window() {
    wait_for is_shown "$1"
    window="$(shown "$1")"
    [ -n "$first" ] || first="$window"
}

# Press, a first step of 12 pixels toward the target over the pressed spot, and only once the
# drag has started (its image is shown) on to the target; then wait until the drop is over.
# Without the wait a slow picker would see the moves merged into one far from the pressed chip.
drag() {
    local step=$(($3 < $1 ? -12 : 12))
    xdotool mousemove --window "$window" --sync "$1" "$2" mousedown 1 \
        mousemove --window "$window" --sync $(($1 + step)) "$2"
    wait_for drag_image_shown
    xdotool mousemove --window "$window" --sync "$3" "$4" mousemove --window "$window" --sync $(($3 + 1)) "$4" \
        mouseup 1
    wait_for drag_image_gone
}

use_window "$title"
case "$action" in
    key) xdotool windowfocus --sync "$window" key --clearmodifiers "$1" ;;
    close) "${ZUVOSKU_CLOSE_WINDOW:?}" "$window" ;;
    click) xdotool mousemove --window "$window" --sync "$1" "$2" click 1 ;;
    drag) drag "$@" ;;
    class)
        xprop -id "$window" WM_CLASS > "$1"
        xdotool windowfocus --sync "$window" key --clearmodifiers "$2" ;;
    steps)
        while [ $# -gt 0 ]; do
            case "$1" in
                click) xdotool mousemove --window "$window" --sync "$2" "$3" click 1; shift 3 ;;
                type) xdotool windowfocus --sync "$window" type "$2"; shift 2 ;;
                key) xdotool windowfocus --sync "$window" key --clearmodifiers "$2"; shift 2 ;;
                close) "${ZUVOSKU_CLOSE_WINDOW:?}" "$window"; shift ;;
                drag) drag "$2" "$3" "$4" "$5"; shift 5 ;;
                window) use_window "$2"; shift 2 ;;
                gone) wait_for is_gone "$2"; shift 2 ;;
                stored) wait_for store_holds "$2" "$3"; shift 3 ;;
                *) echo "unknown step $1" >&2; exit 2 ;;
            esac
        done ;;
    *) echo "unknown action $action" >&2; exit 2 ;;
esac
