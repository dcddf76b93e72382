#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `cmake --install` into a DESTDIR, and what it leaves there: the files a user's system expects,
# a README whose links all lead to installed files, an installed binary that draws what the build
# folder's draws, a desktop entry, a software
# centres' entry and a manual page their tools accept, the icon of a ball as the program draws
# it, the bash completion as bash-completion loads it, the program's licence.
#
#   install.sh CMAKE BUILD_DIR PREFIX BROWNIAN WEB_PAGE SOURCE_DIR EXAMPLE_METAINFO WORKDIR
#
# BROWNIAN is the build folder's binary; WEB_PAGE the page the install takes when it exists;
# EXAMPLE_METAINFO the software centres' entry made with an example homepage.
set -uo pipefail
cmake=$1 build=$2 prefix=$3 brownian=$4 web_page=$5 source=$6 example=$7 work=$8
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
work=$PWD
dest=$work/dest
root=$dest$prefix
fail=0
say() { echo "$*"; fail=1; }

DESTDIR=$dest "$cmake" --install "$build" >install.log 2>&1 || { cat install.log; exit 1; }

# Exactly the files of files.txt, and the web page only when it has been built.
cp "$here/files.txt" wanted.txt
[ -f "$web_page" ] && echo share/brownian/brownian.html >>wanted.txt
(cd "$dest" && find . -type f -o -type l) | sed "s|^\.$prefix/||" | LC_ALL=C sort >got.txt
LC_ALL=C sort -o wanted.txt wanted.txt
diff -u wanted.txt got.txt >files.diff || { say "installed files, wanted (-) and got (+):"; cat files.diff; }
empty=$(find "$dest" -type d -empty)
[ -n "$empty" ] && say "empty folders installed: $empty"
[ -f "$web_page" ] && ! cmp -s "$web_page" "$root/share/brownian/brownian.html" &&
  say "the installed web page differs from $web_page"
