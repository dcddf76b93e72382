#!/bin/sh
# SPDX-License-Identifier: MIT
# Writes the copyright file of brownian (Debian's machine-readable format): the program's own
# files under the MIT licence of LICENSE (Debian calls it Expat), the two fonts built into it
# with their licences as their Debian packages state them, and the licences of the libraries the
# binary is linked with (tests/install/package.sh holds the list to what the binary links).
#
#   copyright.sh LICENSE HERSHEY_COPYRIGHT CONSOLE_FONTS_COPYRIGHT.gz OUT
#
# LICENSE is the program's licence file: its "Copyright (c)" line gives the Copyright field and
# the text after it the License field.
# HERSHEY_COPYRIGHT is hershey-fonts-data's copyright file: its paragraph for the .jhf fonts
# gives the Copyright and License fields. CONSOLE_FONTS_COPYRIGHT.gz is console-setup-linux's
# copyright.fonts.gz: its section for the Terminus fonts is the licence text.
set -eu
license=$1 hershey=$2 console=$3 out=$4

# The program's own: the holder of its "Copyright (c)" line, and the licence's text below it.
own_copyright=$(sed -n 's/^Copyright (c) //p' "$license")
own_text=$(awk 'found { sub(/[ \t]+$/, ""); print ($0 == "" ? " ." : " " $0) } /^Copyright \(c\)/ { found = 1 }' "$license" |
  sed '1{/^ \.$/d}')
case $own_text in
  *"Permission is hereby granted, free of charge"*) ;;
  *) echo "copyright.sh: $license is not the MIT licence" >&2; exit 1 ;;
esac

# The Copyright and License fields of the paragraph "Files: hershey-fonts/*.jhf".
hershey_fields=$(awk '
  /^Files:/ { inside = ($2 == "hershey-fonts/*.jhf"); keep = 0; next }
  !inside { next }
  /^$/ { exit }
  /^[^ \t]/ { keep = ($1 == "Copyright:" || $1 == "License:") }
  keep { sub(/[ \t]+$/, ""); print }
' "$hershey")
case $hershey_fields in
  *"License: hershey-license"*) ;;
  *) echo "copyright.sh: $hershey has no licence paragraph for hershey-fonts/*.jhf" >&2; exit 1 ;;
esac

# The section "== ter-u..." up to the next "==", as the continuation lines of a License field.
terminus=$(gzip -dc "$console" | awk '
  /^== / { if (inside) exit; inside = ($2 ~ /^ter-u/); head = 1; next }
  !inside { next }
  head && /^ / { next }
  { head = 0; sub(/[ \t]+$/, ""); lines[++n] = $0 }
  END { while (n > 0 && lines[n] == "") n--
        for (i = 1; i <= n; i++) print (lines[i] == "" ? " ." : " " lines[i]) }
' | sed '1{/^ \.$/d}')
case $terminus in
  *"SIL Open Font License"*) ;;
  *) echo "copyright.sh: $console has no Terminus section with its licence" >&2; exit 1 ;;
esac
terminus_copyright=$(printf '%s\n' "$terminus" |
  awk '/^ Copyright/ { c = 1; sub(/^ Copyright \([cC]\) /, "") } c && /^ \.$/ { exit }
       c { sub(/^ /, ""); printf "%s%s", (n++ ? " " : ""), $0 } END { print "" }')

cat >"$out.tmp" <<EOF
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: brownian
Comment: brownian draws its texts with two fonts made into tables at build time from
 Debian's font packages: the small stroked font from the Hershey Roman Simplex strokes
 (/usr/share/hershey-fonts/futural.jhf of hershey-fonts-data) and the console glyphs from
 Terminus Font (/usr/share/consolefonts/Lat15-Terminus14.psf.gz of console-setup-linux).
 Their paragraphs below name the files they come from and their licences.
 .
 The binary is linked at run time with these libraries of Debian, each under the
 licence its package's copyright file gives: SDL2 (libsdl2-2.0-0, Zlib), Xlib
 (libx11-6, MIT/X11), libpng (libpng16-16, libpng), and, for the video films (loaded
 when one is made), FFmpeg's libavcodec, libavformat and libavutil (libavcodec59, libavformat59,
 libavutil57, LGPL-2.1+ and GPL-2+) with the VP9 coder libvpx (libvpx7,
 BSD-3-Clause) and the H.264 coder x264 (libx264-164, GPL-2+). Debian builds
 FFmpeg's libraries with their parts under the GNU General Public License, x264
 among them, so as built they are GPL-2+, and the binary linked with them is
 distributed under the terms of the GNU GPL version 2 or later (below); the
 program's own files stay under the Expat licence, which allows that.

Files: *
Copyright: $own_copyright
License: Expat
$own_text

Files: hershey-fonts/futural.jhf
Comment: The Hershey Fonts were originally created by Dr. A. V. Hershey while working
 at the U. S. National Bureau of Standards. The format of the font data in this
 distribution was originally created by James Hurt, Cognition, Inc., 900 Technology
 Park Drive, Billerica, MA 01821.
$hershey_fields

Files: consolefonts/Lat15-Terminus14.psf.gz
Copyright: $terminus_copyright
License: OFL-1.1
$terminus

License: GPL-2+
 This program is free software; you can redistribute it and/or modify it under
 the terms of the GNU General Public License as published by the Free Software
 Foundation; either version 2 of the License, or (at your option) any later
 version.
 .
 This program is distributed in the hope that it will be useful, but WITHOUT ANY
 WARRANTY; without even the implied warranty of MERCHANTABILITY or FITNESS FOR A
 PARTICULAR PURPOSE. See the GNU General Public License for more details.
 .
 On Debian systems, the full text of the GNU General Public License version 2
 can be found in the file /usr/share/common-licenses/GPL-2.
EOF
mv "$out.tmp" "$out"
