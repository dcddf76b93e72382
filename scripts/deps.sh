#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages brownian needs that are missing. Usage: deps.sh run|package|web|test
# Runs apt-get (through sudo when not root) only when something is missing.
set -euo pipefail

# FFmpeg's libraries write the video films (--record FILE.webm, FILE.mp4); gettext: msgfmt checks
# the catalogues of po/ as the build turns them into the words' table.
run_pkgs=(g++ cmake make pkg-config libsdl2-dev libx11-dev libpng-dev libavcodec-dev
  libavformat-dev hershey-fonts-data console-setup-linux gzip gettext)
# The Debian package: dpkg-shlibdeps (dpkg-dev) and file, which CPack runs on the binaries.
package_pkgs=("${run_pkgs[@]}" dpkg-dev file)
# The web page: Emscripten, and the native compiler for the tools the build runs (fontgen,
# pogen).
web_pkgs=(g++ cmake make hershey-fonts-data console-setup-linux gzip gettext emscripten)
# giflib: the tests read the films back with a GIF reader not the program's own, and the videos
# with FFmpeg's own tools (ffmpeg: ffprobe). The page's test
# drives Chromium and Firefox ESR with Node (puppeteer-core comes from the npm registry). The
# install's test validates the software centres' entry (appstream) and loads the completion
# (bash-completion); the plot is read as XML by Python and drawn by librsvg. The sources are held
# to clang-format and clang-tidy.
test_pkgs=("${package_pkgs[@]}" libgif-dev ffmpeg libgtest-dev libgmock-dev libbenchmark-dev libsdl2-gfx-dev clang
  libclang-rt-14-dev xvfb xauth xdotool x11-utils mesa-utils openbox imagemagick time desktop-file-utils groff-base man-db
  lintian emscripten chromium firefox-esr nodejs appstream bash-completion
  librsvg2-bin python3 clang-format clang-tidy)
# npm comes with Node from other sources than Debian; Debian's own only where there is none.
command -v npm >/dev/null || test_pkgs+=(npm)

case "${1:-}" in
  run) wanted=("${run_pkgs[@]}") ;;
  package) wanted=("${package_pkgs[@]}") ;;
  web) wanted=("${web_pkgs[@]}") ;;
  test) wanted=("${test_pkgs[@]}") ;;
  *) echo "usage: $0 run|package|web|test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "deps.sh: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