# The documentation: the README's links lead to what is installed beside it, the pictures and
# the teachers' page the sources' own.
bash "$here/links.sh" "$root/share/doc/brownian" "$source/README.md" || fail=1
for file in "$root"/share/doc/brownian/docs/*; do
  cmp -s "$file" "$source/docs/${file##*/}" || say "the installed docs/${file##*/} differs from the sources'"
done

# The installed binary, run from elsewhere, draws what the build folder's draws.
cat >run.keys <<'EOF'
shot menu.png
right enter         # the settings dialog
down down
shot dialog.png
esc right enter     # the animation, with the panel
wait 120
d wait 1
shot animation.png
esc
EOF
for who in built installed; do
  mkdir -p "$who"
  binary=$brownian
  [ "$who" = installed ] && binary=$root/bin/brownian
  (cd "$who" && timeout 60 "$binary" --headless --seed 11 --keys ../run.keys) ||
    say "the $who binary failed on run.keys"
done
for shot in menu dialog animation; do
  [ -s "built/$shot.png" ] || { say "no $shot.png from the built binary"; continue; }
  cmp "built/$shot.png" "installed/$shot.png" || say "$shot.png differs between the two binaries"
done

# The desktop entry: valid, its command and its icon installed. Education and Science are both
# main categories, on purpose: the validator's one hint about it is the only message allowed.
entry=$root/share/applications/org.brownian.brownian.desktop
desktop-file-validate "$entry" 2>&1 |
  grep -vF 'contains more than one main category; application might appear more than once' \
    >validate.txt
[ -s validate.txt ] && { say "desktop-file-validate:"; cat validate.txt; }
exec_word=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$root/bin/$exec_word" ] || say "Exec=$exec_word is not an installed program"
grep -qx 'Icon=brownian' "$entry" || say "the entry's icon is not brownian"
grep -qx 'Terminal=false' "$entry" || say "the entry lacks Terminal=false"
# Named by its software centres' id, it tells the desktop which windows are its own: the window's
# class is the program's name.
grep -qx 'StartupWMClass=brownian' "$entry" || say "the entry lacks StartupWMClass=brownian"
grep -qx 'Categories=Education;Science;.*' "$entry" || say "the entry is not in Education and Science"

# The software centres' entry: no message at all from appstreamcli, alone and with the tree it
# is installed in (its desktop entry, its icon), and as made with a homepage; the release is
# this version. It names a homepage and screenshots only where the build was given the address
# (BROWNIAN_HOMEPAGE), and then its screenshots are the README's pictures under that address.
metainfo=$root/share/metainfo/org.brownian.brownian.metainfo.xml
for check in "validate $metainfo" "validate-tree $root" "validate $example"; do
  # shellcheck disable=SC2086
  appstreamcli ${check%% *} --no-net --pedantic --no-color "${check#* }" >appstream.txt 2>&1
  status=$?
  [ "$status" -eq 0 ] && [ "$(cat appstream.txt)" = "✔ Validation was successful." ] ||
    { say "appstreamcli ${check%% *} --no-net --pedantic (status $status):"; cat appstream.txt; }
done
version=$("$brownian" --version | sed -n 's/^brownian //p')
grep -q "<release version=\"$version\" date=\"[0-9-]*\">" "$metainfo" ||
  say "the metainfo has no release $version"
grep -qx '  <launchable type="desktop-id">org.brownian.brownian.desktop</launchable>' "$metainfo" ||
  say "the metainfo does not launch the installed desktop entry"
homepage=$(sed -n 's|^ *<url type="homepage">\(.*\)</url>$|\1|p' "$metainfo")
shown=$metainfo
if [ -z "$homepage" ]; then
  grep -qE '<screenshot|https?:' "$metainfo" && say "the metainfo names an address with no homepage given"
  shown=$example homepage=https://example.org/brownian/
  grep -qx "  <url type=\"homepage\">$homepage</url>" "$example" ||
    say "the metainfo made with a homepage does not name it"
fi
grep -o '<image[^>]*>[^<]*' "$shown" | grep -v ">${homepage}docs/" | sed 's/^/  /' >elsewhere.txt
[ -s elsewhere.txt ] && { say "screenshots not under ${homepage}docs/:"; cat elsewhere.txt; }
grep -o '<image[^>]*>[^<]*' "$shown" | sed 's|.*/||' >screenshots.txt
# Every PNG picture of docs/ is a screenshot (AppStream takes PNG and JPEG only).
(cd "$source/docs" && ls -- *.png) | sort >pictures.txt
sort -o screenshots.txt screenshots.txt
diff -u pictures.txt screenshots.txt >screenshots.diff ||
  { say "docs/ pictures (-) and metainfo screenshots (+):"; cat screenshots.diff; }
while read -r picture; do
  grep -qF "(docs/$picture)" "$source/README.md" || say "screenshot $picture is not one of the README's pictures"
done <screenshots.txt

# The bash completion, loaded from the installed tree by bash-completion.
bash "$here/completion.sh" "$root/bin/brownian" "$root/share" "$work/completion" || fail=1

# The manual page: no warning from groff or man, and found as `man brownian`.
man_page=$root/share/man/man1/brownian.1.gz
gzip -dc "$man_page" | groff -man -ww -z >groff.txt 2>&1
[ -s groff.txt ] && { say "groff -man -ww -z:"; cat groff.txt; }
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_page" >man.txt 2>man_warnings.txt ||
  say "man -l failed"
[ -s man_warnings.txt ] && { say "man --warnings -l:"; cat man_warnings.txt; }
grep -q '^NAME' man.txt || say "the page has no NAME"
found=$(MANPATH=$root/share/man man -w brownian 2>&1)
[ "$found" = "$man_page" ] || say "man -w brownian answers '$found', not $man_page"

# The icons: at their sizes, a round ball on a transparent ground, body colour 9 outlined in
# colour 1, the highlights in colours 2 and 3 up and to the right of its middle. The colours are
# those of the palette grafika sets: 9 and 1 the EGA defaults, 2 and 3 from (20, 40, 255) and
# (20, 55, 255) after the DAC's six bits.
for n in 16 32 48 64 128 256; do
  icon=$root/share/icons/hicolor/${n}x${n}/apps/brownian.png
  convert "$icon" txt:- 2>/dev/null | awk -v n="$n" -v icon="$icon" '
    NR == 1 { if ($0 !~ " " n "," n ",") { print icon ": not " n " x " n ": " $0; bad = 1 }; next }
    {
      split($1, at, /[,:]/); x = at[1]; y = at[2]; c = $3
      if (c ~ /00$/) { if (x == 0 && y == 0) corner = 1; next }
      if (c !~ /FF$/) { print icon ": a pixel neither clear nor opaque: " c; bad = 1; exit }
      c = substr(c, 1, 7); count[c]++
      if (!(c in ok)) { print icon ": colour " c " is not of the ball"; bad = 1; exit }
      all++; sx += x; sy += y
      if (left == "" || x < left) left = x; if (x > right) right = x
      if (top == "" || y < top) top = y; if (y > bottom) bottom = y
      if (c == "#1435FF") { hx += x; hy += y }
    }
    BEGIN { ok["#5555FF"]; ok["#0000AA"]; ok["#1428FF"]; ok["#1435FF"] }
    END {
      if (bad) exit 1
      if (!corner) { print icon ": the corner is not transparent"; exit 1 }
      if (count["#5555FF"] * 2 < all) { print icon ": the body is not mostly colour 9"; exit 1 }
      if (!count["#0000AA"] || !count["#1428FF"] || !count["#1435FF"]) {
        print icon ": the outline or a highlight is missing"; exit 1 }
      w = right - left + 1; h = bottom - top + 1
      if (w < n * 0.85 || h < n * 0.85 || w - h > 1 + n / 32 || h - w > 1 + n / 32) {
        print icon ": the ball is " w " x " h ", not round and filling " n " x " n; exit 1 }
      hx /= count["#1435FF"]; hy /= count["#1435FF"]
      if (hx <= sx / all || hy >= sy / all) {
        print icon ": the highlight is not up and to the right of the middle"; exit 1 }
    }' || fail=1
done
svg=$root/share/icons/hicolor/scalable/apps/brownian.svg
for colour in 5555ff 0000aa 1428ff 1435ff; do
  grep -q "\"#$colour\"" "$svg" || say "the SVG icon lacks the colour #$colour"
done
[ "$(grep -c '<ellipse' "$svg")" -eq 3 ] || say "the SVG icon is not three ellipses"

# The program's licence, MIT (Expat to Debian), with the text of LICENSE, and the licences of the
# two fonts built into it.
copyright=$root/share/doc/brownian/copyright
grep -qx 'License: Expat' "$copyright" || say "the copyright file's program is not under Expat"
sed -n '/^Copyright (c)/,$p' "$source/LICENSE" | tail -n +3 | sed 's/^$/./; s/^/ /' >license_text.txt
sed -n '/^License: Expat$/,/^$/p' "$copyright" | sed '1d; $d' >copyright_text.txt
cmp -s license_text.txt copyright_text.txt || { say "the copyright file's Expat text is not LICENSE's:"
  diff -u license_text.txt copyright_text.txt; }
for text in 'Copyright: 2026 the brownian developers' 'License: hershey-license' 'A. V. Hershey' 'License: OFL-1.1' \
  'Dimitar Toshkov Zhekov' 'SIL OPEN FONT LICENSE Version 1.1'; do
  grep -qF "$text" "$copyright" || say "the copyright file lacks: $text"
done
exit "$fail"
