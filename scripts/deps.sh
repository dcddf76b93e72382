#!/usr/bin/env bash
# Installs the Debian packages brownian needs that are missing. Usage: deps.sh run|package|test
# Runs apt-get (through sudo when not root) only when something is missing.
set -euo pipefail

run_pkgs=(g++ cmake make pkg-config libsdl2-dev libx11-dev libpng-dev hershey-fonts-data
  console-setup-linux gzip)
# The Debian package: dpkg-shlibdeps (dpkg-dev) and file, which CPack runs on the binaries.
package_pkgs=("${run_pkgs[@]}" dpkg-dev file)
# giflib: the tests read the films back with a GIF reader not the program's own.
test_pkgs=("${package_pkgs[@]}" libgif-dev libgtest-dev libgmock-dev libbenchmark-dev libsdl2-gfx-dev clang
  libclang-rt-14-dev xvfb xauth xdotool openbox imagemagick time desktop-file-utils groff-base man-db
  lintian)

case "${1:-}" in
  run) wanted=("${run_pkgs[@]}") ;;
  package) wanted=("${package_pkgs[@]}") ;;
  test) wanted=("${test_pkgs[@]}") ;;
  *) echo "usage: $0 run|package|test" >&2; exit 2 ;;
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
