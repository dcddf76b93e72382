#!/bin/sh
# Writes the changelog a Debian package carries, compressed: one entry, for this version.
#
#   changelog.sh VERSION "NAME <ADDRESS>" OUT.gz
#
# Its date is SOURCE_DATE_EPOCH when that is set (scripts/package.sh sets the last commit's
# time), so the same sources make the same package; otherwise now.
set -eu
version=$1 maintainer=$2 out=$3
date=$(LC_ALL=C date -u -R ${SOURCE_DATE_EPOCH:+-d "@$SOURCE_DATE_EPOCH"})
cat >"$out.txt" <<END
brownian ($version) unstable; urgency=medium

  * brownian $version: the Brownian motion of gas molecules on an emulated
    640 x 350, 16-colour PC screen, in a window or headless with key scripts.

 -- $maintainer  $date
END
gzip -9n -c "$out.txt" >"$out.tmp"
rm -f "$out.txt"
mv "$out.tmp" "$out"
