#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing and builds the Debian package build/package/brownian_VERSION_ARCH.deb
# with CPack: the web page first (scripts/web.sh), which the package installs as
# /usr/share/brownian/brownian.html, then a Release build with Debian's build flags, installed
# under /usr, its dependencies computed by dpkg-shlibdeps. The same commit makes the same package
# (SOURCE_DATE_EPOCH).
# Usage: package.sh [CMAKE_OPTION...] (for instance -DBROWNIAN_HOMEPAGE=URL/)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh package
bash scripts/web.sh
jobs="$(nproc)"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null || date +%s)"
fi
export SOURCE_DATE_EPOCH

# Debian's build flags, with every hardening feature.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
out=build/package
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake --preset package -DBROWNIAN_WEB_PAGE="$PWD/build/web/brownian.html" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" "$@" >/dev/null
cmake --build --preset package -j"$jobs"
rm -f "$out"/brownian_*.deb
(cd "$out" && cpack -G DEB >cpack.log) || { cat "$out/cpack.log"; exit 1; }
ls "$out"/brownian_*.deb
