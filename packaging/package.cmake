# SPDX-License-Identifier: MIT
# The Debian package, made by CPack from what `cmake --install` installs (scripts/package.sh).
# Its dependencies are computed by dpkg-shlibdeps from the libraries the binary links.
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
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})

# Read by cpack when it runs.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cpack_options.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/cpack_options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack_options.cmake)

include(CPack)
