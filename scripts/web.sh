#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing (Debian's emscripten) and builds the web page, build/web/brownian.html:
# one self-contained file, the WebAssembly inside, that opens from disk or from any web server.
# Everything comes from Debian's packages and this checkout: nothing is downloaded.
# Usage: web.sh [CMAKE_OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh web
# Debian's emscripten runs its JavaScript tools on node with Debian's node modules (acorn), which
# a node from elsewhere does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake --preset web "$@" >/dev/null
cmake --build --preset web -j"$(nproc)"
echo "web.sh: build/web/brownian.html, $(stat -c %s build/web/brownian.html) bytes"
