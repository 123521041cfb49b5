#!/usr/bin/env bash
# Runs a command under a time limit, then ends whatever is left of it.
#   limited.sh SECONDS COMMAND [ARGUMENT...]
# timeout signals its whole process group, but stops waiting once its own child has ended: a host
# that ignores SIGTERM (ruby while Qt's event loop runs) under a session script that does not would
# outlive the limit. Whatever of the group is still running afterwards is killed.
set -u
seconds="$1"
shift
timeout -k 5 "$seconds" "$@" &
group=$!
status=0
wait "$group" || status=$?
kill -KILL -- "-$group" 2>/dev/null
exit "$status"
