# SPDX-License-Identifier: MIT
# The README as it is installed in the documentation folder: a link to a file installed beside it
# (its pictures and the teachers' page, under docs/ there as in the sources) stays as it is, the
# link to LICENSE names the installed copyright file, which holds it, and a link to any other
# file of the sources goes to where the sources are published, or where no address is given
# (HOMEPAGE empty) is its text alone.
#
#   cmake -DREADME=FILE -DOUT=FILE -DINSTALLED=docs/a.png|docs/b.md|... -DHOMEPAGE=URL/
#         -P readme.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" INSTALLED "${INSTALLED}")
file(READ "${README}" text)
# The inside of every link's parentheses; the brackets stay out of the list, which CMake would
# not split where they are.
string(REGEX MATCHALL "\\]\\([^)]+\\)" links "${text}")
string(REPLACE "](" "" links "${links}")
string(REPLACE ")" "" links "${links}")
list(REMOVE_DUPLICATES links)
foreach(inner ${links})
  string(FIND "${inner}" "#" at)
  if(at LESS 0)
    set(target "${inner}")
    set(anchor "")
  else()
    string(SUBSTRING "${inner}" 0 ${at} target)
    string(SUBSTRING "${inner}" ${at} -1 anchor)
  endif()
  # An address or a place in the README itself stays as it is.
  if(target STREQUAL "" OR target MATCHES "^[a-z]+:" OR target MATCHES "^/")
    continue()
  endif()
  if(target IN_LIST INSTALLED)
    continue()
  elseif(target STREQUAL "LICENSE")
    set(new "copyright")
  elseif(HOMEPAGE)
    set(new "${HOMEPAGE}${target}")
  else()
    # [words](inner) becomes words: the link's inside written out as a regular expression.
    string(REGEX REPLACE "([][.*+?^$()|\\])" "\\\\\\1" pattern "${inner}")
    string(REGEX REPLACE "\\[([^]]*)\\]\\(${pattern}\\)" "\\1" text "${text}")
    continue()
  endif()
  string(REPLACE "](${inner})" "](${new}${anchor})" text "${text}")
endforeach()
file(WRITE "${OUT}" "${text}")
