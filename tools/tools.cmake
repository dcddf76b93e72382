# SPDX-License-Identifier: MIT
# The tools the build runs on the building machine: fontgen (the text tables, src/pc) and pogen
# (the catalogues of po/ as the words' table, the desktop's entries). Built for another machine
# (the web page, with Emscripten's toolchain), they are made by this machine's own compiler in a
# native build of their own (tools/CMakeLists.txt). Sets `fontgen` and `pogen` to the commands
# and `fontgen_built` and `pogen_built` to what a custom command depends on to have them.
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(BROWNIAN_HOST_CXX c++ CACHE STRING "The building machine's C++ compiler, for the tools")
  set(tools_dir ${PROJECT_BINARY_DIR}/tools)
  ExternalProject_Add(native_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools
    BINARY_DIR ${tools_dir}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${BROWNIAN_HOST_CXX} -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${tools_dir}/fontgen ${tools_dir}/pogen)
  set(fontgen ${tools_dir}/fontgen)
  set(pogen ${tools_dir}/pogen)
  set(fontgen_built native_tools ${fontgen})
  set(pogen_built native_tools ${pogen})
else()
  add_executable(fontgen ${PROJECT_SOURCE_DIR}/tools/fontgen.cpp)
  add_executable(pogen ${PROJECT_SOURCE_DIR}/tools/pogen.cpp
    ${PROJECT_SOURCE_DIR}/src/host/catalogue.cpp)
  # The catalogues' reader (host/catalogue.h) and the UTF-8 it reads (pc/utf8.h), as the program
  # has them.
  target_include_directories(pogen PRIVATE ${PROJECT_SOURCE_DIR}/src)
  set(fontgen fontgen)
  set(pogen pogen)
  set(fontgen_built fontgen)
  set(pogen_built pogen)
endif()
