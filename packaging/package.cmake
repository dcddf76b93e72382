# SPDX-License-Identifier: MIT
# The Debian package, made by CPack from what `cmake --install` installs (scripts/package.sh).
# Its dependencies are computed by dpkg-shlibdeps from the libraries the binary links, and those
# of the libraries it loads for a video film from their packages (below).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brownian)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${maintainer}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${maintainer}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulation of Brownian motion on an emulated PC screen")
# The summary is the first line of Description; CPack indents these lines under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"An interactive, real-time simulation of Brownian motion as a classic
teaching program showed it: gas molecules move in a 3-D box seen in
perspective on a 640 x 350, 16-colour screen, drawn as shaded balls that
grow as they come nearer. They collide in pairs, leave through the faces
of the box and are replaced by new ones. A panel shows the mean speed,
the mean kinetic energy and a temperature; a settings dialog changes the
number of molecules, their speed, the box and the molecular mass. The
texts of the program are Serbian, in Latin letters.

Besides the window, it runs headless on key scripts, saves screenshots,
films the screen as an animated GIF or a WebM or MP4 video and writes
the statistics of every frame as CSV. The whole program is also one web
page, /usr/share/brownian/brownian.html, that runs offline in any current
browser, for a classroom.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# FFmpeg's libraries, which the program loads only for a video film (src/files/video.cpp), are not
# among those it links, so dpkg-shlibdeps does not see them: each one's package is the one that
# ships its soname here, its version what that package's shlibs file asks of a program built
# against it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FFMPEG_LIBS REQUIRED libavutil libavcodec libavformat)
find_program(DPKG_QUERY dpkg-query)
set(ffmpeg_depends "")
if(DPKG_QUERY)
  foreach(lib libavutil libavcodec libavformat)
    string(REGEX REPLACE "\\..*" "" major "${FFMPEG_LIBS_${lib}_VERSION}")
    pkg_get_variable(libdir ${lib} libdir)
    execute_process(COMMAND ${DPKG_QUERY} -S ${libdir}/${lib}.so.${major}
      OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
    string(REGEX REPLACE ":.*" "" owner "${owner}")
    if(failed OR owner STREQUAL "")
      message(FATAL_ERROR "no package ships ${libdir}/${lib}.so.${major}")
    endif()
    execute_process(COMMAND ${DPKG_QUERY} --control-path ${owner} shlibs
      OUTPUT_VARIABLE shlibs OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(depend ${owner})
    if(EXISTS "${shlibs}")
      file(STRINGS "${shlibs}" line REGEX "^${lib}[ \t]+${major}[ \t]")
      string(REGEX REPLACE "^${lib}[ \t]+${major}[ \t]+" "" depend "${line}")
    endif()
    list(APPEND ffmpeg_depends "${depend}")
  endforeach()
endif()
list(JOIN ffmpeg_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})

# Read by cpack when it runs.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cpack_options.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/cpack_options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack_options.cmake)

include(CPack)
