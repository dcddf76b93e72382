#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package that scripts/package.sh built: its control fields, its files (the web page
# among them), its dependencies (every library the binary links or loads, by the package that
# holds it, and named with its licence in the copyright file), its binary drawing what the build's own draws, its README's links, its web page
# started from where it is installed, and lintian's verdict (errors fail; every tag is printed).
#
#   package.sh BUILD_DIR WORKDIR
#
# BUILD_DIR is scripts/package.sh's build folder, which holds the package. The page is opened
# with the puppeteer-core of tests/web (npm ci there first, as scripts/test.sh does).
set -uo pipefail
build=$(cd "$1" && pwd) work=$2 source=$(cd "$(dirname "$0")/../.." && pwd)
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
work=$PWD
fail=0
say() { echo "$*"; fail=1; }

reference=$(cat "$build/packaging/brownian-binary") || exit 1
version=$("$reference" --version | sed -n 's/^brownian //p')
arch=$(dpkg --print-architecture)
deb=$build/brownian_${version}_${arch}.deb
[ -f "$deb" ] || { echo "no $deb"; ls "$build"/*.deb; exit 1; }

dpkg-deb --info "$deb" >info.txt || { echo "dpkg-deb --info failed"; exit 1; }
dpkg-deb --field "$deb" >fields.txt
for field in "Package: brownian" "Version: $version" "Architecture: $arch" "Section: science" \
  "Priority: optional"; do
  grep -qx "$field" fields.txt || say "the control file lacks '$field'"
done
grep -qE '^Maintainer: .+ <.+@.+>$' fields.txt || say "the control file has no Maintainer"
grep -qE '^Description: .{10,}' fields.txt || say "the control file has no Description"

# The files: those of files.txt under /usr and the web page, nothing else.
dpkg-deb --contents "$deb" >contents.txt || { echo "dpkg-deb --contents failed"; exit 1; }
awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' contents.txt | LC_ALL=C sort >files.txt
{ cat "$here/files.txt"; echo share/brownian/brownian.html; } | LC_ALL=C sort >wanted.txt
diff -u wanted.txt files.txt >files.diff ||
  { say "the package's files, wanted (-) and got (+):"; cat files.diff; }
grep -q ' \./usr/local' contents.txt && say "the package installs under /usr/local"
awk '$6 == "./usr/bin/brownian" && $1 != "-rwxr-xr-x"' contents.txt | grep -q . &&
  say "usr/bin/brownian is not rwxr-xr-x"

# The dependencies: for every library the binary links (its NEEDED) or loads when the window
# opens (a soname written in it), the package that holds that library.
dpkg-deb -x "$deb" root || { echo "dpkg-deb -x failed"; exit 1; }
binary=root/usr/bin/brownian
depends=$(sed -n 's/^Depends: //p' fields.txt)
echo "Depends: $depends"
sonames=$({ readelf -d "$binary" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'
  grep -aoE 'lib[A-Za-z0-9_+-]+(-[0-9.]+)?\.so\.[0-9]+' "$binary"; } | sort -u)
# The package that holds the library of a soname, empty where none does.
owner_of() {
  local path real
  path=$(ldconfig -p | awk -v s="$1" '$1 == s { print $NF; exit }')
  [ -n "$path" ] || return 0
  # The package names the path it ships, which with /usr merged may lack or have /usr.
  real=$(readlink -f "$path")
  dpkg -S "$path" "${path#/usr}" "/usr${path#/usr}" "$real" "${real#/usr}" 2>/dev/null |
    head -1 | sed 's/:.*//'
}
for soname in $sonames; do
  owner=$(owner_of "$soname")
  [ -n "$owner" ] || { say "no package on this machine holds $soname"; continue; }
  [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] ||
    say "$soname is in $owner, which Depends lacks"
done
for wanted in libsdl2-2.0-0 libx11-6 libpng16-16 libavcodec59 libavformat59 libc6 libstdc++6; do
  [[ ", $depends," == *", $wanted "* || ", $depends," == *", $wanted,"* ]] ||
    say "Depends lacks $wanted"
done
# The copyright file names the package of every library the binary links or loads (FFmpeg's,
# for a video film), beside the C and C++ libraries and the compiler's.
copyright=root/usr/share/doc/brownian/copyright
for soname in $sonames; do
  case $soname in libc.so.* | libm.so.* | libstdc++.so.* | libgcc_s.so.*) continue ;; esac
  owner=$(owner_of "$soname")
  [ -n "$owner" ] && grep -qw -- "$owner" "$copyright" ||
    say "the copyright file does not name the package of $soname (${owner:-none})"
done
[ -z "$(readelf -S "$binary" | grep -E '\.debug_|\.symtab')" ] || say "usr/bin/brownian is not stripped"

# The packaged binary draws what the build's own draws.
cat >run.keys <<'KEYS'
shot menu.png
right right enter wait 200 d
shot animation.png
esc
KEYS
for who in built packaged; do
  mkdir -p "$who"
  b=$reference
  [ "$who" = packaged ] && b=$work/$binary
  (cd "$who" && timeout 60 "$b" --headless --seed 5 --keys ../run.keys) ||
    say "the $who binary failed on run.keys"
done
for shot in menu animation; do
  [ -s "built/$shot.png" ] && cmp "built/$shot.png" "packaged/$shot.png" ||
    say "$shot.png differs between the built and the packaged binary"
done

# The documentation as packaged: the README's links lead to what the package installs beside it.
bash "$here/links.sh" root/usr/share/doc/brownian "$source/README.md" || fail=1

# The web page from where the package puts it: it starts from disk in Chromium and shows the
# packaged program's first screen.
page=root/usr/share/brownian/brownian.html
if [ -f "$page" ]; then
  mkdir -p page
  (cd page && timeout 60 "$work/$binary" --headless --lang sr --keys - <<<"shot menu.png") ||
    say "the packaged binary failed to shoot its menu"
  timeout 120 node "$here/page.js" "$page" page/menu.png || fail=1
else
  say "the package has no $page"
fi

# The software centres' entry as packaged: no message from appstreamcli.
appstreamcli validate --no-net --pedantic --no-color \
  root/usr/share/metainfo/org.brownian.brownian.metainfo.xml >appstream.txt 2>&1
[ "$(cat appstream.txt)" = "✔ Validation was successful." ] ||
  { say "appstreamcli validate of the packaged metainfo:"; cat appstream.txt; }

# lintian: no error; every tag it gives is printed.
lintian --fail-on error --display-info --pedantic "$deb" >lintian.txt 2>lintian_err.txt
status=$?
echo "lintian tags:"
sed 's/^/  /' lintian.txt
[ -s lintian.txt ] || echo "  (none)"
[ "$status" -eq 0 ] || { say "lintian found errors (status $status):"; cat lintian_err.txt; }
exit "$fail"
