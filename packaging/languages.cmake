# SPDX-License-Identifier: MIT
# The languages of the build in an installed file: %LANGUAGE_CODES% of TEMPLATE becomes their
# codes (de el en ...), %LANGUAGE_ROFF% the same as bold words of a manual page, one a line.
#
#   cmake -DLANGUAGES=languages.txt -DTEMPLATE=IN -DOUT=OUT -P languages.cmake
#
# LANGUAGES is src/state's list, a line "CODE NAME" a language (pogen writes it).
file(STRINGS ${LANGUAGES} lines ENCODING UTF-8)
set(codes "")
set(roff "")
foreach(line ${lines})
  string(REGEX REPLACE " .*" "" code "${line}")
  string(APPEND codes " ${code}")
  string(APPEND roff ".B ${code}\n")
endforeach()
string(STRIP "${codes}" codes)
string(STRIP "${roff}" roff)
file(READ ${TEMPLATE} text)
string(REPLACE "%LANGUAGE_CODES%" "${codes}" text "${text}")
string(REPLACE "%LANGUAGE_ROFF%" "${roff}" text "${text}")
file(WRITE ${OUT} "${text}")
