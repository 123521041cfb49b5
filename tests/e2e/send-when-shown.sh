#!/usr/bin/env bash
# Waits for a window whose title matches, then sends it an action:
#   send-when-shown.sh TITLE key KEYNAME | close | click X Y | drag X1 Y1 X2 Y2 | class FILE KEYNAME
#                      | steps STEP...
# "class" writes the window's WM_CLASS property to FILE, then sends the key.
# STEP: click X Y | type TEXT | key KEYNAME | pause SECONDS | close, run in order.
set -u
title="$1"
action="$2"
window=""
for _ in $(seq 1 200); do
    window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "window '$title' never shown" >&2; exit 1; }
sleep "${SEND_DELAY:-0.5}"
case "$action" in
    key) xdotool windowfocus --sync "$window" key --clearmodifiers "$3" ;;
    close) "${ZUVOSKU_CLOSE_WINDOW:?}" "$window" ;;
    click) xdotool mousemove --window "$window" --sync "$3" "$4" click 1 ;;
    steps)
        shift 2
        while [ $# -gt 0 ]; do
            case "$1" in
                click) xdotool mousemove --window "$window" --sync "$2" "$3" click 1; shift 3 ;;
                type) xdotool type --delay 80 "$2"; shift 2 ;;
                key) xdotool windowfocus --sync "$window" key --clearmodifiers "$2"; shift 2 ;;
                pause) sleep "$2"; shift 2 ;;
                close) "${ZUVOSKU_CLOSE_WINDOW:?}" "$window"; shift ;;
                *) echo "unknown step $1" >&2; exit 2 ;;
            esac
        done ;;
    drag) # The first step, 12 pixels toward the target, starts the drag over the pressed spot.
          step=$(( $5 < $3 ? -12 : 12 ))
          xdotool mousemove --window "$window" --sync "$3" "$4" mousedown 1 sleep 0.2 \
              mousemove --window "$window" --sync $(( $3 + step )) "$4" sleep 0.3 \
              mousemove --window "$window" --sync "$5" "$6" sleep 0.3 \
              mousemove --window "$window" --sync $(( $5 + 1 )) "$6" sleep 0.3 mouseup 1 ;;
    class)
        xprop -id "$window" WM_CLASS > "$3"
        xdotool windowfocus --sync "$window" key --clearmodifiers "$4" ;;
esac
