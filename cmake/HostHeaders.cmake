# xxHash (used header-only) and CLI11 are header libraries from Debian's packages. The native
# build finds them in /usr/include; a cross build must not search there, since the host's C
# library headers would shadow mingw-w64's, so their headers alone are copied into the build
# tree and added from there.
set(LEXIWEAVE_HOST_INCLUDE /usr/include CACHE PATH "Where Debian's -dev packages put headers")

if(CMAKE_CROSSCOMPILING)
  set(_staged ${CMAKE_BINARY_DIR}/host-headers)
  foreach(_item xxhash.h CLI)
    if(NOT EXISTS ${LEXIWEAVE_HOST_INCLUDE}/${_item})
      message(FATAL_ERROR "${LEXIWEAVE_HOST_INCLUDE}/${_item} is missing: install libxxhash-dev and libcli11-dev")
    endif()
    file(COPY ${LEXIWEAVE_HOST_INCLUDE}/${_item} DESTINATION ${_staged})
  endforeach()
  set(LEXIWEAVE_HEADER_LIBS_INCLUDE ${_staged})
else()
  set(LEXIWEAVE_HEADER_LIBS_INCLUDE "")
endif()

add_library(lexiweave_header_libs INTERFACE)
if(LEXIWEAVE_HEADER_LIBS_INCLUDE)
  target_include_directories(lexiweave_header_libs SYSTEM INTERFACE ${LEXIWEAVE_HEADER_LIBS_INCLUDE})
endif()
