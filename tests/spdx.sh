#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The licence line: every source file of the repository starts with it (scripts/spdx.sh check,
# whose table names the folders and kinds); and on a small tree of its own, `spdx.sh add` puts
# it where check wants it, after a first line that must stay first, changing nothing else, and
# check names a source file in a folder its table leaves out.
#
#   spdx.sh SOURCE_DIR WORKDIR
set -uo pipefail
source=$1 work=$2
spdx=$source/scripts/spdx.sh
fail=0
say() { echo "$*"; fail=1; }

bash "$spdx" check "$source" || say "source files without the licence line (above)"

rm -rf "$work" && mkdir -p "$work/src/a" "$work/web" "$work/elsewhere" && cd "$work" || exit 1
printf 'int x;\n' >src/a/x.cpp
printf '#!/bin/sh\necho hi\n' >src/run.sh
chmod 755 src/run.sh
printf '<!doctype html>\n<p>page</p>\n' >web/page.html
printf '// SPDX-License-Identifier: MIT\nint y;\n' >src/a/y.h
printf 'int z;\n' >elsewhere/z.cpp
printf 'not a source\n' >src/notes.txt
bash "$spdx" check . >check.txt && say "check passed a tree without the lines"
for file in src/a/x.cpp src/run.sh web/page.html elsewhere/z.cpp; do
  grep -q "^$file: " check.txt || say "check did not name $file"
done
grep -qE '^src/a/y.h|notes' check.txt && say "check named a file that is in order or no source"
rm elsewhere/z.cpp
bash "$spdx" add . >/dev/null
bash "$spdx" check . || say "check after add failed"
while IFS='|' read -r file wanted; do
  got=$(cat "$file" | tr '\n' '|')
  [ "${got%|}" = "${wanted%|}" ] || say "$file after add: '$got', wanted '$wanted'"
done <<'FILES'
src/a/x.cpp|// SPDX-License-Identifier: MIT|int x;|
src/run.sh|#!/bin/sh|# SPDX-License-Identifier: MIT|echo hi|
web/page.html|<!doctype html>|<!-- SPDX-License-Identifier: MIT -->|<p>page</p>|
src/a/y.h|// SPDX-License-Identifier: MIT|int y;|
src/notes.txt|not a source|
FILES
[ -x src/run.sh ] || say "add lost src/run.sh's mode"
exit "$fail"
