#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The template of the catalogues in the sources, po/brownian.pot, is the one the program's words
# make: a word added, changed or moved to another room shows in the template, and so in every
# catalogue (msgmerge), before it ships.
#
#   po_template.sh POTGEN SOURCE_DIR WORKDIR
set -uo pipefail
potgen=$1 source=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
"$potgen" "$work/brownian.pot" || { echo "potgen failed"; exit 1; }
if ! diff -u "$source/po/brownian.pot" "$work/brownian.pot"; then
  echo "po/brownian.pot is not the program's words (+): 'cmake --build BUILD --target pot'"
  echo "writes it, then 'msgmerge -U po/LANG.po po/brownian.pot' brings each catalogue to it."
  exit 1
fi
echo "po_template: po/brownian.pot is the program's words"
