#!/usr/bin/env bash
# The arrows between the rooms, read off the sources: the emulated PC (src/pc) includes nothing
# but itself; the program's rooms (shell, settings, model, render) include nothing of the host.
# Usage: rooms.sh SOURCE_DIR. Each include against the arrows is one line; status 1 if any.
set -euo pipefail
src="$1/src"
status=0
check() { # room, the rooms it may include
    local room=$1 allowed=$2
    while IFS= read -r hit; do
        local included=${hit#*\"}
        included=${included%%/*}
        if [[ " $allowed " != *" $included "* ]]; then
            echo "rooms: ${hit%%:*} includes \"${hit#*\"}, against the arrows" >&2
            status=1
        fi
    done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' -r "$src/$room" \
        | sed -E 's/^([^:]+):[0-9]+:.*#[[:space:]]*include[[:space:]]*"/\1:"/')
}
check pc "pc"
for room in shell settings model render; do
    check "$room" "pc shell settings model render"
done
[ "$status" -eq 0 ] && echo "rooms: every include follows the arrows"
exit "$status"
