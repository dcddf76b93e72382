#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The arrows of the house, read off the sources: each folder is one target, and its files may
# include only the targets it stands on (and the C and C++ libraries, in angle brackets). The
# build enforces the same through the targets' links; this check also names the arrow.
# Usage: rooms.sh SOURCE_DIR. Each include against the arrows is one line; status 1 if any.
set -euo pipefail
src="$1/src"
status=0
check() { # folder under src, the include prefixes its files may use
    local folder=$1 allowed=$2
    while IFS= read -r hit; do
        local file=${hit%%:*} included=${hit#*\"}
        local prefix=${included%%/*}
        if [[ "$included" == *..* ]] || [[ " $allowed " != *" $prefix "* ]]; then
            echo "rooms: $file includes \"$included, against the arrows" >&2
            status=1
        fi
    done < <(find "$src/$folder" -maxdepth 1 -name '*.[ch]*' -print0 \
        | xargs -0 grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
        | sed -E 's/^([^:]+):.*#[[:space:]]*include[[:space:]]*"/\1:"/')
}
check pc "pc private"
check pc/private "pc"
check state "state private"
check state/private "state"
check model "model state pc"
check render "render state pc"
check shell "shell state pc"
check settings "settings shell state pc"
check program "program shell settings model render state pc"
check exit "exit"
check display "display private exit pc"
check display/private "display pc"
check files "files display exit render state pc"
check host "host private display files exit program render state pc"
check host/private "host pc"
[ "$status" -eq 0 ] && echo "rooms: every include follows the arrows"
exit "$status"
