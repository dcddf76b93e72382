#!/bin/sh
# SPDX-License-Identifier: MIT
# Writes the changelog a Debian package carries, compressed: one entry, for this version.
#
#   changelog.sh VERSION "NAME <ADDRESS>" TEXT OUT.gz
#
# TEXT is the release's one line (the software centres' entry shows it too), wrapped here.
#
# Its date is SOURCE_DATE_EPOCH when that is set (scripts/package.sh sets the last commit's
# time), so the same sources make the same package; otherwise now.
set -eu
version=$1 maintainer=$2 text=$3 out=$4
date=$(LC_ALL=C date -u -R ${SOURCE_DATE_EPOCH:+-d "@$SOURCE_DATE_EPOCH"})
cat >"$out.txt" <<END
brownian ($version) unstable; urgency=medium

$(printf '%s\n' "brownian $version: $text" | fold -s -w 70 | sed 's/ *$//; 1s/^/  * /; 2,$s/^/    /')

 -- $maintainer  $date
END
gzip -9n -c "$out.txt" >"$out.tmp"
rm -f "$out.txt"
mv "$out.tmp" "$out"
